// The accounting export form driven as a person at the counter would: the settings record
// created, saved or left, and held against a second desktop; the bounds by dates and by
// invoice numbers with their defaults, key filters and refusals; the export started once,
// its counters, the files of the tab "Ficheros", and a failed export said as such.
#include <QAbstractButton>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>

#include "platform/core/faults.h"
#include "platform/qt/dbedit.h"
#include "platform/qt/dbgrid.h"
#include "reports/e_contaplus.h"
#include "tests/reports/exportabytes.h"
#include "tests/reports/exportafixture.h"

namespace {

using masterstest::shown;
using reports::forms::TF_Exporta;

}  // namespace

namespace ExportForm {

void click(QWidget& form, QAbstractButton* b)
{
    QApplication::setActiveWindow(form.window());
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
}
QRadioButton* item(TF_Exporta& form, const char* grupo, int n)
{
    return form.findChild<QRadioButton*>(QStringLiteral("%1_%2").arg(QLatin1String(grupo)).arg(n));
}

}  // namespace ExportForm

namespace {

// The settings record of the example: DIGITOS 7, the fixture's folder.
std::vector<std::pair<std::string, platform::Variant>> ajustesGuardados(const std::string& carpeta,
                                                                        const std::string& digitos = "7")
{
    return {{"REFERENCIA", std::string("1")},
            {"DIGITOS", digitos},
            {"CTA_CTDO", std::string("7000000")},
            {"CTA_CDTO", std::string("7000001")},
            {"CTA_IVA1", std::string("4770021")},
            {"CTA_REQ1", std::string("4770052")},
            {"UBICACION", carpeta}};
}

}  // namespace

// No settings record: the form appends one with REFERENCIA "1" and keeps it in insertion;
// leaving with "&Salir" (on either tab) or Esc leaves the table without it; "&Grabar" posts
// what was typed and brings the tab "Exportación" to the front.
EXPORT_TEST(theSettingsRecordIsCreatedSavedOrLeft)
{
    for (const char* salida : {"Esc", "BOTON_SALIR", "btn_salir"}) {
        SCOPED_TRACE(salida);
        TF_Exporta form;
        showActive(form);
        EXPECT_EQ(form.PageControl1->currentIndex(), 0);
        EXPECT_EQ(dm->TB_CONTABLE.FieldByName("REFERENCIA").AsString(), "1");
        EXPECT_TRUE(platform::isEditState(dm->TB_CONTABLE.State()));
        if (std::string(salida) == "Esc") key(form, Qt::Key_Escape);
        else ExportForm::click(form, form.findChild<QPushButton*>(QLatin1String(salida)));
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(table("datos_sp.dbf").empty());
    }
    {
        TF_Exporta form;
        showActive(form);
        form.PageControl1->setCurrentIndex(1);
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lb_iva1"))->text(), QStringLiteral("21 %"));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lb_iva3"))->text(), QStringLiteral("4 %"));
        typeIn(form, form.findChild<QWidget*>(QStringLiteral("CTA_CTDO")), QStringLiteral("7000000"));
        EXPECT_EQ(form.DIGITOS->value(), 7);  // a new record starts at 7
        typeIn(form, form.DIGITOS, QStringLiteral("x10"));
        typeIn(form, form.UBICACION, QString::fromStdString(carpeta));
        captura(form, QStringLiteral("exporta_configuracion"));
        ExportForm::click(form, form.btn_grabar);
        EXPECT_EQ(form.PageControl1->currentIndex(), 0);
        const auto r = table("datos_sp.dbf");
        ASSERT_EQ(r.size(), 1u);
        EXPECT_EQ(r[0].at("REFERENCIA"), "1");
        EXPECT_EQ(r[0].at("DIGITOS"), "10");  // digits only
        EXPECT_EQ(r[0].at("CTA_CTDO"), "7000000");
        EXPECT_EQ(r[0].at("UBICACION"), carpeta);
        key(form, Qt::Key_Escape);
    }
    // Opened again, the record is edited, not added twice, its length shown; Esc drops what
    // was typed.
    TF_Exporta form;
    showActive(form);
    EXPECT_EQ(form.DIGITOS->value(), 10);
    form.PageControl1->setCurrentIndex(1);
    typeIn(form, form.findChild<QWidget*>(QStringLiteral("CTA_CTDO")), QStringLiteral("7999999"));
    key(form, Qt::Key_Escape);
    ASSERT_EQ(table("datos_sp.dbf").size(), 1u);
    EXPECT_EQ(table("datos_sp.dbf")[0].at("CTA_CTDO"), "7000000");
}

