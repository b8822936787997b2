// The wholesaler review driven as a person does: a review left behind is offered for
// recovery (or deleted), the marks and the legend's counts, the grid's edits (margin,
// reference search, no line added or deleted), the margin panel, a reading that fails,
// the warnings of incomplete input and the order of the delivery list.
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <fstream>

#include "datamodel/fbusca1.h"
#include "datamodel/frmview1.h"
#include "platform/qt/calculadora.h"
#include "platform/qt/dbgrid.h"
#include "purchasing/registro.h"
#include "tests/purchasing/ayalafixture.h"

using purchasing::forms::Tf_ayala;
using purchasingtest::LineaLeida;
using purchasingtest::shown;

namespace {

// A known article whose price stays, a new article, a line without a reference, and a
// known article whose cost and price change; two deliveries.
std::vector<LineaLeida> tresAlbaranes()
{
    return {{.albaran = "B-7",
             .referencia = "8410001",
             .descripcio = "ACEITE OLIVA",
             .costoi = 10,
             .costo = 8.26,
             .costooi = 10,
             .costo_o = 8.26,
             .pvp_o = 12.10,
             .pvp_n = 12.10},
            {.albaran = "a-12", .referencia = "5550001", .descripcio = "NUEVO", .costoi = 2, .costo = 1.65, .nueva = true},
            {.albaran = "a-12", .referencia = "", .descripcio = "SIN REFERENCIA", .costoi = 3, .costo = 2.48, .nueva = true},
            {.albaran = "B-7",
             .referencia = "8410002",
             .descripcio = "ARROZ LARGO",
             .costoi = 1.21,
             .costo = 1.1,
             .costooi = 1.1,
             .costo_o = 1.0,
             .pvp_o = 2.2,
             .pvp_n = 2.5,
             .iva = 2}};
}

}  // namespace

class wholesale : public purchasingtest::AyalaTest {};

TEST_F(wholesale, theFormIsTheUtilitiesThirdButton)
{
    purchasing::RegisterForms();
    EXPECT_NE(shell::FormFor(8, 3), nullptr);
}

TEST_F(wholesale, aReadingMarksAndCountsItsLines)
{
    lector(tresAlbaranes());
    Tf_ayala f;
    showActive(f);
    EXPECT_EQ(f.windowTitle(), " Modulo de Importación de Datos ");
    EXPECT_EQ(f.objectName(), "f_ayala");
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_FALSE(f.pn_datos->isVisible());
    EXPECT_FALSE(f.btn_recupera->isVisible());
    leer(f);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    EXPECT_EQ(f.windowTitle(), " Importando datos de Ayala (Utrera - Sevilla)");
    EXPECT_TRUE(f.pn_datos->isVisible());
    EXPECT_TRUE(f.DBGrid1->isEnabled());
    EXPECT_TRUE(f.btn_importar->isVisible());
    EXPECT_FALSE(f.Btn_Aceptar->isVisible());
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 2 albaran/es");
    EXPECT_EQ(albaranes(f), QStringList({"a-12", "B-7"}));
    // Total, new (the new article and the blank reference), without reference, cost, price.
    EXPECT_EQ(leyenda(f), (std::vector<QString>{"4", "2", "1", "3", "1"}));
    EXPECT_EQ(revision(),
              (std::vector<std::string>{"8410001|12.100|----", "5550001|0.000|X-X-", "|0.000|XXX-", "8410002|2.500|--XX"}));
}

