// The wholesalers' files read through the import form: for each layout a file written from
// its columns gives the work table's rows, marks, dates and delivery list; a file with one
// bad line, or one that is missing, empty, far too large or written in UTF-8, is refused
// whole with the line and what was wrong, the shop's files left byte for byte as they were,
// and another file can be chosen and read after it.
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/udvfds.h"
#include "masters/menu.h"
#include "platform/core/fields.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/ayala.h"
#include "purchasing/lectoralsara.h"
#include "purchasing/textomayorista.h"
#include "tests/purchasing/readersfixture.h"

using purchasing::forms::Tf_ayala;
using purchasingtest::ayala;
using purchasingtest::derecha;
using purchasingtest::Linea;
using purchasingtest::shown;
using purchasingtest::Texto;

namespace {

// Layout numbers given to leerFichero. kGDA serves two kinds of file in the tests below, the text
// with fixed columns and the one with semicolons; the other numbers stand for one layout here.
constexpr int kAyala = 0, kCashBarea = 1, kGDA = 2, kCovaldroper = 3, kPropio = 4, kVidal = 5, kAlsara = 6, kCaroRuiz = 7,
              kRamirezSantos = 8;

// One line in fixed columns, counted from 1 and padded to 180. Quantity and amount are set against
// the right edge of their 8 and 14 columns, so "4.00" ends at column 148. The amount is that of
// the whole line, not of one unit: the reader has to divide it by the quantity.
std::string cashBarea(const std::string& referencia14, const std::string& descripcion, const std::string& cantidad,
                      const std::string& importe, const std::string& tasa)
{
    return Linea({{17, "12345678901"},
                  {29, "150324"},
                  {72, referencia14},
                  {88, descripcion},
                  {141, derecha(cantidad, 8)},
                  {151, derecha(importe, 14)},
                  {174, tasa}},
                 180);
}

}  // namespace

// googletest makes a new fixture object for each test, so no review or message box is carried from
// one test to the next; inside a test that loops over cases, the loop has to clear them itself.
// The expected figures rest on a work date of 15 March 2024 and on tax types 1 to 4 being 21, 10,
// 4 and 0 percent.
class readers : public purchasingtest::ReadersTest {
protected:
    std::vector<QString> leyendaDe(const Tf_ayala& f) const { return leyenda(f); }
};

// A row of filas() reads: delivery, line, article code, reference, description, units, cost with
// tax, net cost, tax type, sale price and four marks. In the rows expected in these tests the
// first mark goes with an article the shop does not have (code 0) and the second with an empty
// reference; the fourth is VALOR4, set when a margin gives the price. A known article takes its
// description and price from the shop: "aceite" becomes ACEITE OLIVA at 12.100.
TEST_F(readers, ayalaSkipsCodeZeroAndCompletesEachLine)
{
    // The amounts are costs with tax: 12,10 under code 3 (21 %) gives 10.000 net, and 1,04 under
    // code 1 (4 %) gives 1.000. The line with code 0 and the blank one leave no row and take no
    // number, so the fifth line of the file becomes row 3.
    const std::string ruta = fichero("ayala.txt", Texto({
                                                      ayala("00000007", "8410001", "aceite", "6", "12,10", '3'),
                                                      ayala("00000007", "8410002", "no va", "1", "1,00", '0'),
                                                      ayala("00000007", "5550001", "nuevo producto", "2,5", "12,10", '6'),
                                                      "",
                                                      ayala("00000008", "", "sin referencia", "3,5", "1,04", '1'),
                                                  }));
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kAyala, ruta);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    // Code 6: no tax type, the net cost is the cost with tax; 2,5 stored 2 and 3,5 stored 4.
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "7|1|1|8410001|ACEITE OLIVA|6|12.100|10.000|1|12.100|||X|",
                           "7|2|0|5550001|NUEVO PRODUCTO|2|12.100|12.100|0|0.000|X||X|",
                           "8|3|0||SIN REFERENCIA|4|1.040|1.000|3|0.000|X|X|X|",
                       }));
    EXPECT_EQ(f.FechaFichero, "15/03/2024");
    EXPECT_EQ(albaranes(f), QStringList({"7", "8"}));
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 2 albaran/es");
    // The number of rows, then how many rows carry each of the four marks. The three rows above
    // have two first marks, one second, three third and no fourth.
    EXPECT_EQ(leyenda(f), (std::vector<QString>{"3", "2", "1", "3", "0"}));
    // An accepted reading leaves the import button showing and the grid enabled; the tests of
    // refused files look for the exact opposite.
    EXPECT_TRUE(f.btn_importar->isVisible());
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_FALSE(f.lb_progreso->isVisible());
    purchasingtest::Captura(f, QStringLiteral("lectura_ayala"));
}