// While the form is open its record is this desktop's: a second desktop is refused it, and
// gets it once the form closes. A form opened while another desktop holds it says so and
// closes without touching the record.
EXPORT_TEST(aSecondDesktopSeesTheSettingsLocked)
{
    escribir(dm->TB_CONTABLE, {ajustesGuardados(carpeta)});
    const auto antes = dir.read("Datos/datos_sp.dbf");
    testsupport::ProgramSession other({VENDARO_MASTERPROBE, menu->DirDatos, std::to_string(menu->AnoTrabajo)});
    ASSERT_EQ(other.next(), "ready");
    {
        TF_Exporta form;
        showActive(form);
        EXPECT_EQ(other.ask("lock TB_CONTABLE 1"), "refused");
        ExportForm::click(form, form.btn_grabar);  // posted, and held again
        EXPECT_EQ(other.ask("lock TB_CONTABLE 1"), "refused");
        key(form, Qt::Key_Escape);
    }
    EXPECT_EQ(other.ask("lock TB_CONTABLE 1"), "locked");
    dm->lockWait.boundMs = 200;
    {
        TF_Exporta form;
        form.show();
        QTest::qWait(0);
        EXPECT_TRUE(form.Bloqueado());
        EXPECT_EQ(boxes.texts(), QStringList({shown(TF_Exporta::RegistroBloqueadoText().toUtf8().constData())}));
        QCoreApplication::processEvents();
        EXPECT_FALSE(form.isVisible());
    }
    EXPECT_EQ(other.ask("unlock"), "unlocked");
    EXPECT_EQ(dir.read("Datos/datos_sp.dbf"), antes);
}