TEST_F(wholesale, aReviewLeftBehindIsRecoveredOrDeleted)
{
    lector(tresAlbaranes());
    std::vector<QString> cuentas;
    QStringList lista;
    {
        Tf_ayala f;
        showActive(f);
        leer(f);
        cuentas = leyenda(f);
        lista = albaranes(f);
        QTest::mouseClick(f.btn_salir, Qt::LeftButton);
    }
    const std::vector<std::string> antes = revision();
    ASSERT_EQ(antes.size(), 4u);
    std::ofstream(file("ayala.@s@")) << "s";
    ASSERT_TRUE(std::filesystem::exists(file("ayala.mdx")));

    // "Sí": only recovery is offered, and it waits for a wholesaler.
    {
        Tf_ayala f;
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, "¿Existe una Importación PENDIENTE?. La Recuperamos?");
        EXPECT_EQ(boxes.seen[0].title, "VENDARO_LOCAL ");
        showActive(f);
        EXPECT_FALSE(f.GroupBox1->isVisible());
        EXPECT_TRUE(f.btn_recupera->isVisible());
        EXPECT_FALSE(f.Btn_Aceptar->isVisible());
        QTest::mouseClick(f.btn_recupera, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 2u);
        EXPECT_EQ(boxes.seen[1].text, shown("Información Incompleta : \rDebe selecionar el Mayorista."));
        EXPECT_FALSE(f.pn_datos->isVisible());
        f.ComboBox1->setCurrentIndex(0);
        QTest::mouseClick(f.btn_recupera, Qt::LeftButton);
        EXPECT_EQ(boxes.seen.size(), 2u);
        EXPECT_TRUE(f.pn_datos->isVisible());
        EXPECT_FALSE(f.btn_recupera->isVisible());
        EXPECT_TRUE(f.btn_importar->isVisible());
        EXPECT_TRUE(f.DBGrid1->isEnabled());
        EXPECT_EQ(leyenda(f), cuentas);
        EXPECT_EQ(albaranes(f), lista);
        EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 2 albaran/es");
        EXPECT_TRUE(f.FechaFichero.isEmpty());
        EXPECT_EQ(f.F_Des_det.RecNo(), 1);
        purchasingtest::Captura(f, QStringLiteral("ayala_recuperada"));
        f.close();
    }
    EXPECT_EQ(revision(), antes);

    // "No": the three files go before anything else.
    boxes.answers = {Qt::Key_Escape};
    Tf_ayala f;
    EXPECT_EQ(boxes.seen.size(), 3u);
    for (const char* nombre : {"ayala.dbf", "ayala.mdx", "ayala.@s@"})
        EXPECT_FALSE(std::filesystem::exists(file(nombre))) << nombre;
    showActive(f);
    EXPECT_TRUE(f.GroupBox1->isVisible());
    EXPECT_FALSE(f.btn_recupera->isVisible());
    EXPECT_TRUE(f.Btn_Aceptar->isVisible());
}

TEST_F(wholesale, gridEditsPostTheirLineAndItsMarks)
{
    lector(tresAlbaranes());
    Tf_ayala f;
    showActive(f);
    leer(f);
    // A margin of 30 on a cost with tax of 10,00: the new price 13,00 differs from 12,10.
    celda(f, 1, 5);
    EXPECT_TRUE(f.RejillaActiva);
    teclear(f, QStringLiteral("30"));
    EXPECT_TRUE(f.editor->isVisible());
    pulsar(f, Qt::Key_Return);
    EXPECT_FALSE(f.editor->isVisible());
    EXPECT_EQ(revision()[0], "8410001|13.000|---X");
    EXPECT_EQ(table("ayala.dbf")[0].at("BENEFICIO"), "30");
    EXPECT_EQ(leyenda(f)[4], "2");
    EXPECT_EQ(f.F_Des_det.RecNo(), 1);

    // A typed new price, "." becoming ","; Esc gives up a line being typed.
    celda(f, 4, 6);
    teclear(f, QStringLiteral("2.75"));
    EXPECT_EQ(f.editor->text(), "2,75");
    pulsar(f, Qt::Key_Return);
    EXPECT_EQ(revision()[3], "8410002|2.750|--XX");
    celda(f, 4, 6);
    teclear(f, QStringLiteral("9"));
    pulsar(f, Qt::Key_Escape);
    EXPECT_FALSE(f.editor->isVisible());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(revision()[3], "8410002|2.750|--XX");

    // F10 in the reference column of the line without one: the chosen reference is posted
    // and the count of lines without a reference drops.
    celda(f, 3, 0);
    ASSERT_EQ(leyenda(f)[2], "1");
    purchasingtest::whenShown<datamodel::forms::TfrmVisor1>([](datamodel::forms::TfrmVisor1& b) {
        QTest::keyClicks(b.ed_buscar, QStringLiteral("8410002"));
        QTest::keyClick(b.ed_buscar, Qt::Key_Return);
    });
    pulsar(f, Qt::Key_F10);
    EXPECT_EQ(f.FBusca_art->Titulo, "Busqueda en el Fichero de Articulos");
    EXPECT_EQ(f.FBusca_art->LongCol, QStringList({"100", "517", "75"}));
    EXPECT_EQ(revision()[2], "8410002|0.000|--X-");
    EXPECT_EQ(leyenda(f)[2], "0");
    EXPECT_EQ(leyenda(f)[1], "1");

    // "W" is not typed into a reference; no line is added or deleted by any key.
    celda(f, 2, 0);
    teclear(f, QStringLiteral("w"));
    EXPECT_FALSE(f.editor->isVisible());
    for (int i = 0; i < 6; ++i) pulsar(f, Qt::Key_Down);
    pulsar(f, Qt::Key_Insert);
    pulsar(f, Qt::Key_Delete, Qt::ControlModifier);
    pulsar(f, Qt::Key_Down);
    EXPECT_EQ(revision().size(), 4u);
    EXPECT_EQ(f.F_Des_det.RecordCount(), 4);
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(" / ").toStdString();
    purchasingtest::Captura(f, QStringLiteral("ayala_revision"));
}

