// The wholesaler review's grid typed into as a person does, under the program's rule that
// turns Enter into Tab in edit boxes: a margin, a new price and a reference typed into their
// cells and Enter reach the work table "ayala.dbf", and the booking prices and stocks the
// articles with them, read back from the shop's files and summed apart.
#include <map>

#include "purchasing/trasvase_registro.h"
#include "tests/purchasing/importfixture.h"
#include "tests/purchasing/readersfixture.h"

using purchasing::forms::Tf_ayala;
using purchasingtest::shown;

namespace {

constexpr int kColReferencia = 0, kColMargen = 5, kColPrecio = 6;

// The shop's stock before the file: article code -> units.
const std::map<std::string, double> kInicial = {{"1", 10}, {"2", 4}};

// Delivery 31: a known article, a new one, and a line without a reference.
struct LineaFichero {
    const char* referencia;
    const char* descripcion;
    const char* cantidad;
    const char* costo;  // with tax
    char codigoIva;
};
constexpr LineaFichero kFichero[] = {
    {"8410001", "ACEITE OLIVA", "6", "10,00", '3'},
    {"5550001", "GALLETAS", "12", "1,21", '3'},
    {"", "SIN REFERENCIA", "3", "1,10", '2'},
};

double numero(const std::string& t) { return t.empty() ? 0 : std::stod(t); }

}  // namespace

class grid : public purchasingtest::ImportTest {
protected:
    void SetUp() override
    {
        ImportTest::SetUp();
        purchasing::forms::RegistrarLectores();
        purchasing::RegistrarContabilizacion();
        engine::TDvDbf& a = dm->TB_ARTICULOS;
        a.Open();
        for (a.First(); !a.Eof(); a.Next()) {
            a.Edit();
            a.FieldByName("EXISTENCIA").SetAsFloat(kInicial.at(std::to_string(a.FieldByName("CODIGO").AsInteger())));
            a.Post();
        }
        a.Close();
    }
    std::string ficheroAyala() const
    {
        std::vector<std::string> lineas;
        for (const LineaFichero& l : kFichero)
            lineas.push_back(
                purchasingtest::ayala("00000031", l.referencia, l.descripcion, l.cantidad, l.costo, l.codigoIva));
        return fichero("ayala31.txt", purchasingtest::Texto(lineas));
    }
    // A cell typed into from the grid and ended with Enter.
    static void escribirCelda(Tf_ayala& f, int fila, int columna, const QString& texto)
    {
        celda(f, fila, columna);
        teclear(f, texto);
        ASSERT_TRUE(f.editor->isVisible());
        pulsar(f, Qt::Key_Return);
        EXPECT_FALSE(f.editor->isVisible()) << texto.toStdString();
        EXPECT_TRUE(f.DBGrid1->hasFocus()) << texto.toStdString();
    }
    std::vector<std::string> revision(const std::vector<const char*>& campos) const
    {
        return filas(file("ayala.dbf"), campos);
    }
};

TEST_F(grid, typedValuesAndEnterAreStoredAndBooked)
{
    const masterstest::EnterComoTab regla;
    Tf_ayala f;
    showActive(f);
    leerFichero(f, 0, ficheroAyala());
    ASSERT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    ASSERT_TRUE(f.btn_importar->isVisible());
    ASSERT_EQ(revision({"LINEA", "REFERENCIA", "BENEFICIO", "PVP_N_EU"}),
              (std::vector<std::string>{"1|8410001|0|12.100", "2|5550001|0|0.000", "3||0|0.000"}));

    // A margin of 30 % on a cost with tax of 10,00; a new price; a reference, then its price.
    escribirCelda(f, 1, kColMargen, QStringLiteral("30"));
    escribirCelda(f, 2, kColPrecio, QStringLiteral("2.75"));
    escribirCelda(f, 3, kColReferencia, QStringLiteral("8410002"));
    escribirCelda(f, 3, kColPrecio, QStringLiteral("2,40"));
    EXPECT_EQ(revision({"LINEA", "REFERENCIA", "BENEFICIO", "PVP_N_EU", "VALOR1", "VALOR2"}),
              (std::vector<std::string>{"1|8410001|30|13.000||", "2|5550001|0|2.750|X|", "3|8410002|0|2.400||"}));
    EXPECT_EQ(leyenda(f)[2], "0");  // no line without a reference is left

    QTest::mouseClick(f.btn_importar, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(boxes.texts(), QStringList({shown("Trasvase Completado : \rEl trasvase de la factura ha finalizado.")}));

    // The purchase carries the typed prices, and the articles take them.
    EXPECT_EQ(filas(year("datos_pc.dbf"), {"N_ALBARAN", "PROVEEDOR"}), (std::vector<std::string>{"31/1|1"}));
    EXPECT_EQ(filas(year("datos_pd.dbf"), {"N_ALBARAN", "CODIGO", "REFERENCIA", "VENTAFI_EU"}),
              (std::vector<std::string>{"31/1|1|8410001|13.000", "31/1|3|5550001|2.750", "31/1|2|8410002|2.400"}));
    EXPECT_EQ(filas(file("datos_a.dbf"), {"CODIGO", "PVP0_EU"}),
              (std::vector<std::string>{"1|13.000", "2|2.400", "3|2.750"}));

    // Every article's stock: what it had, plus what the purchase lines on disk received
    // (nothing was sold, sent or received from another shop); and those lines hold the
    // file's units under the articles their references name.
    std::map<std::string, double> recibido;
    for (const std::string& l : filas(year("datos_pd.dbf"), {"CODIGO", "CANTIDAD"}))
        recibido[l.substr(0, l.find('|'))] += numero(l.substr(l.find('|') + 1));
    EXPECT_EQ(recibido, (std::map<std::string, double>{{"1", 6}, {"2", 3}, {"3", 12}}));
    const std::vector<std::string> stock = filas(file("datos_a.dbf"), {"CODIGO", "EXISTENCIA"});
    ASSERT_EQ(stock.size(), 3u);
    for (const std::string& s : stock) {
        const std::string codigo = s.substr(0, s.find('|'));
        const double inicial = kInicial.count(codigo) ? kInicial.at(codigo) : 0;
        EXPECT_DOUBLE_EQ(numero(s.substr(s.find('|') + 1)), inicial + recibido[codigo]) << codigo;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}