// All four bounds empty by dates: 01/01 .. 31/12 of the clock's year in every box, the
// invoices of that year of both tables exported (an invoice of another year is not), the
// counters beside their captions, "&Comenzar" gone and the files in the tab "Ficheros".
EXPORT_TEST(anExportByDatesWithEmptyBoundsTakesTheClocksYear)
{
    escribir(dm->TB_CONTABLE, {ajustesGuardados(carpeta)});
    escribir(dm->TB_CLIENTES,
             {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}, {{"CODIGO", 2}, {"NOMBRE", std::string("DOS")}}});
    facturas(dm->TB_FAC_CDTO, {{1234, 1, 0, {{1, 100, 21, 0}}},
                               {1201, 2, 2, {{2, 50, 5, 0}, {3, 10, 0.4, 0}}},
                               {1300, 1, 3, {}},
                               {1400, 1, -400, {{1, 1, 0.21, 0}}}});  // the year before
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0.52}}}, {58, 2, 4, {{1, 1, 0.21, 0}}}});
    TF_Exporta form;
    showActive(form);
    captura(form, QStringLiteral("exporta_exportacion"));
    ExportForm::click(form, form.btn_comenzar);
    const QString ano = QString::number(QDate::currentDate().year());
    EXPECT_EQ(form.EDIT1->text(), "01/01/" + ano);
    EXPECT_EQ(form.Edit2A->text(), "31/12/" + ano);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(form.btn_comenzar->isVisible());
    EXPECT_TRUE(form.pn_op->isVisible());
    EXPECT_TRUE(form.Label18->isVisible());
    EXPECT_EQ(form.lb_asientos->text(), QStringLiteral("5"));
    EXPECT_EQ(form.lb_apuntes->text(), QStringLiteral("16"));
    EXPECT_EQ(form.Lb_cuentas->text(), QStringLiteral("2"));
    captura(form, QStringLiteral("exporta_terminada"));
    QStringList asientos = dbfread(en("xdiario.dbf"), {"ASIEN", "DOCUMENTO"});
    asientos.removeDuplicates();
    EXPECT_EQ(asientos, QStringList({"1|F. 1201/ F", "2|F. 1234/ F", "3|F. 1300/ F", "4|F. 57/ FS", "5|F. 58/ FS"}));
    form.PageControl1->setCurrentIndex(2);
    QCoreApplication::processEvents();
    captura(form, QStringLiteral("exporta_ficheros"));
    EXPECT_EQ(form.GridCuentas->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("4300001"));
    form.findChild<QTabWidget*>(QStringLiteral("PageControl2"))->setCurrentIndex(1);
    QCoreApplication::processEvents();
    captura(form, QStringLiteral("exporta_ficheros_asientos"));
    EXPECT_EQ(form.GridAsientos->model()->index(0, 2).data().toString().trimmed(), QStringLiteral("4300002"));
    // The journal's figures in the shop's format, pesetas too, with their two decimals; the
    // logical fields of both files in Spanish.
    const QRegularExpression cifra(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    const QStringList importes = {"PTADEBE", "PTAHABER", "BASEIMPO", "EURODEBE", "EUROHABER", "BASEEURO"};
    int vistas = 0;
    for (platform::qt::TDBGrid* g : {form.GridAsientos, form.GridCuentas}) {
        QAbstractItemModel* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString campo = QString::fromStdString(g->Columns().at(static_cast<std::size_t>(c)).fieldName);
            for (int r = 0; r < m->rowCount(); ++r) {
                const QString celda = m->index(r, c).data().toString().trimmed();
                if (importes.contains(campo) && !celda.isEmpty()) {
                    EXPECT_TRUE(cifra.match(celda).hasMatch()) << campo.toStdString() << " " << celda.toStdString();
                    ++vistas;
                }
                if (campo == QLatin1String("NOCONV") || campo == QLatin1String("DIVISA"))
                    EXPECT_EQ(celda, QStringLiteral("No"));
            }
        }
    }
    EXPECT_GT(vistas, 0);
    // Once per opening.
    form.Comenzar();
    EXPECT_EQ(form.lb_asientos->text(), QStringLiteral("5"));
    key(form, Qt::Key_Escape);
    EXPECT_FALSE(dm->TB_FAC_CDTO.Active());
}

