// The party listings as printed: bands, fields and masks of Tprn_clientes and
// Tprn_proveedores on three parties, the logo beside the program or not, and the printer.
#include <QImage>

#include "engine/udvfds.h"
#include "platform/qt/printers.h"
#include "platform/qt/reportformat.h"
#include "reports/prn_cli.h"
#include "reports/prn_prv.h"
#include "tests/reports/reportsfixture.h"

namespace {

using reports::forms::Tprn_clientes;
using reports::forms::Tprn_proveedores;

using reportstest::parties;

// Runs both listings through one set of checks; the table's address picks the index tag and the
// report class, so a case with any other table would be printed as suppliers.
TEST_F(parties, bothListingsPrintThePartiesWithTheirFieldsAndMasks)
{
    tresTerceros();
    struct Caso {
        engine::TDvDbf* tabla;
        QString titulo, cabecera, fecha;
        // Offsets inside the margins: the header's is compared on the page after adding the margin
        // of 10, the logo's on the report element without it.
        double cabeceraLeft, logoLeft;
    };
    // Captions are matched whole, so small differences count: the supplier header has two spaces
    // after LISTADO, and its date caption has no accent.
    const std::vector<Caso> casos = {
        {&dm->TB_CLIENTES, "Relación de Clientes", "LISTADO DE CLIENTES", "Fecha Emisión :", 105.2, 2.0},
        {&dm->TB_PROVEEDORES, "Relación de Proveedores", "LISTADO  DE PROVEEDORES", "Fecha Emision :", 98.2, 1.6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.titulo.toStdString());
        c.tabla->Open();
        // The tag gives the order checked further down: BENITO (2), CASAS (3), ALVAREZ (1.234)
        // runs by code, not by name.
        c.tabla->SetOrderToTag(c.tabla == &dm->TB_CLIENTES ? "Datos_C1" : "Datos_P1");
        std::unique_ptr<report::Report> r;
        if (c.tabla == &dm->TB_CLIENTES) r = std::make_unique<Tprn_clientes>(*c.tabla);
        else r = std::make_unique<Tprn_proveedores>(*c.tabla);
        // A fixed date keeps the header's 07/03/2026 independent of the day the test runs.
        r->printDate = QDateTime(QDate(2026, 3, 7), QTime(10, 0));
        const report::PreparedReport p = r->prepare();
        c.tabla->Close();
        EXPECT_EQ(p.title, c.titulo);
        EXPECT_TRUE(p.setup.landscape);
        EXPECT_EQ(p.setup.paper, report::Paper::Letter);
        EXPECT_DOUBLE_EQ(p.setup.leftMargin, 10);
        ASSERT_EQ(p.pageCount(), 1);
        const report::Page& page = p.pages[0];
        const QStringList texts = page.texts();
        // Header, then the three parties in code order.
        const QStringList esperados = {c.cabecera, c.fecha + "07/03/2026",
                                       "Página 1", "BENITO",
                                       "2",        "SORIA",
                                       "CASAS",    "3",
                                       "ALVAREZ",  "12345678Z",
                                       "1.234",    "MAYOR 1",
                                       "Tlf.1 :",  report::formatMask(912345678, "###.###.###"),
                                       "Fax :",    report::formatMask(912345679, "###.###.###"),
                                       "28001",    "MADRID"};
        // A text must equal a whole printed item. The phones are expected through formatMask, so
        // this shows which mask the listing applies, not what the mask yields; the code 1.234 is
        // spelled out.
        for (const QString& t : esperados)
            EXPECT_TRUE(texts.contains(t)) << t.toStdString() << " in " << texts.join('|').toStdString();
        EXPECT_LT(texts.indexOf("BENITO"), texts.indexOf("CASAS"));
        EXPECT_LT(texts.indexOf("CASAS"), texts.indexOf("ALVAREZ"));
        // Positions: the paper's margin plus the band's place.
        const report::PageItem* cabecera = itemOf(page, c.cabecera);
        ASSERT_NE(cabecera, nullptr);
        // The client header lands at 10 + 105.2 = 115.2 and the supplier one at 10 + 98.2 = 108.2.
        EXPECT_NEAR(cabecera->rect.left(), 10 + c.cabeceraLeft, 0.01);
        EXPECT_NEAR(cabecera->rect.top(), 10 + 15.9, 0.01);
        EXPECT_TRUE(cabecera->font.bold && cabecera->font.underline);
        EXPECT_EQ(cabecera->font.size, 12);
        const report::PageItem* nombre = itemOf(page, "ALVAREZ");
        const report::PageItem* codigo = itemOf(page, "1.234");
        ASSERT_TRUE(nombre && codigo);
        EXPECT_NEAR(nombre->rect.left(), 10 + 0.8, 0.01);
        EXPECT_EQ(nombre->background, QColor(0xC0, 0xC0, 0xC0));
        // The code is aligned right, so its right edge is the one compared: 10 + 256.6 = 266.6.
        EXPECT_NEAR(codigo->rect.right(), 10 + 256.6, 0.01);
        EXPECT_TRUE(codigo->flags & Qt::AlignRight);
        EXPECT_EQ(nombre->font.size, 8);
        EXPECT_FALSE(nombre->font.bold);
        // The logo is looked up in the report and not on the page, so its place is checked without
        // counting on a printed picture.
        const auto* logo = r->element<report::ImageElement>("QRImage1");
        ASSERT_NE(logo, nullptr);
        EXPECT_NEAR(logo->left, c.logoLeft, 0.01);
    }
    EXPECT_TRUE(errors.empty());
}

// Prints the client listing twice, before and after the picture is saved, so the file is the one
// difference between the two counts.
TEST_F(parties, theLogoPrintsWhenItIsBesideTheProgram)
{
    tresTerceros();
    // Builds a new listing per call, so nothing kept by the first report can hide the file saved
    // later.
    auto imagenes = [this] {
        dm->TB_CLIENTES.Open();
        Tprn_clientes r(dm->TB_CLIENTES);
        const report::PreparedReport p = r.prepare();
        dm->TB_CLIENTES.Close();
        int n = 0;
        // An image item may hold a null picture; those are left out of the count.
        for (const auto& i : p.pages.at(0).items)
            if (i.kind == report::PageItem::Image && !i.image.isNull()) ++n;
        return n;
    };
    EXPECT_EQ(imagenes(), 0);
    QImage logo(60, 30, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // A failed save stops the test here, as the count of 1 below would otherwise fail for the
    // wrong reason.
    ASSERT_TRUE(logo.save(QString::fromStdString(menu->DirAplicacion + "vendaro.jpg"), "JPG"));
    EXPECT_EQ(imagenes(), 1);
}

// The configured position is a text, and -1 in printerIndex stands for the default queue. Position
// 0 is expected as 0 if the machine has a printer and as -1 if it has none.
TEST_F(parties, thePrinterIsTheInvoicePrinterOrTheDefaultQueue)
{
    tresTerceros();
    struct Caso {
        std::string indice;
        int esperado;
    };
    // No machine of the tests has 99 printers: that position prints on the default queue.
    for (const Caso& c :
         std::vector<Caso>{{"-1", -1}, {"99", -1}, {"0", platform::qt::InstalledPrinters().empty() ? -1 : 0}}) {
        SCOPED_TRACE(c.indice);
        // Set before the listing is built and prepared, so the new value is in place whenever it
        // is read.
        menu->IdxImpresoraFactura = c.indice;
        dm->TB_PROVEEDORES.Open();
        Tprn_proveedores r(dm->TB_PROVEEDORES);
        r.prepare();
        dm->TB_PROVEEDORES.Close();
        EXPECT_EQ(r.printerIndex, c.esperado);
    }
}

}  // namespace
