// The 76 mm ticket of a finished sale bound to its tables (the ticket copy on a Windows
// ticket printer): its heading, the lines with the unit-price row and the price before
// discount by the terminal's settings, the total and the tax rows, printed to PDF and read
// back; and the title band's height by the header texts, shared with the gift ticket.
#include <cstring>

#include "documents/prn_tk_ctdo.h"
#include "documents/prn_tk_ctdo_r.h"
#include "documents/tituloticket.h"
#include "tests/documents/ventafixture.h"

using namespace documents;
using namespace documents::forms;

namespace {

class ticketcopy : public doctest::VentaTest {
protected:
    void SetUp() override
    {
        VentaTest::SetUp();
        control = doctest::MemorySource(QStringLiteral("TB_CONTROL"), {"EMPRESA", "CIF", "DOMICILIO", "POBLACION",
                                                                       "COD_POSTAL", "PROVINCIA", "TELEFONO", "FAX"});
        control.addRow({QStringLiteral("BAZAR SOL"), QStringLiteral("B11111111"), QStringLiteral("C/ LUNA 1"),
                        QStringLiteral("ELDA"), 3600, QStringLiteral("ALICANTE"), 965554433, 0});
        control.first();
        menu.OpcionesGenerales.Poner(15, 'S');
        menu.TiposIva = {210000, 100000, 52000, 0};
        // Three units at 12,10 less 1,10 each; one at 5,00 without discount.
        linea({3, QStringLiteral("R1"), QStringLiteral("MARTILLO"), 12.1, 10, 0, 1.1, 33, 27.27});
        linea({1, QStringLiteral("R2"), QStringLiteral("CLAVOS"), 5, 4.13, 0, 0, 5, 4.13});
        cabecera(4711, QDate(2022, 3, 7), 31.4, {27.27, 0, 4.13, 0}, {5.73, 0, 0.21, 0}, 38);
    }

    // The printed ticket's text items, top to bottom as added.
    static std::vector<const report::PageItem*> items(const report::PreparedReport& out, const QString& texto)
    {
        std::vector<const report::PageItem*> r;
        for (const report::Page& p : out.pages)
            for (const report::PageItem& it : p.items)
                if (it.kind == report::PageItem::Text && it.text == texto) r.push_back(&it);
        return r;
    }

    std::unique_ptr<TPRN_TICKET_CTDO> ticket(int esContado = 1)
    {
        auto t = std::make_unique<TPRN_TICKET_CTDO>(&lineas, &cab, &control, entorno());
        t->EsContado = esContado;
        t->lb_cliente->caption = QStringLiteral("CLIENTE DE CONTADO");
        t->LB_FEC->caption = QStringLiteral("07/03/2022  -   12:30");
        t->qr_final_n(3).caption = QStringLiteral(" LE ATENDIO ANA");
        t->qr_final_n(4).caption = QStringLiteral("GRACIAS POR SU VISITA");
        return t;
    }
};

}  // namespace