// The export takes the settings on screen, saved with "&Grabar" or not: "&Grabar" then
// "&Comenzar", "&Comenzar" without saving, and a change typed after "&Grabar" each export
// with the accounts and digits shown, say nothing but "OPERACIÓN FINALIZADA" and store
// only what was saved.
EXPORT_TEST(theExportTakesTheSettingsOnScreenSavedOrNot)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 25}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 25, 1, {{1, 10, 2.1, 0.52}}}});
    struct Caso {
        const char* que;
        bool grabar;
        QString ventasDespues;  // CTA_CTDO typed after "&Grabar" ("" none)
        int digitosDespues;     // the digits typed after "&Grabar" (0 none)
        QStringList lineas;     // SUBCTA|CONTRA of each journal line
        QString guardada;       // CTA_CTDO stored once the form is closed ("" no record)
    };
    const QStringList conGrabadas = {"43000025|7050000", "7050000|43000025", "4770021|43000025", "4770052|43000025"};
    const std::vector<Caso> casos = {
        {"Grabar, Comenzar", true, "", 0, conGrabadas, "7050000"},
        {"Comenzar unsaved", false, "", 0, conGrabadas, ""},
        {"Grabar, change, Comenzar",
         true,
         "7059999",
         9,
         {"430000025|7059999", "7059999|430000025", "4770021|430000025", "4770052|430000025"},
         "7050000"},
        {"Grabar, digits only, Comenzar",
         true,
         "",
         9,
         {"430000025|7050000", "7050000|430000025", "4770021|430000025", "4770052|430000025"},
         "7050000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        boxes.seen.clear();
        dm->TB_CONTABLE.Close();
        std::filesystem::remove(file("datos_sp.dbf"));
        std::filesystem::remove(file("datos_sp.mdx"));
        TF_Exporta form;
        showActive(form);
        configurar(form,
                   {{"CTA_CTDO", "7050000"},
                    {"CTA_IVA1", "4770021"},
                    {"CTA_REQ1", "4770052"},
                    {"UBICACION", QString::fromStdString(carpeta)}},
                   8);
        if (c.grabar) ExportForm::click(form, form.btn_grabar);
        if (!c.ventasDespues.isEmpty()) configurar(form, {{"CTA_CTDO", c.ventasDespues}});
        if (c.digitosDespues) configurar(form, {}, c.digitosDespues);
        form.PageControl1->setCurrentIndex(0);
        ExportForm::click(form, form.btn_comenzar);
        EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(errors.empty()) << errors.front();
        EXPECT_TRUE(form.Label18->isVisible());
        EXPECT_FALSE(form.btn_comenzar->isVisible());
        EXPECT_EQ(form.lb_apuntes->text(), QStringLiteral("4"));
        EXPECT_EQ(dbfread(en("xdiario.dbf"), {"SUBCTA", "CONTRA"}), c.lineas);
        key(form, Qt::Key_Escape);
        const auto r = table("datos_sp.dbf");
        EXPECT_EQ(r.empty() ? QString() : QString::fromStdString(r[0].at("CTA_CTDO")), c.guardada);
    }
}