TEST_F(wholesale, theMarginPanelShowsTheEarlierMarginForItsTime)
{
    lector(tresAlbaranes());
    struct Visto {
        int ms;
        bool visible;
        QString margen, proveedor1, proveedor2, costo1i, compra;
    };
    std::vector<Visto> vistos;
    Tf_ayala* form = nullptr;
    Tf_ayala::EsperaMargen() = [&](int ms) {
        if (vistos.empty()) purchasingtest::Captura(*form, QStringLiteral("ayala_margen"));
        vistos.push_back({ms, form->pn_margen->isVisible(), form->Label9->text(), form->lb_pr1->text(), form->lb_pr2->text(),
                          form->lb_costo1i->text(), form->lb_ult_compra->text()});
    };
    Tf_ayala f;
    form = &f;
    showActive(f);
    leer(f);
    celda(f, 1, 5);
    pulsar(f, Qt::Key_F10);
    celda(f, 2, 5);
    pulsar(f, Qt::Key_F10);
    ASSERT_EQ(vistos.size(), 2u);
    // 12,10 on a cost with tax of 10,00: 21 %, with the article's suppliers, for 3 s.
    EXPECT_EQ(vistos[0].ms, 3000);
    EXPECT_TRUE(vistos[0].visible);
    EXPECT_EQ(vistos[0].margen, "21 %");
    EXPECT_EQ(vistos[0].proveedor1, "DISTRIBUCIONES NORTE");
    EXPECT_EQ(vistos[0].proveedor2, "MAYORISTA SUR");
    EXPECT_EQ(vistos[0].costo1i, "10,00");
    EXPECT_EQ(vistos[0].compra, "01/02/2024");
    // A new article: "00 %" for 2 s.
    EXPECT_EQ(vistos[1].ms, 2000);
    EXPECT_EQ(vistos[1].margen, "00 %");
    EXPECT_TRUE(vistos[1].proveedor1.isEmpty());
    EXPECT_FALSE(f.pn_margen->isVisible());
    EXPECT_EQ(purchasing::MargenAnterior(12.10, 0), "00 %");
}

TEST_F(wholesale, aReadingThatFailsDoesNotOfferTheBooking)
{
    lector(tresAlbaranes(), 2);
    Tf_ayala f;
    showActive(f);
    leer(f);
    ASSERT_FALSE(boxes.seen.empty());
    EXPECT_EQ(boxes.seen.back().text, shown("Error de Apertura : \rSe ha producido un error al abrir las tablas."));
    EXPECT_FALSE(f.btn_importar->isVisible());
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    // The lines read before the error stay for a later look.
    EXPECT_EQ(revision().size(), 2u);
}