// With the surcharge on, the cost with tax holds both the tax and the surcharge of its type, and
// both have to come out: 12,62 / 1.262 (21 + 5.2), 11,14 / 1.114 (10 + 1.4) and 10,45 / 1.045 (4 +
// 0.5) all leave 10.000. With it off just the tax is taken out, as in 12,10 / 1.21.
TEST_F(readers, ayalaNetCostFollowsTheSurcharge)
{
    struct Caso {
        const char* recargo;
        char codigo;
        const char* costoi;
        const char* esperado;  // costo_eu|iva
    };
    const Caso casos[] = {
        {"S", '3', "12,62", "10.000|1"}, {"N", '3', "12,10", "10.000|1"}, {"S", '2', "11,14", "10.000|2"},
        {"N", '2', "11,00", "10.000|2"}, {"S", '1', "10,45", "10.000|3"}, {"N", '4', "10,00", "10.000|4"},
        {"N", '5', "10,50", "10.500|0"},  // no type at 5 %: the cost with tax stays
    };
    for (const Caso& c : casos) {
        // Set before the form is built, so the whole reading runs under the setting of its case.
        menu->AplicaRecargo = c.recargo;
        const std::string ruta = fichero("ayala.txt", Texto({ayala("1", "5550001", "x", "1", c.costoi, c.codigo)}));
        {
            // The inner block destroys the form before the review is deleted below. Each case has
            // to end without a review, or its rows would still be there for the next one; that is
            // why the deletion is an ASSERT.
            Tf_ayala f;
            showActive(f);
            leerFichero(f, kAyala, ruta);
        }
        EXPECT_EQ(filas({"COSTO_EU", "IVA"}), std::vector<std::string>{c.esperado}) << c.recargo << c.costoi;
        ASSERT_TRUE(purchasing::BorrarRevision(menu->DirDatos));
    }
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
}

// The blank line ends the reading: the text after it is far too short for the layout and still
// brings no refusal. A quantity of 0.00 just drops its line, unlike 0.4, which refuses the file in
// aBadLineRefusesTheWholeFile.
TEST_F(readers, cashBareaStopsAtTheFirstBlankLine)
{
    // The amount is divided by the units as stored, after rounding: 2.5 is kept as 2, and 5.00 / 2
    // gives the 2.500 net expected below, where 5.00 / 2.5 would give 2.000. With 10 % on top the
    // cost is 2.750.
    const std::string ruta = fichero("barea.txt", Texto({
                                                      // A 14-character code: the reference is its last 13.
                                                      cashBarea("X5550000000001", "lata", "4.00", "10.00", "21"),
                                                      cashBarea("8410002", "arroz", "2.5", "5.00", "10"),
                                                      cashBarea("8410001", "sin cantidad", "0.00", "3.00", "21"),
                                                      "",
                                                      "lo que sigue no se lee",
                                                  }));
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kCashBarea, ruta);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    // 10,00 over 4 units: 2,50 net and 3,03 with 21 % (3,025 and half a cent, truncated).
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "12345678901|1|0|5550000000001|LATA|4|3.030|2.500|1|0.000|X||X|",
                           "12345678901|2|2|8410002|ARROZ LARGO|2|2.750|2.500|2|2.200|||X|",
                       }));
    EXPECT_EQ(f.FechaFichero, "15/03/2024");
    EXPECT_EQ(albaranes(f), QStringList({"12345678901"}));
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 1 albaran/es");
}

TEST_F(readers, gdaTextSkipsBracedAndBlankLines)
{
    // Quantity and cost come in two pieces without a decimal sign: four digits of units and two of
    // decimals, six digits of cost and three of thousandths. So "000008" and "264" stand for
    // 8,264.
    auto gda = [](const char* albaran, const char* ref, const char* desc, const char* uds, const char* dec,
                  const char* costo, const char* milesimas, const char* tasa) {
        return Linea({{1, albaran},
                      {9, "150324"},
                      {15, ref},
                      {28, desc},
                      {58, uds},
                      {62, dec},
                      {64, costo},
                      {70, milesimas},
                      {79, tasa},
                      {83, "*"}});
    };
    std::string llave = gda("A-100", "8410002", "no va", "0001", "00", "000001", "000", "21");
    // Index 62 is column 63, the second decimal of the quantity. The line is sound otherwise and
    // names an article the shop has, so the brace alone accounts for its missing row.
    llave[62] = '}';
    // The net cost is brought to two decimals before the tax is added: 8,264 becomes 8.260, and
    // with 21 % that is 9.9946, stored as 9.990. Taxing 8,264 itself would give 9.99944 and end at
    // 10.00.
    const std::string ruta = fichero("gda.txt", Texto({
                                                    gda("A-100", "8410001", "aceite", "0012", "50", "000008", "264", "21"),
                                                    llave,
                                                    "",
                                                    gda("A-101", "", "sin ref", "0003", "00", "000001", "000", "07"),
                                                }));
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kGDA, ruta);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    // "0012" and "50": 12,50, stored 12; a rate other than 21, 10 or 4 leaves no cost with tax.
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "A-100|1|1|8410001|ACEITE OLIVA|12|9.990|8.260|1|12.100|||X|",
                           "A-101|2|0||SIN REF|3|0.000|1.000|0|0.000|X|X||",
                       }));
    EXPECT_EQ(f.FechaFichero, "15/03/2024");
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 2 albaran/es");
}

