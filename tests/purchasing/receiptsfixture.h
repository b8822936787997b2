#pragma once
// The goods receipt over a scratch shop: two suppliers and three articles (one with its
// three supplier slots full, one with them empty, one that keeps no stock), and the keys
// of a person entering a purchase header and its lines, with the files read back.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "datamodel/cdbedit.h"
#include "datamodel/fbusca1.h"
#include "platform/core/events.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/fcompras.h"
#include "tests/purchasing/purchasingfixture.h"

namespace purchasingtest {

using purchasing::forms::TF_Compras;

// The goods receipt form's widgets a test drives, found by their names.
struct PiezasCompra {
    explicit PiezasCompra(const QWidget& f)
        : N_ALBARAN(caja(f, "N_ALBARAN")),
          PROVEEDOR(caja(f, "PROVEEDOR")),
          NOMBRE(caja(f, "NOMBRE")),
          CANTIDAD(caja(f, "CANTIDAD")),
          REFERENCIA(caja(f, "REFERENCIA")),
          DESCRIPCIO(caja(f, "DESCRIPCIO")),
          COSTO_EU(caja(f, "COSTO_EU")),
          COSTOI_EU(caja(f, "COSTOI_EU")),
          VENTAF_EU(caja(f, "VENTAF_EU")),
          VENTAFI_EU(caja(f, "VENTAFI_EU")),
          VALOR(hijo<QLineEdit>(f, "VALOR")),
          margen_o(hijo<QLineEdit>(f, "margen_o")),
          margen_f(hijo<QLineEdit>(f, "margen_f")),
          lb_recargo(hijo<QLabel>(f, "lb_recargo")),
          StatusDerecha(hijo<QLabel>(f, "StatusDerecha")),
          PN_LINEA(hijo<QWidget>(f, "PN_LINEA")),
          pn_Ref(hijo<QWidget>(f, "pn_Ref")),
          btn_d_rapido(hijo<QPushButton>(f, "btn_d_rapido")),
          DBGrid1(hijo<platform::qt::TDBGrid>(f, "DBGrid1")),
          FB_Articulos(hijo<datamodel::forms::TFBusca1>(f, "FB_Articulos")),
          FB_Proveedores(hijo<datamodel::forms::TFBusca1>(f, "FB_Proveedores"))
    {
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string n = std::to_string(i + 1);
            lb_proveedor[i] = hijo<QLabel>(f, ("lb_proveedor" + n).c_str());
            lb_costo[i] = hijo<QLabel>(f, ("lb_costo" + n).c_str());
            lb_costoi[i] = hijo<QLabel>(f, ("lb_costoi" + n).c_str());
        }
    }
    static datamodel::forms::TCDBEdit* caja(const QWidget& f, const char* nombre)
    {
        return hijo<datamodel::forms::TCDBEdit>(f, nombre);
    }
    datamodel::forms::TCDBEdit *N_ALBARAN, *PROVEEDOR, *NOMBRE, *CANTIDAD, *REFERENCIA, *DESCRIPCIO, *COSTO_EU, *COSTOI_EU,
        *VENTAF_EU, *VENTAFI_EU;
    QLineEdit *VALOR, *margen_o, *margen_f;
    QLabel *lb_recargo, *StatusDerecha;
    QWidget *PN_LINEA, *pn_Ref;
    QPushButton* btn_d_rapido;
    platform::qt::TDBGrid* DBGrid1;
    datamodel::forms::TFBusca1 *FB_Articulos, *FB_Proveedores;
    std::array<QLabel*, 3> lb_proveedor{}, lb_costo{}, lb_costoi{};
};
inline PiezasCompra piezasCompra(const QWidget& f) { return PiezasCompra(f); }