TEST_F(wholesale, readingAsksForAWholesalerAndAFile)
{
    lector({});
    struct Caso {
        int mayorista;
        QString fichero;
        const char* aviso;
    };
    // "&Aceptar" is there at first, and then while a file is named.
    const Caso casos[] = {
        {-1, QStringLiteral("/media/disco/ayala.txt"), "Información Incompleta : \rDebe selecionar el Mayorista."},
        {0, QString(), "Información Incompleta : \rNo ha indicado el Fichero Origen."},
    };
    for (const Caso& c : casos) {
        boxes.seen.clear();
        Tf_ayala f;
        showActive(f);
        f.ComboBox1->setCurrentIndex(c.mayorista);
        if (!c.fichero.isNull()) f.Edit1->setText(c.fichero);
        ASSERT_TRUE(f.Btn_Aceptar->isVisible());
        QTest::mouseClick(f.Btn_Aceptar, Qt::LeftButton);
        ASSERT_EQ(boxes.seen.size(), 1u);
        EXPECT_EQ(boxes.seen[0].text, shown(c.aviso));
        EXPECT_FALSE(f.pn_datos->isVisible());
        EXPECT_FALSE(f.btn_importar->isVisible());
        f.Edit1->setText(QStringLiteral("  "));
        EXPECT_FALSE(f.Btn_Aceptar->isVisible());
    }
    // A reader that leaves no line gives an empty review (the real readers refuse such a file
    // first, and the booking refuses an empty review).
    boxes.seen.clear();
    Tf_ayala f;
    showActive(f);
    leer(f);
    EXPECT_TRUE(boxes.seen.empty());
    EXPECT_EQ(f.lb_albaranes->text(), "Este pedido contiene 0 albaran/es");
    EXPECT_EQ(leyenda(f)[0], "0");
}