// A small shop's year through the form, the settings typed and saved first: two
// delivery-note invoices (one with two tax slots and a surcharge) and three ticket
// invoices (a tax at 4 %, a credit note, one without tax) of three clients give the
// journal computed here by hand, entry by entry, and the sub-account file lists the
// three clients, byte for byte (the headers' date aside).
EXPORT_TEST(aSmallShopsThreeFilesEqualTheHandComputedJournal)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 7},
                                {"NOMBRE", platform::utf8ToAnsi("FERRETERÍA LÓPEZ, S.L.")},
                                {"NIF", std::string("B87654321")},
                                {"DOMICILIO", platform::utf8ToAnsi("AVDA. DIAGONAL, 640 - 3º 2ª")},
                                {"LOCALIDAD", std::string("BARCELONA")},
                                {"PROVINCIA", std::string("BARCELONA")},
                                {"CODPOSTAL", 8001}},
                               {{"CODIGO", 1},
                                {"NOMBRE", std::string("BAR PEPE")},
                                {"NIF", std::string("12345678Z")},
                                {"DOMICILIO", std::string("C/ SOL, 3")},
                                {"LOCALIDAD", std::string("SEVILLA")},
                                {"PROVINCIA", std::string("SEVILLA")},
                                {"CODPOSTAL", 41001}},
                               {{"CODIGO", 0}, {"NOMBRE", std::string("CLIENTE CONTADO")}}});
    facturas(dm->TB_FAC_CDTO, {{3, 7, 0, {{1, 200.00, 42.00, 10.40}, {2, 50.00, 5.00, 0}}},  // 307,40
                               {2, 1, -3, {{1, 123.45, 25.92, 0}}}});                        // 149,37
    facturas(dm->TB_FAC_CTDO, {{10, 0, -1, {{3, 19.23, 0.77, 0}}},                           // 20,00
                               {11, 1, 1, {{1, -10.00, -2.10, 0}}},                          // -12,10
                               {12, 7, 1, {{4, 5.00, 0, 0}}}});                              // 5,00
    TF_Exporta form;
    showActive(form);
    configurar(form,
               {{"CTA_CTDO", "7000000"},
                {"CTA_CDTO", "7000001"},
                {"CTA_IVA1", "4770021"},
                {"CTA_IVA2", "4770010"},
                {"CTA_IVA3", "4770004"},
                {"CTA_REQ1", "4770052"},
                {"UBICACION", QString::fromStdString(carpeta)}},
               8);
    ExportForm::click(form, form.btn_grabar);
    ExportForm::click(form, form.btn_comenzar);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form.Lb_cuentas->text(), QStringLiteral("3"));
    EXPECT_EQ(form.lb_asientos->text(), QStringLiteral("5"));
    EXPECT_EQ(form.lb_apuntes->text(), QStringLiteral("16"));

    using namespace reportstest::bytes;
    const std::string ano = std::to_string(menu->AnoTrabajo);
    auto asiento = [](long n, const std::string& fecha, const char* serie, int factura, const std::vector<Apunte>& apuntes) {
        const std::string numero = std::to_string(factura) + "/ " + serie;
        std::string b;
        for (const Apunte& a : apuntes) b += linea(n, fecha, "N/Fact. N\xA7 " + numero, ("F. " + numero).substr(0, 10), a);
        return b;
    };
    // Pesetas: euros x 166.386 to the nearest peseta, halves to even (250,00 is 41596,5).
    const std::string diario = cabeceraDbf(kDiario, 16) +
                               asiento(1, ano + "0311", "FA", 2,
                                       {{"43000001", "7000001", 24853, 0, 0, 0, 0, 149.37, 0, 0},
                                        {"7000001", "43000001", 0, 20540, 0, 0, 0, 0, 123.45, 0},
                                        {"4770021", "43000001", 0, 4313, 2, 20540, 21, 0, 25.92, 123.45}}) +
                               asiento(2, ano + "0314", "FA", 3,
                                       {{"43000007", "7000001", 51147, 0, 0, 0, 0, 307.40, 0, 0},
                                        {"7000001", "43000007", 0, 41596, 0, 0, 0, 0, 250.00, 0},
                                        {"4770021", "43000007", 0, 6988, 3, 33277, 21, 0, 42.00, 200.00},
                                        {"4770052", "43000007", 0, 1730, 3, 0, 0, 0, 10.40, 0},
                                        {"4770010", "43000007", 0, 832, 3, 8319, 10, 0, 5.00, 50.00}}) +
                               asiento(3, ano + "0313", "FS", 10,
                                       {{"43000000", "7000000", 3328, 0, 0, 0, 0, 20.00, 0, 0},
                                        {"7000000", "43000000", 0, 3200, 0, 0, 0, 0, 19.23, 0},
                                        {"4770004", "43000000", 0, 128, 10, 3200, 4, 0, 0.77, 19.23}}) +
                               asiento(4, ano + "0315", "FS", 11,
                                       {{"43000001", "7000000", -2013, 0, 0, 0, 0, -12.10, 0, 0},
                                        {"7000000", "43000001", 0, -1664, 0, 0, 0, 0, -10.00, 0},
                                        {"4770021", "43000001", 0, -349, 11, -1664, 21, 0, -2.10, -10.00}}) +
                               asiento(5, ano + "0315", "FS", 12,
                                       {{"43000007", "7000000", 832, 0, 0, 0, 0, 5.00, 0, 0},
                                        {"7000000", "43000007", 0, 832, 0, 0, 0, 0, 5.00, 0}}) +
                               "\x1A";
    EXPECT_EQ(sinFecha(bytes(en("xdiario.dbf"))), diario);
    const std::string subcuentas = cabeceraDbf(kSubcuentas, 3) + fila({"43000000", "CLIENTE CONTADO", "", "", "", "", "0"}) +
                                   fila({"43000001", "BAR PEPE", "12345678Z", "C/ SOL, 3", "SEVILLA", "SEVILLA", "41001"}) +
                                   fila({"43000007",
                                         "FERRETER\xD6"
                                         "A L\xE0PEZ, S.L.",
                                         "B87654321", "AVDA. DIAGONAL, 640 - 3\xA7 2\xA6", "BARCELONA", "BARCELONA",
                                         "8001"}) +
                                   "\x1A";
    EXPECT_EQ(sinFecha(bytes(en("xsubcta.dbf"))), subcuentas);
    EXPECT_EQ(sinFecha(bytes(en("xdatasi.dbf"))), cabeceraDbf(kComentarios, 0) + "\x1A");
    EXPECT_TRUE(otros().empty());
    key(form, Qt::Key_Escape);
}