TEST_F(ticketcopy, SaleWithPriceBreakdownAndDiscount)
{
    menu.DesglosePrecioUnitario = "S";
    menu.MostrarDtos = "S";
    auto t = ticket();
    EXPECT_EQ(PRN_TICKET_CTDO, t.get());
    const report::PreparedReport out = t->prepare();
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_NEAR(out.pages.front().width, 76, 1e-9);
    EXPECT_NEAR(out.pages.front().height, 297, 1e-9);
    const QString x = texto(out);
    const QStringList filas = x.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(filas.isEmpty());
    EXPECT_EQ(filas.first().trimmed(), QStringLiteral("BAZAR SOL"));
    // Heading, lines, total, taxes and footer, in this order.
    const char* orden[] = {"BAZAR SOL",   "C/ LUNA 1",        "ELDA",
                           "B11111111",   "03600 - ALICANTE", "965554433",
                           "FS-",         "07/03/2022",       "CLIENTE DE CONTADO",
                           "MARTILLO",    "PVP UNIDAD",       "PVP SIN DTO.",
                           "CLAVOS",      "Importe Total :",  "Imp. 21% :",
                           "Imp. 5,2% :", "LE ATENDIO ANA",   "GRACIAS POR SU VISITA"};
    qsizetype desde = 0;
    for (const char* s : orden) {
        const qsizetype en = x.indexOf(QString::fromUtf8(s), desde);
        EXPECT_GE(en, 0) << s << "\n" << x.toStdString();
        if (en >= 0) desde = en;
    }
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("Factura Simplificada :\\s+FS-\\s*4711"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("MARTILLO\\s+3\\s+33,00\\n"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("PVP UNIDAD\\s+11,00\\n"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("PVP SIN DTO.\\s+12,10\\n"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("CLAVOS\\s+1\\s+5,00\\n"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("Importe Total :\\s+38,00"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("Imp. 21% :\\s+5,73"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("Imp. 10% :\\s+0,00"))));
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("Imp. 5,2% :\\s+0,21"))));
    EXPECT_FALSE(x.contains(QStringLiteral("Imp. 0% :")));  // a rate of 0 has no row
    // One unit-price row and one discount row only: the line of one unit has neither.
    EXPECT_EQ(x.count(QStringLiteral("PVP UNIDAD")), 1);
    EXPECT_EQ(x.count(QStringLiteral("PVP SIN DTO.")), 1);
    // The rule of the title and the one above the total.
    EXPECT_EQ(items(out, QString(64, u'_')).size(), 2u);
    // A credit sale's copy carries the credit series.
    menu.SerieFA = "CR";
    EXPECT_EQ(items(ticket(0)->prepare(), QStringLiteral("CR-")).size(), 1u);
}

// The detail band by the unit-price breakdown and the quantity, the child band by the
// discount setting, the tax rows and the rule by position 15 of the options.
TEST_F(ticketcopy, BandRulesBySettings)
{
    struct Caso {
        const char* desglose;
        const char* dtos;
        char opcion15;
        int pvpUnidad, sinDto, reglas, tasas;
    };
    for (const Caso& c : {Caso{"S", "S", 'S', 1, 1, 2, 3}, Caso{"N", "S", 'S', 0, 1, 2, 3}, Caso{"", "N", 'X', 1, 0, 2, 3},
                          Caso{"S", "", 'N', 1, 1, 1, 0}}) {
        SCOPED_TRACE(std::string(c.desglose) + "/" + c.dtos + "/" + c.opcion15);
        menu.DesglosePrecioUnitario = c.desglose;
        menu.MostrarDtos = c.dtos;
        menu.OpcionesGenerales.Poner(15, c.opcion15);
        auto t = ticket();
        const report::PreparedReport out = t->prepare();
        ASSERT_EQ(out.pageCount(), 1);
        EXPECT_EQ(static_cast<int>(items(out, QStringLiteral("PVP UNIDAD")).size()), c.pvpUnidad);
        EXPECT_EQ(static_cast<int>(items(out, QStringLiteral("PVP SIN DTO.")).size()), c.sinDto);
        EXPECT_EQ(static_cast<int>(items(out, QString(64, u'_')).size()), c.reglas);
        int tasas = 0;
        for (const char* s : {"Imp. 21% :", "Imp. 10% :", "Imp. 5,2% :"}) tasas += items(out, QString::fromUtf8(s)).size();
        EXPECT_EQ(tasas, c.tasas);
        EXPECT_EQ(items(out, QStringLiteral("Importe Total :")).size(), 1u);
        // The line of three units: one row high without the breakdown, two with it.
        const auto martillo = items(out, QStringLiteral("MARTILLO"));
        const auto clavos = items(out, QStringLiteral("CLAVOS"));
        ASSERT_EQ(martillo.size(), 1u);
        ASSERT_EQ(clavos.size(), 1u);
        const double una = report::designPixelsToMm(33, 200), dos = report::designPixelsToMm(63, 200);
        const double hijo = c.sinDto ? una : 0;
        const double alto = std::string(c.desglose) == "N" ? una : dos;
        EXPECT_NEAR(clavos.front()->rect.top() - martillo.front()->rect.top(), alto + hijo, 1e-6);
    }
}

TEST_F(ticketcopy, TaxCaptionsInShortestForm)
{
    for (const auto& [tipo, texto] :
         {std::pair{210000LL, "Imp. 21% :"}, std::pair{52000LL, "Imp. 5,2% :"}, std::pair{5000LL, "Imp. 0,5% :"},
          std::pair{123456LL, "Imp. 12,3456% :"}, std::pair{0LL, "Imp. 0% :"}})
        EXPECT_EQ(CaptionImpuesto(tipo), QString::fromUtf8(texto));
}

// The title band of both tickets bound to a sale ends after the last header text set.
TEST_F(ticketcopy, TitleBandHeightByHeaderTexts)
{
    struct Caso {
        const char *uno, *dos;
        double alto;
    };
    const Caso casos[] = {
        {"", "", 39.6}, {"BIENVENIDOS", "", 44.1}, {"BIENVENIDOS", "IVA INCLUIDO", 49.2}, {"  ", "IVA INCLUIDO", 77}};
    for (const Caso& c : casos)
        EXPECT_DOUBLE_EQ(AlturaTituloTicket(QString::fromUtf8(c.uno), QString::fromUtf8(c.dos), 77), c.alto)
            << c.uno << c.dos;

    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.uno) + "|" + c.dos);
        auto copia = ticket();
        TPRN_TICKET_CTDO_R regalo(&lineas, &cab, &control, entorno());
        for (report::Report* r : {static_cast<report::Report*>(copia.get()), static_cast<report::Report*>(&regalo)}) {
            report::Band& titulo = r->titleBand();
            EXPECT_EQ(titulo.name, QStringLiteral("QRBand1"));
            r->element<report::Label>(QStringLiteral("qr_cabecera1"))->caption = QString::fromUtf8(c.uno);
            r->element<report::Label>(QStringLiteral("qr_cabecera2"))->caption = QString::fromUtf8(c.dos);
            const double diseno = titulo.height;
            titulo.height = AlturaTituloTicket(QString::fromUtf8(c.uno), QString::fromUtf8(c.dos), diseno);
            const report::PreparedReport out = r->prepare();
            ASSERT_EQ(out.pageCount(), 1);
            // The first line prints right under the title band.
            const auto martillo = items(out, QStringLiteral("MARTILLO"));
            ASSERT_EQ(martillo.size(), 1u);
            const double esperado = c.alto == 77 ? diseno : c.alto;
            EXPECT_NEAR(martillo.front()->rect.top(), esperado, 1e-6);
            // The header texts set print.
            EXPECT_EQ(items(out, QStringLiteral("BIENVENIDOS")).size(),
                      QString::fromUtf8(c.uno).trimmed().isEmpty() ? 0u : 1u);
            EXPECT_EQ(items(out, QStringLiteral("IVA INCLUIDO")).size(), std::strlen(c.dos) ? 1u : 0u);
        }
    }
}
