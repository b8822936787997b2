// A received purchase given a new number (F4): every line moves onto it and goes through
// the purchase-line rules again, out of its article and back in. Stock read back from the
// files must equal the initial stock plus every received line, and the supplier slots
// must show exactly one more receipt of each line.
#include <QApplication>
#include <array>
#include <map>
#include <vector>

#include "tests/purchasing/receiptsfixture.h"

using purchasing::forms::TF_Compras;

namespace {

// The three supplier slots of an article: supplier and costs.
struct Huecos {
    std::array<std::string, 3> proveedor, costo;
    bool operator==(const Huecos&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Huecos& h)
{
    for (std::size_t i = 0; i < 3; ++i) os << h.proveedor[i] << "@" << h.costo[i] << " ";
    return os;
}

}  // namespace

class renumber : public purchasingtest::ReceiptsTest {
protected:
    Huecos huecos(const std::string& codigo)
    {
        const Row a = articulo(codigo);
        return {{a.at("PROVEEDOR"), a.at("PROVEEDOR1"), a.at("PROVEEDOR2")}, {a.at("CT_1"), a.at("CT_2"), a.at("CT_3")}};
    }
    // One more receipt from `proveedor` at `costo`: the first empty slot, or all shift down.
    static Huecos recibir(Huecos h, const std::string& proveedor, const std::string& costo)
    {
        for (std::size_t i = 0; i < 3; ++i)
            if (h.proveedor[i] == "0" || h.proveedor[i].empty()) {
                h.proveedor[i] = proveedor;
                h.costo[i] = costo;
                return h;
            }
        h.proveedor = {h.proveedor[1], h.proveedor[2], proveedor};
        h.costo = {h.costo[1], h.costo[2], costo};
        return h;
    }
};

TEST_F(renumber, everyLineGoesOutAndBackInAndTheSlotsTakeOneReceipt)
{
    // (reference, quantity) per line; lines posted with "N" as the article stands.
    struct Caso {
        const char* nombre;
        std::vector<std::pair<QString, QString>> lineas;
    };
    const Caso casos[] = {
        {"one line", {{"R1", "3"}}},
        {"two articles", {{"R1", "3"}, {"R2", "2"}}},
        {"four lines, one article twice and one without stock", {{"R2", "2"}, {"R1", "3"}, {"*VARIOS", "1"}, {"R1", "5"}}},
    };
    const std::map<QString, std::string> codigoDe = {{"R1", "1"}, {"R2", "2"}, {"*VARIOS", "3"}};
    TF_Compras form;
    showActive(form);
    int n = 0;
    for (const Caso& c : casos) {
        const std::string antes = "A-" + std::to_string(++n), despues = "B-" + std::to_string(n);
        cabecera(form, QString::fromStdString(antes), "1");
        for (const auto& [referencia, cantidad] : c.lineas) {
            enter(form, cantidad);
            enter(form, referencia);
            enter(form, "N");
            ASSERT_EQ(focusName(form), "CANTIDAD") << c.nombre;
        }
        pulsar(form, Qt::Key_Escape);
        ASSERT_EQ(form.ModoCompra(), "Consulta") << c.nombre;
        existenciasCuadran(std::string(c.nombre) + ", received");
        const std::vector<std::string> recibidas = lineasDe(antes);
        ASSERT_EQ(recibidas.size(), c.lineas.size()) << c.nombre;

        // What one more receipt of each line, highest line first, makes of the slots.
        std::map<std::string, Huecos> huecosEsperados;
        for (const auto& [ref, codigo] : codigoDe) huecosEsperados[codigo] = huecos(codigo);
        for (auto l = c.lineas.rbegin(); l != c.lineas.rend(); ++l) {
            const std::string codigo = codigoDe.at(l->first);
            huecosEsperados[codigo] = recibir(huecosEsperados[codigo], "1", articulo(codigo).at("COSTO_EU"));
        }

        pulsar(form, Qt::Key_F4);
        enter(form, QString::fromStdString(despues));
        ASSERT_EQ(boxes.texts().last(), purchasingtest::shown("¿Ha cambiado el Nº de albarán. Es correcto??.")) << c.nombre;
        enter(form);  // the date
        enter(form);  // the supplier: the first line in edit
        pulsar(form, Qt::Key_Escape);
        ASSERT_EQ(form.ModoCompra(), "Consulta") << c.nombre;

        EXPECT_TRUE(lineasDe(antes).empty()) << c.nombre;
        std::vector<std::string> movidas = lineasDe(despues);
        EXPECT_EQ(movidas, recibidas) << c.nombre;
        existenciasCuadran(std::string(c.nombre) + ", renumbered");
        for (const auto& [codigo, esperados] : huecosEsperados)
            EXPECT_EQ(huecos(codigo), esperados) << "article " << codigo << ", " << c.nombre;
        bool cabecera = false;
        for (const auto& h : cabeceras()) cabecera |= h.at("N_ALBARAN") == despues;
        EXPECT_TRUE(cabecera) << c.nombre;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}