TEST_F(wholesale, theReaderFollowsTheWholesalerAndTheFileName)
{
    struct Caso {
        int mayorista;
        const char* fichero;
        const char* lector;
    };
    const Caso casos[] = {
        {0, "a.txt", "LeerAyala"},    {1, "a", "LeerCashBarea"},       {2, "/m/pedido.TXT", "LeerGDA"},
        {2, "pedido.asc", "LeerGDA"}, {2, "pedido.Csv", "LeerCsvGDA"}, {2, "pedido.dat", ""},
        {3, "x", "LeerCovaldroper"},  {4, "x", "LeerFicheroPropio"},   {5, "x", "LeerVidal"},
        {6, "x", "LeerAlsara"},       {7, "x", "LeerCaroRuiz"},        {8, "x", "LeerRamirezSantos"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Tf_ayala::NombreLector(c.mayorista, QString::fromLatin1(c.fichero)), c.lector) << c.fichero;
}

TEST_F(wholesale, theDeliveryListSortsTheSameOnEveryMachine)
{
    purchasing::ListaAlbaranes l;
    for (const char* a : {" b-2 ", "A-10", "a-1", "A-1", "B-1", "", "a-10 "}) l.Anadir(a);
    EXPECT_EQ(l.Textos(), (std::vector<std::string>{"a-1", "A-10", "B-1", "b-2"}));
}

TEST_F(wholesale, marginAndCentRounding)
{
    struct Caso {
        double costo, margen, precio;
    };
    const Caso casos[] = {{10.0, 30, 13.0}, {1.0, 33, 1.33}, {2.345, 0, 2.35}, {0.0, 50, 0.0}, {9.99, 10, 10.99}};
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(purchasing::PrecioConMargen(c.costo, c.margen), c.precio) << c.costo;
    // A credit line's negative cost goes down by its half cent as a positive one goes up, and
    // a cost a hair under its cent stays under it.
    const std::pair<double, double> centimos[] = {{-1.234, -1.23}, {-2.345, -2.35},  {-0.005, -0.01},
                                                  {2.345, 2.35},   {-1.2349, -1.23}, {896.585, 896.59}};
    for (const auto& [valor, esperado] : centimos) EXPECT_DOUBLE_EQ(purchasing::RedondeoCentimo(valor), esperado) << valor;
}

TEST_F(wholesale, aReferenceAddedMeanwhileCountsAtTheNextCount)
{
    lector(tresAlbaranes());
    Tf_ayala f;
    showActive(f);
    leer(f);
    ASSERT_EQ(leyenda(f)[1], "2");
    // Another view of the references table gets the new article's reference.
    engine::TDvDbf& otra = dm->TEMP_REFERENCIA;
    otra.Open();
    otra.Append();
    otra.FieldByName("CODIGO").SetAsString("2");
    otra.FieldByName("REFERENCIA").SetAsString("5550001");
    otra.Post();
    otra.Close();
    celda(f, 1, 0);
    celda(f, 1, 1);  // leaving a column recounts
    EXPECT_EQ(leyenda(f)[1], "1");
}

TEST_F(wholesale, theCalculatorPricesALineToTheCent)
{
    lector(tresAlbaranes());
    Tf_ayala f;
    showActive(f);
    leer(f);
    struct Caso {
        const char* teclas;
        Qt::Key fin;
        const char* linea;
    };
    // 10/3 kept to the cent; a result of 0 and Esc leave the price as it was.
    const Caso casos[] = {{"10/3", Qt::Key_Return, "8410002|3.330|--XX"},
                          {"0", Qt::Key_Return, "8410002|3.330|--XX"},
                          {"7", Qt::Key_Escape, "8410002|3.330|--XX"},
                          {"2.2", Qt::Key_Return, "8410002|2.200|--X-"}};
    for (const Caso& c : casos) {
        celda(f, 4, 6);
        purchasingtest::whenShown<platform::qt::TCalculadora>([&c](platform::qt::TCalculadora& calc) {
            QTest::keyClicks(&calc, QString::fromLatin1(c.teclas));
            QTest::keyClick(&calc, c.fin);
        });
        pulsar(f, Qt::Key_F10);
        EXPECT_EQ(revision()[3], c.linea) << c.teclas;
    }
    // Back at its current price, the line no longer counts as a price change.
    EXPECT_EQ(leyenda(f)[4], "0");
}

TEST_F(wholesale, f10LooksForTheFileToRead)
{
    const std::string fichero = dir.path() + "/pedido.txt";
    std::ofstream(fichero) << "1";
    Tf_ayala f;
    showActive(f);
    QString titulo;
    purchasingtest::whenShown<QFileDialog>([&](QFileDialog& d) {
        titulo = d.windowTitle();
        d.selectFile(QString::fromStdString(fichero));
        QTest::keyClick(&d, Qt::Key_Return);
    });
    pulsar(f, Qt::Key_F10);
    EXPECT_EQ(titulo, "Localización del Fichero a Importar");
    EXPECT_EQ(f.Edit1->text().toStdString(), fichero);
    EXPECT_TRUE(f.Btn_Aceptar->isVisible());
}

TEST_F(wholesale, leavingAfterABookingDeletesTheWorkFiles)
{
    lector(tresAlbaranes());
    Tf_ayala f;
    showActive(f);
    QTest::mouseClick(f.btn_importar, Qt::LeftButton);  // not offered before a reading
    leer(f);
    ASSERT_TRUE(boxes.seen.empty());
    // Without the booking the user is told it is not there yet.
    QTest::mouseClick(f.btn_importar, Qt::LeftButton);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, QString::fromStdString(shell::NoDisponibleText("Importación de los datos")));
    int reservas = 0;
    Tf_ayala::RegistrarTrasvase([&](Tf_ayala& form) {
        ++reservas;
        form.btn_importar->hide();
        form.TrasvaseCompletado = true;
    });
    QTest::mouseClick(f.btn_importar, Qt::LeftButton);
    EXPECT_EQ(reservas, 1);
    ASSERT_TRUE(std::filesystem::exists(file("ayala.dbf")));
    QTest::mouseClick(f.btn_salir, Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
    for (const char* nombre : {"ayala.dbf", "ayala.mdx", "ayala.@s@"})
        EXPECT_FALSE(std::filesystem::exists(file(nombre))) << nombre;
}