// Fields are taken by their place between semicolons: delivery 2nd, date 6th, reference 12th, then
// description, units and net cost, with the rate 17th. The first line is passed over whatever it
// holds, here even a reference the shop knows.
TEST_F(readers, gdaCsvNeverTakesItsFirstLineAndDropsQuotes)
{
    // The two lines differ in what the reader has to put up with: a month of one digit, fields in
    // quotes or bare, a rate written "21.00" or "10,00", a semicolon at the end or none, and
    // quotes in the middle of a description. The file's extension is in capitals on purpose; the
    // next test uses small letters.
    const std::string ruta = fichero("gda.CSV", Texto({
                                                    "Albaran;Fecha;8410001",
                                                    "1;\"F-1\";;;;15/3/2024;;;;;;\"8410001\";\"Aceite\";6;8,26;;\"21.00\";",
                                                    "1;F-2;;;;15/03/2024;;;;;;5550002;Lata \"grande\";2,5;1,00;;10,00",
                                                }));
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kGDA, ruta);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    // The description as written; the line number is the file's.
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "F-1|2|1|8410001|ACEITE OLIVA|6|9.990|8.260|1|12.100|||X|",
                           "F-2|3|0|5550002|Lata grande|2|1.100|1.000|2|0.000|X||X|",
                       }));
    EXPECT_EQ(f.FechaFichero, "15/03/2024");
    // This label has the accent, while the fixed-column GDA reading writes "albaran/es". The text
    // is compared letter by letter, so the two spellings are not interchangeable here.
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 2 albarán/es");
}

// Three ways to fail: year first, a month 13 in the right shape, and dots for slashes. The bad
// date is on the second line of the file, which is the number the message must give although the
// first line is never read as a delivery.
TEST_F(readers, gdaCsvRefusesADateThatIsNotDayMonthYear)
{
    for (const char* fecha : {"2024-03-15", "15/13/2024", "15.03.2024"}) {
        const std::string ruta = fichero(
            "gda.csv", Texto({"x", std::string("1;F-1;;;;") + fecha + ";;;;;;8410001;Aceite;6;8,26;;21.00"}));
        // The fixture outlives the loop, so the box of the previous date has to go before the
        // count of exactly one means anything.
        boxes.seen.clear();
        Tf_ayala f;
        showActive(f);
        leerFichero(f, kGDA, ruta);
        ASSERT_EQ(boxes.seen.size(), 1u) << fecha;
        EXPECT_TRUE(boxes.seen.back().text.contains(QStringLiteral("Línea 2 del fichero : la fecha"))) << fecha;
        EXPECT_FALSE(purchasing::ExisteRevision(menu->DirDatos));
    }
}

// A bar code of all zeros counts as none, and the wholesaler's own code 1234567 becomes the
// reference; when there is a bar code it wins, and 7654321 appears nowhere. The "-" in its own
// column turns 2 units into -2.
TEST_F(readers, covaldroperTakesItsCodeWithoutABarCodeAndTheSign)
{
    // The date is written year first, so "240315" is 15/03/2024, and the cost is split into units
    // and cents: "00012" and "40" are 12,40. None of these columns holds a tax rate, and both rows
    // come out with type 1: 12.40 with 21 % is 15.004, stored as 15.000.
    auto linea = [](const char* codigo, const char* barras, const char* uds, const char* signo, const char* costo,
                    const char* cent) {
        return Linea(
            {{7, "000042"}, {13, "240315"}, {19, codigo}, {27, barras}, {40, uds}, {44, signo}, {45, costo}, {50, cent}});
    };
    // The middle line has text from column 60 on, so it is not blank as a whole; it is left out
    // because its first 51 columns, where the data end, are empty. It takes no number either: the
    // third line becomes row 2.
    const std::string ruta = fichero("coval.txt", Texto({
                                                      linea("1234567", "0000000000000", "0003", " ", "00012", "40"),
                                                      Linea({{60, "sin datos en las 51 primeras"}}),
                                                      linea("7654321", "8410002", "0002", "-", "00001", "00"),
                                                  }));
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kCovaldroper, ruta);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "42|1|0|1234567||3|15.000|12.400|1|0.000|X||X|",
                           "42|2|2|8410002|ARROZ LARGO|-2|1.210|1.000|1|2.200|||X|",
                       }));
    EXPECT_EQ(f.FechaFichero, "15/03/2024");
}