// An export over a year without invoices (the bounds left empty take the computer's year,
// the invoices are of the year before) says so, never "OPERACIÓN FINALIZADA", and leaves
// the previous export's three files as they were; "&Comenzar" stays, and the export is
// made once bounds with invoices are typed.
EXPORT_TEST(anExportThatFindsNoInvoiceSaysSoAndWritesNothing)
{
    escribir(dm->TB_CONTABLE, {ajustesGuardados(carpeta)});
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CDTO, {{1400, 1, -400, {{1, 1, 0.21, 0}}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, -400, {{1, 10, 2.1, 0}}}});
    exportar(ajustes());  // the previous export
    const std::vector<std::string> antes = losTres();
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 2}, {"NOMBRE", std::string("DOS")}}});
    TF_Exporta form;
    showActive(form);
    ExportForm::click(form, form.btn_comenzar);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown(platform::ansiToUtf8(reports::TextoSinFacturas()).c_str()));
    EXPECT_FALSE(form.Label18->isVisible());
    EXPECT_TRUE(form.btn_comenzar->isVisible());
    EXPECT_EQ(form.lb_asientos->text(), QStringLiteral("0"));
    captura(form, QStringLiteral("exporta_sin_facturas"));
    EXPECT_EQ(losTres(), antes);
    EXPECT_TRUE(otros().empty());

    boxes.seen.clear();
    const QString anterior = QString::number(menu->AnoTrabajo - 1);
    for (QLineEdit* e : {form.EDIT1, form.Edit1A}) typeIn(form, e, "01/01/" + anterior);
    for (QLineEdit* e : {form.EDIT2, form.Edit2A}) typeIn(form, e, "31/12/" + anterior);
    ExportForm::click(form, form.btn_comenzar);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(form.Label18->isVisible());
    QStringList documentos = dbfread(en("xdiario.dbf"), {"DOCUMENTO"});
    documentos.removeDuplicates();
    EXPECT_EQ(documentos, QStringList({"F. 1400/ F", "F. 57/ FS"}));
    EXPECT_EQ(dbfread(en("xsubcta.dbf"), {"COD"}), QStringList({"4300001", "4300002"}));
    key(form, Qt::Key_Escape);
}

// By invoice numbers, with the choice of invoices: only the bounds' invoices of the chosen
// table, read in the order of the client tag.
EXPORT_TEST(byInvoiceNumbersAndChoiceOfInvoices)
{
    escribir(dm->TB_CONTABLE, {ajustesGuardados(carpeta)});
    escribir(dm->TB_CLIENTES,
             {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}, {{"CODIGO", 2}, {"NOMBRE", std::string("DOS")}}});
    facturas(dm->TB_FAC_CDTO, {{10, 3, 0, {}}, {11, 1, 0, {}}, {12, 2, 0, {}}, {20, 4, 0, {}}});
    facturas(dm->TB_FAC_CTDO, {{5, 2, 0, {}}, {6, 1, 0, {}}});
    struct Caso {
        int cuales;
        QString desde, hasta, desdeA, hastaA;
        QStringList documentos;
    };
    const std::vector<Caso> casos = {
        {0, "", "", "10", "12", {"F. 11/ FA", "F. 12/ FA", "F. 10/ FA", "F. 6/ FS", "F. 5/ FS"}},
        {1, "6", "", "", "", {"F. 6/ FS"}},
        {2, "", "", "11", "20", {"F. 11/ FA", "F. 12/ FA", "F. 20/ FA"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cuales);
        TF_Exporta form;
        showActive(form);
        ExportForm::click(form, ExportForm::item(form, "Seleccion", 1));
        EXPECT_EQ(form.lb_1->text(), QStringLiteral("Desde Factura :"));
        ExportForm::click(form, ExportForm::item(form, "seleccion1", c.cuales));
        EXPECT_EQ(form.EDIT1->isVisible(), c.cuales != 2);
        EXPECT_EQ(form.Edit1A->isVisible(), c.cuales != 1);
        const std::pair<QLineEdit*, QString> cotas[] = {
            {form.EDIT1, c.desde}, {form.EDIT2, c.hasta}, {form.Edit1A, c.desdeA}, {form.Edit2A, c.hastaA}};
        for (const auto& [e, t] : cotas)
            if (!t.isEmpty()) typeIn(form, e, t);
        ExportForm::click(form, form.btn_comenzar);
        EXPECT_TRUE(form.Label18->isVisible());
        QStringList documentos = dbfread(en("xdiario.dbf"), {"DOCUMENTO"});
        documentos.removeDuplicates();
        EXPECT_EQ(documentos, c.documentos);
        key(form, Qt::Key_Escape);
    }
}