class ReceiptsTest : public PurchasingTest {
protected:
    void SetUp() override
    {
        PurchasingTest::SetUp();
        platform::setBeepHook([this](unsigned frequency, int ms) { tonos.emplace_back(frequency, ms); });
        dm->lockWait.boundMs = 300;
        add(dm->TB_PROVEEDORES,
            {{{"CODIGO", 1LL}, {"NOMBRE", std::string("DISTRIBUCIONES NORTE")}, {"NIF", std::string("B12345678")}},
             {{"CODIGO", 2LL}, {"NOMBRE", std::string("MAYORISTA SUR")}}});
        // R1: the three supplier slots full (7, 8, 9); R2: all empty; "*VARIOS" an article
        // that keeps no stock. Each reference is written with its article current.
        const std::vector<Values> articulos = {{{"CODIGO", 1LL},
                                                {"R_CODIGO", std::string("1")},
                                                {"DESCRIPCIO", std::string("ACEITE OLIVA")},
                                                {"IVA", 1LL},
                                                {"EXISTENCIA", 4.0},
                                                {"COSTO_EU", 8.0},
                                                {"COSTOI_EU", 9.68},
                                                {"PVP_EU", 12.0},
                                                {"PVP0_EU", 14.52},
                                                {"PROVEEDOR", 7LL},
                                                {"PROVEEDOR1", 8LL},
                                                {"PROVEEDOR2", 9LL},
                                                {"CT_1", 7.0},
                                                {"CT_2", 7.5},
                                                {"CT_3", 7.8},
                                                {"CT_1I", 8.47},
                                                {"CT_2I", 9.075},
                                                {"CT_3I", 9.438}},
                                               {{"CODIGO", 2LL},
                                                {"R_CODIGO", std::string("2")},
                                                {"DESCRIPCIO", std::string("ARROZ")},
                                                {"IVA", 2LL},
                                                {"EXISTENCIA", 0.0},
                                                {"COSTO_EU", 1.0},
                                                {"COSTOI_EU", 1.1},
                                                {"PVP_EU", 2.0},
                                                {"PVP0_EU", 2.2}},
                                               {{"CODIGO", 3LL},
                                                {"R_CODIGO", std::string("3")},
                                                {"DESCRIPCIO", std::string("SERVICIO")},
                                                {"IVA", 1LL},
                                                {"ACT_STOCK", std::string("N")}}};
        const char* referencias[] = {"R1", "R2", "*VARIOS"};
        dm->TB_ARTICULOS.Open();
        for (std::size_t i = 0; i < articulos.size(); ++i) {
            add(dm->TB_ARTICULOS, {articulos[i]});
            add(dm->TB_REFERENCIA, {{{"REFERENCIA", std::string(referencias[i])}}});
        }
        dm->TB_ARTICULOS.Close();
    }
    void TearDown() override
    {
        platform::setBeepHook(nullptr);
        PurchasingTest::TearDown();
    }

    // The focused box's text typed over, then Enter.
    static void enter(TF_Compras& f, const QString& text = {})
    {
        reactivate(f);
        QWidget* w = QApplication::focusWidget();
        if (!text.isNull() && w) {
            QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(w, Qt::Key_Backspace);
            QTest::keyClicks(w, text);
        }
        key(f, Qt::Key_Return);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    static void pulsar(TF_Compras& f, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        key(f, k, m);
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // F2, the number, the date as proposed, the supplier: the focus ends on the quantity.
    static void cabecera(TF_Compras& f, const QString& numero, const QString& proveedor)
    {
        pulsar(f, Qt::Key_F2);
        enter(f, numero);
        enter(f);
        enter(f, proveedor);
    }
    // A line typed through every box: quantity, reference, "S", cost, cost with tax,
    // discount, margin, price, price with tax (a null text leaves the box as it stands).
    static void linea(TF_Compras& f, const QString& cantidad, const QString& referencia, const QString& costo = {},
                      const QString& dto = {}, const QString& margen = {}, const QString& pvp = {})
    {
        enter(f, cantidad);
        enter(f, referencia);
        enter(f);  // VALOR "S"
        enter(f, costo);
        enter(f);  // COSTOI_EU
        enter(f, dto);
        enter(f, margen);
        enter(f, pvp);
        enter(f);  // VENTAFI_EU posts the line
    }
    // A purchase of two lines typed whole and left (3 of R1, 2 of R2), shown in browse mode.
    static void dosLineas(TF_Compras& f, const QString& numero)
    {
        cabecera(f, numero, "1");
        linea(f, "3", "R1");
        linea(f, "2", "R2");
        pulsar(f, Qt::Key_Escape);
    }

    using Row = std::map<std::string, std::string>;
    Row articulo(const std::string& codigo)
    {
        for (const auto& r : table("datos_a.dbf"))
            if (r.at("CODIGO") == codigo) return r;
        return {};
    }
    std::vector<Row> lineas() const { return masterstest::records(year("datos_pd.dbf")); }
    std::vector<Row> cabeceras() const { return masterstest::records(year("datos_pc.dbf")); }
    // Live lines of a purchase, "LINEA:REFERENCIA:CANTIDAD".
    std::vector<std::string> lineasDe(const std::string& numero) const
    {
        std::vector<std::string> v;
        for (const auto& r : lineas())
            if (r.at("N_ALBARAN") == numero) v.push_back(r.at("LINEA") + ":" + r.at("REFERENCIA") + ":" + r.at("CANTIDAD"));
        std::sort(v.begin(), v.end());
        return v;
    }
    // Every article's stock read back against an independent sum: the stock it was given
    // plus every live purchase line of it in the lines file ("SERVICIO" keeps none).
    void existenciasCuadran(const std::string& paso)
    {
        std::map<std::string, double> esperada = {{"1", 4}, {"2", 0}, {"3", 0}};
        for (const auto& l : lineas())
            if (l.at("CODIGO") != "3") esperada[l.at("CODIGO")] += std::stod(l.at("CANTIDAD"));
        for (const auto& [codigo, e] : esperada)
            EXPECT_DOUBLE_EQ(std::stod(articulo(codigo).at("EXISTENCIA")), e) << "article " << codigo << ", " << paso;
    }
    std::vector<std::pair<unsigned, int>> tonos;
};

}  // namespace purchasingtest