// The rows keep the delivery number of their own record, 77 and 78, but the list and the label
// show one delivery, that of the first record. Costs and tax type are taken as stored, without
// working one out from the other.
TEST_F(readers, theOwnFileIsOneDelivery)
{
    // The table is written in a block of its own, so it is closed and its object gone before the
    // form opens the same file.
    const std::string ruta = menu->DirDatos + "/../traspaso.dbf";
    {
        engine::TDvDbf t;
        // The fields and CreateIfNotFound are set before Open, which then creates the table with
        // this structure; ciNever keeps it from getting an index.
        t.DbfFields = {"N_ALBARAN,C,6,0",   "N_LINEA,N,4,0", "FECHA,D,8,0",       "CODIGO,N,6,0",
                       "REFERENCIA,C,13,0", "FAMILIA,N,3,0", "DESCRIPCIO,C,64,0", "CANTIDAD,N,7,2",
                       "T_IVA,N,1,0",       "IVA,N,2,0",     "DTO,N,2,0",         "DTO_EU,N,9,2",
                       "COSTO,N,9,2",       "COSTON,N,9,2",  "IMPORTE,N,11,2",    "IMPORTEN,N,11,2"};
        t.CreateIfNotFound = true;
        t.CreateIndex = engine::TDvFileDataSet::TCreateIndexType::ciNever;
        t.SetDbfFileName(ruta);
        t.Open();
        ASSERT_TRUE(t.Active());
        struct Registro {
            const char* albaran;
            long long linea;
            const char* referencia;
            double cantidad;
            long long tipo;
            double costo, coston;
        };
        for (const Registro& r : {Registro{"000077", 1, "8410001", 2.5, 1, 12.10, 10.00},
                                  Registro{"000078", 2, "5550003", 3.5, 2, 1.10, 1.00}}) {
            t.Append();
            t.FieldByName("N_ALBARAN").SetAsString(r.albaran);
            t.FieldByName("N_LINEA").SetAsInteger(r.linea);
            t.FieldByName("REFERENCIA").SetAsString(r.referencia);
            // A description that must not turn up: the known article shows the shop's text, and
            // the one the shop does not have stays with an empty description.
            t.FieldByName("DESCRIPCIO").SetAsString("NO SE LEE");
            t.FieldByName("CANTIDAD").SetAsFloat(r.cantidad);
            t.FieldByName("T_IVA").SetAsInteger(r.tipo);
            t.FieldByName("COSTO").SetAsFloat(r.costo);
            t.FieldByName("COSTON").SetAsFloat(r.coston);
            t.Post();
        }
        t.Close();
    }
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kPropio, ruta);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "77|1|1|8410001|ACEITE OLIVA|2|12.100|10.000|1|12.100|||X|",
                           "78|2|0|5550003||4|1.100|1.000|2|0.000|X||X|",
                       }));
    // FECHA is in the structure but the records leave it unfilled, and the file date stays empty
    // instead of falling back on the work date.
    EXPECT_TRUE(f.FechaFichero.isEmpty());
    EXPECT_EQ(albaranes(f), QStringList({"77"}));
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 1 albaran/es");
}

// The delivery number is joined from two columns in reverse order, the text at column 8, a dash
// and the one at column 2: V-55-00012. The lines carry no date, so the file date is the work date.
// The cost is net and the rate is the percentage itself: 0,80 with "04" is 0.832, stored as 0.830.
TEST_F(readers, vidalTakesEveryLineOnTheWorkDate)
{
    auto vidal = [](const char* ref, const char* desc, const char* uds, const char* costo, const char* tasa) {
        return Linea({{2, "00012"}, {8, "V-55"}, {35, desc}, {75, ref}, {108, uds}, {118, costo}, {141, tasa}});
    };
    const std::string ruta = fichero("vidal.txt", Texto({
                                                      vidal("5550004", "leche", "6", "0,80", "04"),
                                                      vidal("8410001", "aceite", "1", "10,00", "21"),
                                                  }));
    {
        Tf_ayala f;
        showActive(f);
        leerFichero(f, kVidal, ruta);
        EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(filas(), (std::vector<std::string>{
                               "V-55-00012|1|0|5550004|LECHE|6|0.830|0.800|3|0.000|X||X|",
                               "V-55-00012|2|1|8410001|ACEITE OLIVA|1|12.100|10.000|1|12.100|||X|",
                           }));
        EXPECT_EQ(f.FechaFichero, "15/03/2024");
    }
    ASSERT_TRUE(purchasing::BorrarRevision(menu->DirDatos));
    // A blank line is not a delivery line.
    const std::string mal = fichero("vidal.txt", Texto({vidal("5550004", "leche", "6", "0,80", "04"), ""}));
    Tf_ayala g;
    showActive(g);
    leerFichero(g, kVidal, mal);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_TRUE(boxes.seen.back().text.contains(QStringLiteral("Línea 2 del fichero : la cantidad")))
        << boxes.seen.back().text.toStdString();
}

namespace {

// An ALSARA file: its lines ended by byte 254, byte 255 as filler, and a line break of its
// own before the second delivery.
std::string alsara()
{
    // The sign can stand in two places with different results. In the quantity, "-1", it drops the
    // line; in the cost, "-02,50", it gives a return, stored as -2 units at a positive 2.500. The
    // tax codes are not Ayala's: here 2 is type 1, 1 is type 2 and 3 is type 3.
    auto datos = [](const char* ref, const char* desc, const char* uds, const char* costo, const char* codigo) {
        return Linea({{7, ref}, {20, desc}, {50, uds}, {57, costo}, {64, codigo}});
    };
    // Kept in a string of its own because a hexadecimal escape in C++ takes in all the hexadecimal
    // digits that follow it: written straight before 150324 it would swallow the date. The
    // literals cut in two further down are cut for the same reason.
    const std::string fin = "\xFE";
    return "123456" + fin + "150324" + fin + datos("8410001", "aceite", "3", "10,00", "2") + "\xFF\xFF" + fin +
           datos("8410002", "no va", "-1", "1,00", "2") + fin + datos("5550005", "devolucion", "2", "-02,50", "1") + "\r\n" +
           "654321" + fin + "160324" + fin + datos("8410002", "arroz", "1", "1,00", "3") + fin;
}

}  // namespace