// Reversed bounds are refused with their message, the focus on the pair's first bound,
// nothing filtered or written and "&Comenzar" still there; so is a bound that is not a
// date or a number, also in the pair the choice hides.
EXPORT_TEST(reversedOrUnreadableBoundsTouchNoFile)
{
    escribir(dm->TB_CONTABLE, {ajustesGuardados(carpeta)});
    struct Caso {
        int tipo, cuales;
        QString edit1, edit2, edit1a, edit2a;
        QString mensaje, foco;
    };
    const std::vector<Caso> casos = {
        {1, 0, "10", "5", "", "", "La Factura Inicial no puede ser mayor que la final", "EDIT1"},
        {1, 0, "", "", "9", "8", "La Factura Inicial no puede ser mayor que la final", "Edit1A"},
        {0, 0, "02/03/2024", "01/03/2024", "", "", "La fecha Inicial no puede ser mayor que la final.", "EDIT1"},
        {0, 0, "", "", "02/03/2024", "01/03/2024", "La fecha Inicial no puede ser mayor que la final.", "Edit1A"},
        // In the pair the choice hides: the focus stays where it was.
        {0, 1, "", "", "31/02/2024", "", "'31/02/2024' no es una fecha válida", "btn_comenzar"},
        {1, 0, "A", "", "", "", "'A' no es un número entero válido", "EDIT1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString() + " " + c.foco.toStdString());
        boxes.seen.clear();
        TF_Exporta form;
        showActive(form);
        if (c.tipo == 1) ExportForm::click(form, ExportForm::item(form, "Seleccion", 1));
        const std::pair<QLineEdit*, QString> cotas[] = {
            {form.EDIT1, c.edit1}, {form.EDIT2, c.edit2}, {form.Edit1A, c.edit1a}, {form.Edit2A, c.edit2a}};
        for (const auto& [e, t] : cotas)
            if (!t.isEmpty()) typeIn(form, e, t);
        ExportForm::click(form, ExportForm::item(form, "seleccion1", c.cuales));
        ExportForm::click(form, form.btn_comenzar);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.contains(c.mensaje)) << boxes.seen[0].text.toStdString();
        reactivate(form);
        EXPECT_EQ(focusName(form), c.foco);
        EXPECT_TRUE(form.btn_comenzar->isVisible());
        EXPECT_FALSE(form.pn_op->isVisible());
        EXPECT_TRUE(dm->TB_FAC_CTDO.Filter().empty());
        EXPECT_TRUE(otros().empty());
        EXPECT_EQ(losTres(), std::vector<std::string>(3));
        key(form, Qt::Key_Escape);
    }
}