// The row numbers 1, 3 and 4 come from the reader's steps. Header, date and first data line make
// step 1, the line with "-1" units uses up step 2 without a row, the return is step 3, and the
// second header with its date and data line is step 4.
TEST_F(readers, alsaraHeadersDatesAndReturns)
{
    const std::string temporal = menu->DirDatos + "/../tmp";
    std::filesystem::create_directories(temporal);
    // Points the temporary folder at an empty directory, so that a work file left behind would be
    // seen there. The variable belongs to the whole process, so it is removed right after the
    // reading and before the checks.
    setenv("TMPDIR", temporal.c_str(), 1);
    const std::string ruta = fichero("alsara.dat", alsara());
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kAlsara, ruta);
    unsetenv("TMPDIR");
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    // One step for a header, its date and its first data line; a "-" in the quantity skips
    // the line, one in the cost makes a return.
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "ALS-123456|1|1|8410001|ACEITE OLIVA|3|12.100|10.000|1|12.100|||X|",
                           "ALS-123456|3|0|5550005|DEVOLUCION|-2|2.750|2.500|2|0.000|X||X|",
                           "ALS-654321|4|2|8410002|ARROZ LARGO|1|1.040|1.000|3|2.200|||X|",
                       }));
    // The date of the last header, as the file writes it: neither put into day/month/year form nor
    // kept from the first delivery.
    EXPECT_EQ(f.FechaFichero, "160324");
    EXPECT_EQ(albaranes(f), QStringList({"ALS-123456", "ALS-654321"}));
    // The work file went with the reading; none is left in the program's folder either.
    EXPECT_TRUE(std::filesystem::is_empty(temporal));
    EXPECT_FALSE(std::filesystem::exists(masters::CarpetaDelPrograma() + "ALSARA"));
    // The converted text: lines ended with CR LF, then the end-of-file mark and a line end.
    EXPECT_EQ(purchasing::ConvertirAlsara("ab\xFE\xFF"
                                          "cd\xFE"),
              "ab\r\ncd\r\n\x1A\r\n");
}

TEST_F(readers, caroRuizAndRamirezSantosOnAyalasColumns)
{
    {
        const std::string ruta = fichero("caro.txt", Texto({
                                                         ayala("00000009", "8410001", "aceite", "1", "10,00", '2'),
                                                         ayala("00000009", "8410002", "no va", "1", "1,00", '0'),
                                                         ayala("00000009", "5550006", "cafe", "2", "1,234", '4'),
                                                     }));
        Tf_ayala f;
        showActive(f);
        leerFichero(f, kCaroRuiz, ruta);
        EXPECT_EQ(filas(), (std::vector<std::string>{
                               "9|1|1|8410001|ACEITE OLIVA|1|12.100|10.000|1|12.100|||X|",
                               "9|2|0|5550006|CAFE|2|1.234|1.234|4|0.000|X||X|",
                           }));
        EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 1 albarán/es");
        EXPECT_EQ(f.FechaFichero, "15/03/2024");
    }
    ASSERT_TRUE(purchasing::BorrarRevision(menu->DirDatos));
    // The date comes in three separate pieces, year, month and day, and the cost has a decimal
    // point, not a comma.
    auto ramirez = [](const char* ref, const char* desc, const char* uds, const char* costo, char codigo) {
        return Linea({{1, "0000000011"},
                      {16, "24"},
                      {19, "03"},
                      {22, "15"},
                      {32, desc},
                      {69, ref},
                      {83, uds},
                      {99, costo},
                      {110, std::string(1, codigo)}});
    };
    // The third line is blank up to column 110, the last the layout uses, and that ends the
    // reading: the short line after it would be refused if it were read.
    const std::string ruta = fichero("ramirez.txt", Texto({
                                                        ramirez("8410001", "aceite", "1", "10.00", '3'),
                                                        ramirez("5550007", "azucar", "5", "2.00", '1'),
                                                        Linea({{111, "fin"}}),
                                                        "no se lee",
                                                    }));
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kRamirezSantos, ruta);
    // The code names the type: 3 is type 1, 1 is type 3.
    EXPECT_EQ(filas(), (std::vector<std::string>{
                           "11|1|1|8410001|ACEITE OLIVA|1|12.100|10.000|1|12.100|||X|",
                           "11|2|0|5550007|AZUCAR|5|2.080|2.000|3|0.000|X||X|",
                       }));
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 1 albaran/es");
    // The list of boxes is not cleared between the two halves, so this one check answers for both
    // readings.
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
}

// The margin is put on the cost with tax: 30 % over 10,00 is 13.000, the same for the known
// article and the new one, and VALOR4 marks the price as changed. A margin of 0 and an empty one
// act alike: the known article keeps its 12.100 and the new one stays at 0.000.
TEST_F(readers, theMarginPricesKnownAndNewArticles)
{
    struct Caso {
        const char* margen;
        std::vector<std::string> esperado;  // pvp_n_eu|valor4
    };
    const Caso casos[] = {
        {"0", {"12.100|", "0.000|"}},
        {"30", {"13.000|X", "13.000|X"}},
        {"", {"12.100|", "0.000|"}},
    };
    const std::string ruta = fichero("ayala.txt", Texto({ayala("1", "8410001", "aceite", "1", "10,00", '3'),
                                                         ayala("1", "5550001", "nuevo", "1", "10,00", '3')}));
    for (const Caso& c : casos) {
        {
            Tf_ayala f;
            showActive(f);
            leerFichero(f, kAyala, ruta, QString::fromLatin1(c.margen));
        }
        EXPECT_EQ(filas({"PVP_N_EU", "VALOR4"}), c.esperado) << c.margen;
        ASSERT_TRUE(purchasing::BorrarRevision(menu->DirDatos));
    }
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
}

// The reasons are compared word for word, line number included. Most bad lines come after good
// ones, so a reader that wrote rows as it went would leave a work table behind and fail the
// comparison of the folder.
TEST_F(readers, aBadLineRefusesTheWholeFile)
{
    struct Caso {
        int mayorista;
        std::vector<std::string> lineas;
        const char* motivo;
    };
    const std::string bien = ayala("00000007", "8410001", "aceite", "6", "12,10", '3');
    // One line more than the review's line number (N 4) holds.
    const std::vector<std::string> diezMil(10000, bien);
    // The same line saved as UTF-8: its "Ñ" takes two bytes and moves the tax code off
    // column 110.
    std::string utf8 = ayala("00000007", "8410001",
                             "MA\xD1"
                             "ANA",
                             "1", "1,00", '3');
    // Puts the two bytes of UTF-8 in the place of the single ANSI byte. The line grows by one byte
    // and the tax code lands in column 111, one past where the layout looks for it.
    utf8.replace(utf8.find('\xD1'), 1, "\xC3\x91");
    // Some cases show which check comes first. The file with the UTF-8 mark holds Ayala lines read
    // as Vidal's, yet the answer is about the mark and not about the columns. The 0.4 units of the
    // last case would be stored as 0, which cannot divide the amount, so the file is refused
    // rather than the line dropped.
    const Caso casos[] = {
        {kAyala,
         {bien, utf8, bien},
         "Línea 2 del fichero : el texto está en UTF-8: la letra \"Ñ\" ocupa más de un byte y corre las columnas que la "
         "siguen; el fichero debe estar en ANSI (Windows-1252)"},
        {kVidal,
         {"\xEF\xBB\xBF" + bien, bien},
         "Línea 1 del fichero : el texto está en UTF-8: empieza con la marca de UTF-8; el fichero debe estar en ANSI "
         "(Windows-1252)"},
        {kAyala, diezMil, "Línea 10000 del fichero : el número de línea 10000 pasa de 9999"},
        {kAyala,
         {bien, bien, ayala("00000007", "5550001", "punto", "1", "12.10", '3'), bien},
         "Línea 3 del fichero : el costo \"12.10\" no es un número (el decimal se escribe con coma)"},
        {kAyala, {bien, bien.substr(0, 100), bien}, "Línea 2 del fichero : la línea es más corta que sus 110 columnas"},
        {kAyala,
         {bien, ayala("00000007", "A'B\"C", "comillas", "1", "1,00", '3'), bien},
         "Línea 2 del fichero : \"A'B\"C\" lleva comillas simples y dobles"},
        {kAyala,
         {bien, ayala("0000000x", "8410001", "aceite", "1", "1,00", '3')},
         "Línea 2 del fichero : el albarán \"0000000x\" no es un número entero"},
        {kCashBarea,
         {cashBarea("8410002", "arroz", "2", "5.00", "10"), cashBarea("8410002", "arroz", "0.4", "5.00", "10"),
          cashBarea("8410002", "arroz", "2", "5.00", "10")},
         "Línea 2 del fichero : la cantidad \"0.4\" no llega a una unidad"},
    };
    for (const Caso& c : casos) {
        const std::string ruta = fichero("malo.txt", Texto(c.lineas));
        boxes.seen.clear();
        Tf_ayala f;
        showActive(f);
        // Taken once the form is showing and before the reading, so whatever opening the form does
        // to the folder is not put down to the refused file.
        const std::map<std::string, std::string> antes = carpetaDatos();
        leerFichero(f, c.mayorista, ruta);
        ASSERT_EQ(boxes.seen.size(), 1u) << c.motivo;
        EXPECT_EQ(boxes.seen.back().text, shown("Error de Apertura : \rSe ha producido un error al abrir las tablas.\r") +
                                              QString::fromUtf8(c.motivo));
        // Nothing of the file was written: the work table is not even there.
        EXPECT_TRUE(carpetaDatos() == antes) << c.motivo;
        EXPECT_FALSE(purchasing::ExisteRevision(menu->DirDatos)) << c.motivo;
        EXPECT_FALSE(std::filesystem::exists(file("ayala.mdx")));
        EXPECT_FALSE(f.btn_importar->isVisible());
        EXPECT_FALSE(f.DBGrid1->isEnabled());
        // Three of the cases meet this condition and share one picture name, so the picture that
        // remains is that of the last, the reference with both kinds of quotes.
        if (c.mayorista == kAyala && c.lineas.size() == 3) purchasingtest::Captura(f, QStringLiteral("lectura_rechazada"));
    }
}