// Letters typed into the "to" bounds are dropped in both kinds, "/" only for invoice
// numbers; the "from" bounds take anything, in capitals.
EXPORT_TEST(theToBoundsFilterTheirKeys)
{
    TF_Exporta form;
    showActive(form);
    typeIn(form, form.EDIT2, QStringLiteral("1a/2-b"));
    EXPECT_EQ(form.EDIT2->text(), QStringLiteral("1/2"));
    typeIn(form, form.Edit2A, QStringLiteral("x31/12"));
    EXPECT_EQ(form.Edit2A->text(), QStringLiteral("31/12"));
    typeIn(form, form.EDIT1, QStringLiteral("abc/1"));
    EXPECT_EQ(form.EDIT1->text(), QStringLiteral("ABC/1"));
    typeIn(form, form.Edit1A, QStringLiteral("abc/1"));
    ExportForm::click(form, ExportForm::item(form, "Seleccion", 1));
    EXPECT_TRUE(form.EDIT1->text().isEmpty());
    EXPECT_EQ(form.EDIT1->maxLength(), 8);
    EXPECT_EQ(form.Edit1A->text(), QStringLiteral("ABC/1"));  // kept
    typeIn(form, form.EDIT2, QStringLiteral("1a/2-b"));
    EXPECT_EQ(form.EDIT2->text(), QStringLiteral("12"));
    typeIn(form, form.Edit2A, QStringLiteral("31/12"));
    EXPECT_EQ(form.Edit2A->text(), QStringLiteral("3112"));
    key(form, Qt::Key_Escape);
}

// A failed export (DIGITOS unreadable, a missing folder, the disk refusing the writes) is
// said with its reason, never followed by "OPERACIÓN FINALIZADA", and leaves the previous
// export's files; "&Comenzar" comes back, so the export can be made once the settings are
// put right.
EXPORT_TEST(aFailedExportIsSaidAndNeverFinished)
{
    escribir(dm->TB_CLIENTES, {{{"CODIGO", 1}, {"NOMBRE", std::string("UNO")}}});
    facturas(dm->TB_FAC_CTDO, {{57, 1, 1, {{1, 10, 2.1, 0}}}});
    escribir(dm->TB_CONTABLE, {ajustesGuardados(carpeta)});
    {
        TF_Exporta form;
        showActive(form);
        ExportForm::click(form, form.btn_comenzar);
        key(form, Qt::Key_Escape);
    }
    const std::vector<std::string> antes = losTres();
    struct Caso {
        const char* que;
        std::function<void(TF_Exporta&)> cambio;
        const char* mensaje;
    };
    const std::vector<Caso> casos = {
        // A stored length the spin cannot show (a damaged record) stays as it is.
        {"digits empty", [this](TF_Exporta&) { dm->TB_CONTABLE.FieldByName("DIGITOS").SetAsString(""); }, "no es un número"},
        {"13 digits", [](TF_Exporta& f) { typeIn(f, f.DIGITOS, "13"); }, "dos clientes podrían quedar en la misma cuenta"},
        {"missing folder", [this](TF_Exporta& f) { typeIn(f, f.UBICACION, QString::fromStdString(carpeta + "/x")); },
         "No existe la carpeta"},
        {"disk refusing",
         [](TF_Exporta&) { platform::faults::arm(platform::faults::Kind::Write, 2, platform::winerr::kAccessDenied, true); },
         "No se pueden escribir los ficheros"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        boxes.seen.clear();
        TF_Exporta form;
        showActive(form);
        form.PageControl1->setCurrentIndex(1);
        c.cambio(form);
        form.PageControl1->setCurrentIndex(0);
        ExportForm::click(form, form.btn_comenzar);
        platform::faults::disarm();
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_TRUE(boxes.seen[0].text.contains(QString::fromUtf8(c.mensaje))) << boxes.seen[0].text.toStdString();
        EXPECT_FALSE(form.Label18->isVisible());
        EXPECT_TRUE(form.btn_comenzar->isVisible());
        EXPECT_EQ(losTres(), antes);
        EXPECT_TRUE(otros().empty());
        key(form, Qt::Key_Escape);
    }
}

// The main window opens the form from FACTURAS, "Enlace Contable".
EXPORT_TEST(theMainWindowOpensTheFormFromFacturas)
{
    EXPECT_EQ(abiertasDesdeElMenu(5, {{6, QStringLiteral("TF_Exporta")}}), QStringList({"F_Exporta"}));
}