// These files fail as a whole, so the reasons give the path, and a line number just for the line
// that is too long. The same missing file is tried through three readers, for text, for ALSARA and
// for a table, and the same empty file through two; the answer must not depend on the layout.
TEST_F(readers, aMissingOversizedOrEmptyFileIsRefusedUnread)
{
    struct Caso {
        int mayorista;
        std::string ruta;
        std::string motivo;
    };
    // Built from the reader's own limits, so this file and the next stay over them if the limits
    // are changed. One character too many is enough for the line.
    const std::string larga = fichero("larga.txt", std::string(purchasing::kMaxLargoLinea + 1, 'x') + "\r\n");
    const std::string muchas = fichero("muchas.txt", std::string((purchasing::kMaxLineasFichero + 1) * 2, '\n'));
    // Exists but is no table, which has to be told apart from a file that is not there: "No se
    // puede abrir" against "No se encuentra".
    const std::string texto = fichero("nodbf.dbf", "esto no es una tabla");
    const std::string falta = menu->DirDatos + "/../no-existe.txt";
    // Files without one delivery line: empty, or with lines the layout leaves out.
    const std::string vacio = fichero("vacio.txt", "");
    // Two lines sound in form that code 0 leaves out, so the message speaks of "sus 2 líneas". The
    // next file has a single blank line and gets the singular wording; neither is reported as
    // empty, which is kept for the file without a byte.
    const std::string ceros = fichero("ceros.txt", Texto({ayala("00000007", "8410001", "aceite", "6", "12,10", '0'),
                                                          ayala("00000007", "8410002", "arroz", "1", "1,10", '0')}));
    const std::string enBlanco = fichero("blanco.txt", Texto({""}));
    const Caso casos[] = {
        {kAyala, vacio, "El fichero está vacío, no tiene ningún albarán : " + vacio},
        {kVidal, vacio, "El fichero está vacío, no tiene ningún albarán : " + vacio},
        {kAyala, ceros,
         "El fichero no tiene ningún albarán. Ninguna de sus 2 líneas es una línea de albarán de este mayorista : " + ceros},
        {kCashBarea, enBlanco,
         "El fichero no tiene ningún albarán. Su única línea no es una línea de albarán de este mayorista : " + enBlanco},
        {kAyala, falta, "No se encuentra el fichero " + falta},
        {kVidal, larga, "La línea 1 del fichero es demasiado larga : " + larga},
        {kCovaldroper, muchas, "El fichero tiene demasiadas líneas para ser un albarán : " + muchas},
        {kAlsara, falta, "No se encuentra el fichero " + falta},
        {kPropio, falta, "No se encuentra el fichero " + falta},
        {kPropio, texto, "No se puede abrir el fichero " + texto},
    };
    for (const Caso& c : casos) {
        boxes.seen.clear();
        Tf_ayala f;
        showActive(f);
        const std::map<std::string, std::string> antes = carpetaDatos();
        leerFichero(f, c.mayorista, c.ruta);
        ASSERT_EQ(boxes.seen.size(), 1u) << boxes.texts().join(" / ").toStdString();
        EXPECT_EQ(boxes.seen.back().text, shown("Error de Apertura : \rSe ha producido un error al abrir las tablas.\r") +
                                              QString::fromStdString(c.motivo));
        EXPECT_TRUE(carpetaDatos() == antes) << c.motivo;
        EXPECT_FALSE(purchasing::ExisteRevision(menu->DirDatos)) << c.motivo;
        EXPECT_FALSE(f.btn_importar->isVisible());
        EXPECT_FALSE(f.DBGrid1->isEnabled());
    }
}

// After a refused file the user chooses another (F10, its name typed into the file dialog
// and Enter) and reads it: "&Aceptar" follows the new name. A file in ANSI with an accented
// letter is read as it is.
TEST_F(readers, aRefusedFileLetsAnotherBeChosenAndRead)
{
    // Held until the test ends, so the Enter typed into the file dialog further down is pressed
    // under this rule and must still accept the name.
    const masterstest::EnterComoTab regla;
    const std::string malo = fichero("malo.txt",
                                     Texto({ayala("00000007", "8410001", "aceite", "6", "12,10", '3').substr(0, 100)}));
    const std::string bueno = fichero("bueno.txt", Texto({ayala("00000007", "5550009",
                                                                "MA\xD1"
                                                                "ANA",
                                                                "6", "12,10", '3')}));
    Tf_ayala f;
    showActive(f);
    leerFichero(f, kAyala, malo);
    ASSERT_EQ(boxes.seen.size(), 1u);
    // A refusal takes the accept button away, so the same file cannot just be tried again; it
    // returns once another name has been chosen, as checked after the dialog.
    EXPECT_FALSE(f.Btn_Aceptar->isVisible());
    EXPECT_FALSE(f.DBGrid1->isEnabled());

    QString titulo;
    // Set up before F10 is pressed: the dialog runs its own event loop, and the key press does not
    // return until it closes.
    purchasingtest::whenShown<QFileDialog>([&](QFileDialog& d) {
        titulo = d.windowTitle();
        auto* nombre = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Without the name box there is nothing to type into; the dialog is cancelled so that its
        // event loop ends and the checks below fail, instead of the test hanging.
        if (!nombre) return d.reject();
        showActive(d);
        // Its completion list comes from a folder read in the background: left out, so the
        // keys do not depend on when that ends.
        nombre->setCompleter(nullptr);
        nombre->setFocus();
        // The name is typed without a folder, so the dialog has to be in the file's own for it to
        // be found; the form must then show the full path.
        d.setDirectory(QFileInfo(QString::fromStdString(bueno)).absolutePath());
        QTest::keyClicks(nombre, QStringLiteral("bueno.txt"));
        QTest::keyClick(nombre, Qt::Key_Return);
        // Had Enter moved on instead, the dialog would wait: it is closed as cancelled.
        QTimer::singleShot(0, &d, [&d] {
            if (d.isVisible()) d.reject();
        });
    });
    pulsar(f, Qt::Key_F10);
    EXPECT_EQ(titulo, "Localización del Fichero a Importar");
    EXPECT_EQ(f.Edit1->text(), QFileInfo(QString::fromStdString(bueno)).absoluteFilePath());
    ASSERT_TRUE(f.Btn_Aceptar->isVisible());

    // The box of the refused file is still in the list; without this the check after the second
    // reading would find it.
    boxes.seen.clear();
    QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_TRUE(f.btn_importar->isVisible());
    EXPECT_FALSE(f.Btn_Aceptar->isVisible());
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 1 albaran/es");
    EXPECT_EQ(filas({"N_ALBARAN", "REFERENCIA", "CANTIDAD"}), (std::vector<std::string>{"7|5550009|6"}));
    // The work table is ANSI: the letter is there as the file has it.
    std::ifstream in(file("ayala.dbf"), std::ios::binary);
    // The extra brackets round the first iterator keep the line from being taken as the
    // declaration of a function.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("MA\xD1"
                         "ANA"),
              std::string::npos);
}

// Three separate processes convert into the same folder before any of them reads, the moment at
// which a shared file name would let one overwrite another. Each has to give back the rows of its
// own file.
TEST_F(readers, twoDesktopsReadAlsaraFilesAtOnce)
{
    const std::string temporal = menu->DirDatos + "/../tmp-alsara";
    std::filesystem::create_directories(temporal);
    auto datos = [](const char* ref, const char* uds, const char* costo) {
        return Linea({{7, ref}, {20, "articulo"}, {50, uds}, {57, costo}, {64, "2"}});
    };
    const std::string a = fichero("a.dat",
                                  "111111\xFE"
                                  "150324\xFE" +
                                      datos("8410001", "1", "1,00") + "\xFE" + datos("5550001", "2", "2,00") + "\xFE");
    const std::string b = fichero("b.dat",
                                  "222222\xFE"
                                  "150324\xFE" +
                                      datos("8410002", "3", "3,00") + "\xFE");
    // A line that does not convert, after the conversion.
    const std::string malo = fichero("malo.dat",
                                     "333333\xFE"
                                     "150324\xFE" +
                                         datos("8410002", "1.5", "3,00") + "\xFE");
    // The three are started first and released afterwards, to have them convert side by side
    // rather than one after another.
    testsupport::ProgramSession uno({VENDARO_ALSARAPROBE, temporal, a});
    testsupport::ProgramSession dos({VENDARO_ALSARAPROBE, temporal, b});
    testsupport::ProgramSession tres({VENDARO_ALSARAPROBE, temporal, malo});
    uno.release();
    dos.release();
    tres.release();
    // Each has its work file written before any reads: two names, each its own.
    const std::string conv1 = uno.next(), conv2 = dos.next(), conv3 = tres.next();
    // rfind with position 0 tests for a prefix. "convertido " is 11 characters long, so substr(11)
    // below leaves the path of the work file.
    ASSERT_EQ(conv1.rfind("convertido ", 0), 0u) << conv1;
    ASSERT_EQ(conv2.rfind("convertido ", 0), 0u) << conv2;
    ASSERT_EQ(conv3.rfind("convertido ", 0), 0u) << conv3;
    EXPECT_NE(conv1, conv2);
    for (const std::string* c : {&conv1, &conv2, &conv3}) {
        const std::string ruta = c->substr(11);
        EXPECT_EQ(std::filesystem::path(ruta).parent_path(), std::filesystem::path(temporal));
        // Exactly read and write for the owner: one more permission for the group or for others,
        // or one less for the owner, fails the check.
        EXPECT_EQ(std::filesystem::status(ruta).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    // Tells a process to read and gathers its answers up to "fin". A refusal is kept as the last
    // entry and ends the list at once, and so does a process that gives no answer, which then
    // shows up as missing rows.
    auto filasDe = [](testsupport::ProgramSession& p) {
        std::vector<std::string> v;
        for (std::string l = p.ask("leer"); l != "fin" && l != testsupport::ProgramSession::kNoAnswer; l = p.next()) {
            v.push_back(l);
            if (l.rfind("rechazado", 0) == 0) break;
        }
        return v;
    };
    // Asked in another order than they were started, so the second process reads while the other
    // two work files are still waiting. The cost is given in cents: 3,00 is 300.
    EXPECT_EQ(filasDe(dos), (std::vector<std::string>{"fila ALS-222222|1|8410002|3|300"}));
    EXPECT_EQ(filasDe(uno),
              (std::vector<std::string>{"fila ALS-111111|1|8410001|1|100", "fila ALS-111111|2|5550001|2|200"}));
    EXPECT_EQ(filasDe(tres),
              (std::vector<std::string>{"rechazado Línea 3 del fichero : la cantidad \"1.5\" no es un número (el decimal se "
                                        "escribe con coma)"}));
    EXPECT_EQ(uno.finish(), 0);
    EXPECT_EQ(dos.finish(), 0);
    // A refused file is an ordinary outcome for the process too, which ends with 0 like the
    // others.
    EXPECT_EQ(tres.finish(), 0);
    // No work file is left behind, the refused one's neither.
    EXPECT_TRUE(std::filesystem::is_empty(temporal));
}
