// The page-sized sale documents printed to PDF and read back: what a shop sees on paper.
#include <QPrinterInfo>

#include "documents/eleccionalbaran.h"
#include "documents/etiquetasimpuesto.h"
#include "documents/impresora.h"
#include "documents/lineafecha.h"
#include "documents/prn_alb_cdo.h"
#include "documents/prn_alb_cdo_A5.h"
#include "documents/prn_alb_cdo_folio.h"
#include "documents/prn_alb_cdo_s.h"
#include "documents/prn_alb_cto.h"
#include "documents/prn_alb_cto_A5.h"
#include "documents/prn_alb_cto_folio.h"
#include "platform/qt/printers.h"
#include "tests/documents/ventafixture.h"

using namespace documents;
using namespace documents::forms;
using doctest::paginas;

namespace {

// Fixture for the page-sized sale documents. A test fills the shared tables (lineas, cab,
// clientes, control) and the settings in menu, builds a report over fuentes() and entorno(),
// passes it the payment texts and print options through Ajustar, and searches the text read back.
// Anything a test changes in the shared tables stays changed for the later blocks of that same
// test.
class salelayouts : public doctest::VentaTest {
protected:
    // A credit sale of n lines, number 125, 7 March 2022.
    void ventaCredito(int n)
    {
        // The amounts follow from 20,00 net a line: 24,20 with 21% tax, which is two units at
        // 12,10. Expected totals elsewhere are multiples of these, such as 48,40 for two lines and
        // 72,60 for three, so a change to the line price in lineasDe must be carried into both
        // this header and those texts.
        lineasDe(n);
        const double base = 20.0 * n;
        // The whole sale sits in the first of the four tax slots; the other three keep a base and
        // tax of 0 so tests can tell a slot without amounts from a slot without a rate.
        cabecera(125, QDate(2022, 3, 7), base, {base, 0, 0, 0}, {base * 0.21, 0, 0, 0}, base * 1.21);
    }
    static TPartesVenta partes()
    {
        // The second payment is 0,00 on purpose: LineaPago turns it into an empty text, so the
        // documents should show CONTADO and no TARJETA.
        TPartesVenta p;
        p.pago1 = LineaPago(QStringLiteral("CONTADO"), QStringLiteral("100,00"));
        p.pago2 = LineaPago(QStringLiteral("TARJETA"), QStringLiteral("0,00"));
        return p;
    }
};

// The pattern is a regular expression matched anywhere in the text, so literal dots and asterisks
// must be escaped. Use it where the gap between columns is unknown, and plain contains() for fixed
// words.
bool contiene(const QString& texto, const QString& patron) { return texto.contains(QRegularExpression(patron)); }

}  // namespace

// Runs the A4 credit note over more than one page to separate what prints once (blocks on the
// first page, totals on the last) from what repeats on each page checked (number, page, column
// headings).
TEST_F(salelayouts, CreditSaleOfSixtyLinesOnA4)
{
    // These 59 article lines and the text line added next make the sixty. Only the articles carry
    // money, so the totals below come from 59 and not 60.
    ventaCredito(59);
    // A text line: its description prints, its quantity and reference do not.
    linea({7, QStringLiteral("**"), QStringLiteral("PORTES INCLUIDOS"), 0, 0, 0, 0, 0, 0});
    clientes.addRow({});  // the client stays the one positioned
    Tprn_albaran_cdo r(fuentes(), entorno());
    // Constructing the report also sets the global pointer of nearly the same name to the new
    // instance.
    EXPECT_EQ(prn_albaran_cdo, &r);
    EXPECT_EQ(r.title, QStringLiteral("Ventas - Albarán"));
    r.Ajustar(partes());
    const QStringList p = paginas(texto(r));
    // The test reads p[1] further down, so it has to stop here if the sale fits on a single page.
    ASSERT_GE(p.size(), 2);
    const QString primera = p.first(), ultima = p.last();

    // Title block: company (letterhead on), client, title, number with its series, date, headings.
    for (const char* t : {"FERRETERIA LOPEZ S.L.",
                          "B12345678",
                          "C/ MAYOR 5",
                          "Inscrita en el Registro Mercantil",
                          "Gracias por su compra",
                          "TALLERES GARCIA",
                          "COMPRAS",
                          "A87654321",
                          "AV. DEL SOL 12",
                          "TORREJON",
                          "08001",
                          "Albarán",
                          "Nº : FA-125",
                          "Página 1",
                          "Uds.",
                          "Referencia",
                          "Artículo",
                          "Precio",
                          "%Dto.",
                          "Precio F.",
                          "Total"})
        EXPECT_TRUE(primera.contains(QString::fromUtf8(t))) << t << "\n" << primera.toStdString();
    // The date line holds runs of two and three spaces, hence the \s+ between its words; the exact
    // spacing is checked in DateLineInTheDocumentsOwnSpacing.
    EXPECT_TRUE(contiene(primera, QStringLiteral("ALCALA a lunes, 7\\s+de marzo\\s+de\\s+2022")));
    // Each line with its masks: quantity "###,##0", price 3 decimals, net price 2, amount 3.
    EXPECT_TRUE(contiene(primera, QStringLiteral("\\n\\s*2\\s+REF0001\\s+ARTICULO 1\\s+12,100\\s+0\\s+12,10\\s+24,200\\n")))
        << primera.toStdString();
    // Later pages carry the page header, not the blocks.
    const QString segunda = p[1];
    EXPECT_TRUE(segunda.contains(QStringLiteral("Nº : FA-125")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Página 2")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Referencia")));
    EXPECT_FALSE(segunda.contains(QStringLiteral("TALLERES GARCIA")));
    EXPECT_FALSE(segunda.contains(QStringLiteral("B12345678")));
    EXPECT_TRUE(p.join(QString()).contains(QStringLiteral("ARTICULO 59")));
    // The text line: its description alone, at the place of the description.
    EXPECT_TRUE(contiene(ultima, QStringLiteral("\\n\\s+PORTES INCLUIDOS\\s+0,000\\s+0\\s+0,00\\s+0,000\\n")))
        << ultima.toStdString();
    // The reference "**" is what marks a line as text. It must act as a marker only and not reach
    // the paper, nor may the quantity 7 given to that line.
    EXPECT_FALSE(ultima.contains(QStringLiteral("**")));
    EXPECT_FALSE(contiene(ultima, QStringLiteral("\\b7\\s+PORTES")));

    // The totals only at the foot of the last page.
    for (int i = 0; i + 1 < p.size(); ++i) {
        EXPECT_FALSE(p[i].contains(QStringLiteral("Importe Base"))) << "page " << i + 1;
        EXPECT_FALSE(p[i].contains(QStringLiteral("CONTADO : 100,00")));
    }
    // 59 lines at 20,00 give a base of 1.180,00, 21% of that is 247,80, and the sum is 1.427,80.
    // The 10% and 4% labels are expected although nothing was sold at those rates: a label depends
    // on the rate being set, not on its amount.
    for (const char* t : {"Importe Base", "1.180,00", "Iva 21%", "Iva 10%", "Iva 4%", "Neto 21%", "247,80", "Dtos. Incl.",
                          "TOTAL", "1.427,80", "CONTADO : 100,00"})
        EXPECT_TRUE(ultima.contains(QString::fromUtf8(t))) << t << "\n" << ultima.toStdString();
    EXPECT_FALSE(ultima.contains(QStringLiteral("Neto 0%")));  // the fourth slot is not in use
    EXPECT_FALSE(ultima.contains(QStringLiteral("TARJETA")));  // a second amount of 0,00 leaves its line empty
    EXPECT_FALSE(ultima.contains(QStringLiteral("Venta Exenta")));
    EXPECT_FALSE(ultima.contains(QStringLiteral("Total Venta")));
    // The totals stand at the foot of the page, under the last line.
    EXPECT_GT(ultima.indexOf(QStringLiteral("Importe Base")), ultima.indexOf(QStringLiteral("PORTES INCLUIDOS")));
}

// Prepares the same report object twice, with a sale that is short and one that spills over,
// because finding the last page must not depend on state left by an earlier run.
TEST_F(salelayouts, TotalsPrintOnTheLastPageOfTheFirstRunAndOfEveryLaterOne)
{
    for (int n : {3, 60}) {
        SCOPED_TRACE(n);
        // Both tables are rebuilt on each pass; otherwise the 60 lines would be added after the 3
        // of the first pass and the header would hold two rows.
        lineas = doctest::MemorySource(QStringLiteral("TB_CDTO_DET"), {"CANTIDAD", "REFERENCIA", "DESCRIPCIO", "PVP", "PVPN",
                                                                       "DTO", "DTO_EU", "IMPORTE", "IMPORTEN"});
        cab = doctest::MemorySource(QStringLiteral("TB_CDTO_CAB"), {"N_ALBARAN", "FECHA", "TTBASE_EU", "TOTAL_EU"});
        lineasDe(n);
        // Only the base and the total are given, with no tax columns: 60,00 and 72,60 for 3 lines,
        // 1.200,00 and 1.452,00 for 60.
        cab.addRow({7, QDate(2022, 3, 7), 20.0 * n, 24.2 * n});
        cab.first();
        Tprn_albaran_cdo r(fuentes(), entorno());
        r.Ajustar(partes());
        for (int run = 1; run <= 2; ++run) {
            const report::PreparedReport out = r.prepare();
            // The search returns page numbers counted from 1, which is why the single hit can be
            // compared directly with pageCount().
            const std::vector<int> con = out.findText(QStringLiteral("Importe Base"), true);
            ASSERT_EQ(con.size(), 1u) << "run " << run;
            EXPECT_EQ(con.front(), out.pageCount()) << "run " << run;
        }
    }
}

TEST_F(salelayouts, ExemptClientGetsTheExemptionLabelOnEveryCreditMember)
{
    ventaCredito(3);
    // The client table is cut down to the name and the exemption flag, so the layouts must also
    // print when the other client columns do not exist.
    clientes = doctest::MemorySource(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "EXCENTO"});
    clientes.addRow({QStringLiteral("EMBAJADA"), QStringLiteral("S")});
    clientes.first();
    for (const char* papel : {"A4", "LETTER", "A5"}) {
        SCOPED_TRACE(papel);
        auto r = CrearAlbaranVenta(papel, true, fuentes(), entorno());
        ASSERT_TRUE(r);
        r->Ajustar(partes());
        const QString t = texto(*r);
        EXPECT_TRUE(t.contains(QStringLiteral("Venta Exenta de Impuesto"))) << t.toStdString();
        EXPECT_TRUE(t.contains(QStringLiteral("EMBAJADA")));
    }
    clientes = doctest::MemorySource(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "EXCENTO"});
    clientes.addRow({QStringLiteral("VECINO"), QStringLiteral("N")});
    clientes.first();
    // The opposite case, flag "N", is checked on A4 alone; the loop above covers the three papers
    // for "S".
    Tprn_albaran_cdo r(fuentes(), entorno());
    EXPECT_FALSE(texto(r).contains(QStringLiteral("Venta Exenta")));
}

// Each member, chosen by paper and kind of sale, prints its own texts on its own paper.
TEST_F(salelayouts, EachMemberByPaperWithItsOwnTexts)
{
    ventaCredito(3);
    // One expected document per row: papel and credito are the arguments of the factory, trabajo
    // is the report's title, and cliente and empresa say whether the client's and the company's
    // names appear on the paper.
    struct Caso {
        const char* papel;
        bool credito;
        const char* clase;
        const char* titulo;
        const char* numero;
        const char* trabajo;
        const char* dtos;
        double ancho, alto;  // mm
        bool cliente, empresa;
    };
    // Points easy to break: A5 lies on its side (210 wide, 148 high), "A5s" yields the same class
    // as "A5", the cash members print no client, the A5 credit note prints no company, and the
    // wording of the number and of the discount label varies from member to member.
    const Caso casos[] = {
        {"A4", true, "Tprn_albaran_cdo", "Albarán", "Nº : FA-125", "Ventas - Albarán", "Dtos. Incl.", 210, 297, true, true},
        {"LETTER", true, "Tprn_albaran_cdo_folio", "Albarán", "Albarán nº 125", "Ventas - Albarán", "Dtos. Incl.", 215.9,
         279.4, true, true},
        {"A5", true, "Tprn_albaran_cdo_A5", "Albarán", "Albarán nº 125", "Ventas - Albarán", "Dtos. Incluidos", 210, 148,
         true, false},
        {"A5s", true, "Tprn_albaran_cdo_A5", "Albarán", "Albarán nº 125", "Ventas - Albarán", "Dtos. Incluidos", 210, 148,
         true, false},
        {"A4", false, "Tprn_albaran_cto", "Factura Simplificada", "Nº : FS-125", "Ventas - Factura Simplificada",
         "Dto. Incl.", 210, 297, false, true},
        {"LETTER", false, "Tprn_albaran_cto_folio", "Albarán", "Albarán nº 125", "Ventas - Tickets", "Dtos. Incl.", 215.9,
         279.4, false, true},
        {"A5", false, "Tprn_albaran_cto_A5", "Factura Simplificada", "Factura Nº : 125", "Ventas - Factura Simplificada",
         "Dto. Incluido.", 210, 148, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.papel) + (c.credito ? " credit" : " cash"));
        // The flag goes to both the factory and fuentes(), since the data sources have to be those
        // of the same kind of sale as the layout.
        auto r = CrearAlbaranVenta(c.papel, c.credito, fuentes(c.credito), entorno());
        ASSERT_TRUE(r);
        const char* clase = c.clase;
        // Compares the class by name and cast together, so a new class in the table needs its own
        // branch here; without one this stays false and the row fails.
        const bool es = (std::string(clase) == "Tprn_albaran_cdo" && dynamic_cast<Tprn_albaran_cdo*>(r.get())) ||
                        (std::string(clase) == "Tprn_albaran_cdo_folio" && dynamic_cast<Tprn_albaran_cdo_folio*>(r.get())) ||
                        (std::string(clase) == "Tprn_albaran_cdo_A5" && dynamic_cast<Tprn_albaran_cdo_A5*>(r.get())) ||
                        (std::string(clase) == "Tprn_albaran_cto" && dynamic_cast<Tprn_albaran_cto*>(r.get())) ||
                        (std::string(clase) == "Tprn_albaran_cto_folio" && dynamic_cast<Tprn_albaran_cto_folio*>(r.get())) ||
                        (std::string(clase) == "Tprn_albaran_cto_A5" && dynamic_cast<Tprn_albaran_cto_A5*>(r.get()));
        EXPECT_TRUE(es) << clase;
        EXPECT_EQ(r->title, QString::fromUtf8(c.trabajo));
        r->Ajustar(partes());
        const report::PreparedReport out = r->prepare();
        ASSERT_GE(out.pageCount(), 1);
        EXPECT_NEAR(out.pages.front().width, c.ancho, 0.2);
        EXPECT_NEAR(out.pages.front().height, c.alto, 0.2);
        const QString t = texto(*r);
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo)));
        // Every space of the expected number becomes \s*, so "Nº : FA-125" also matches when
        // label, series and number are read back with wide gaps or none between them.
        EXPECT_TRUE(contiene(t, QString::fromUtf8(c.numero).replace(QStringLiteral(" "), QStringLiteral("\\s*"))))
            << c.numero << "\n"
            << t.toStdString();
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.dtos))) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("TALLERES GARCIA")), c.cliente);
        EXPECT_EQ(t.contains(QStringLiteral("FERRETERIA LOPEZ")), c.empresa);
        EXPECT_TRUE(t.contains(QStringLiteral("ARTICULO 3")));
    }
    // A paper name that is not known gives a null pointer, not a default layout. The comparison is
    // case-sensitive: "a4" is refused although "A4" exists. Callers must test the result.
    EXPECT_FALSE(CrearAlbaranVenta("A3", true, fuentes(), entorno()));
    EXPECT_FALSE(CrearAlbaranVenta("a4", false, fuentes(false), entorno()));
}

TEST_F(salelayouts, MembersDifferInTheirBlocksAndFooters)
{
    ventaCredito(3);
    {  // Letter credit note: no fax, no department, no payment lines.
        Tprn_albaran_cdo_folio r(fuentes(), entorno());
        r.Ajustar(partes());
        const QString t = texto(r);
        EXPECT_TRUE(t.contains(QStringLiteral("916665544")));
        EXPECT_FALSE(t.contains(QStringLiteral("916665545")));
        EXPECT_FALSE(t.contains(QStringLiteral("COMPRAS")));
        // The adjusted texts do include this payment, so its absence comes from the layout and not
        // from missing data.
        EXPECT_FALSE(t.contains(QStringLiteral("CONTADO : 100,00")));
    }
    {  // A4 cash invoice: the company's postal code in five digits, the payment lines.
        control = doctest::MemorySource(QStringLiteral("TB_CONTROL"),
                                        {"EMPRESA", "POBLACION", "COD_POSTAL", "TELEFONO", "FAX"});
        // The postal code is stored as a number and loses its leading zero: 8870 must be padded to
        // 08870 on paper. The telephone of 0 beside a real fax serves the A5 block below, which
        // reads this same row.
        control.addRow({QStringLiteral("KIOSCO"), QStringLiteral("SITGES"), 8870, 0, 938887766});
        control.first();
        Tprn_albaran_cto r(fuentes(false), entorno());
        r.Ajustar(partes());
        const QString t = texto(r);
        EXPECT_TRUE(t.contains(QStringLiteral("08870")));
        EXPECT_TRUE(t.contains(QStringLiteral("CONTADO : 100,00")));
        EXPECT_FALSE(t.contains(QStringLiteral("Venta Exenta")));
    }
    {  // A5 cash invoice: telephone and fax only when not 0; the single total with its euro sign.
        Tprn_albaran_cto_A5 r(fuentes(false), entorno());
        TPartesVenta p = partes();
        p.desglosar = false;
        r.Ajustar(p);
        const QString t = texto(r);
        EXPECT_TRUE(t.contains(QStringLiteral("938887766")));
        // A telephone of 0 means there is none; this catches it being printed as a bare "0" in
        // front of the fax.
        EXPECT_FALSE(contiene(t, QStringLiteral("\\b0\\s+938887766")));
        EXPECT_TRUE(contiene(t, QStringLiteral("Total Venta :\\s+72,60 €"))) << t.toStdString();
        // Print option 1 with the breakdown off leaves the single total off as well.
        p.opcionImpresion = 1;
        // Ajustar is applied again to a report that has already printed, so it must undo what the
        // previous options had switched on.
        r.Ajustar(p);
        EXPECT_FALSE(texto(r).contains(QStringLiteral("Total Venta")));
    }
}

TEST_F(salelayouts, A5TotalsHeightFromDesignPixelsAtTheZoom)
{
    // Worked through, 120 design pixels at 96 per inch are 31,75 mm, and dividing by the zoom of
    // 1,2 gives 26,458 mm. The rounded 26,5 on the next line is the same height.
    EXPECT_NEAR(TAlbaranVenta::AlturaTotalesA5(true), 120 * 25.4 / 96 / 1.2, 1e-9);
    EXPECT_NEAR(TAlbaranVenta::AlturaTotalesA5(true), 26.5, 0.05);
    EXPECT_NEAR(TAlbaranVenta::AlturaTotalesA5(false), 8.2, 0.05);
    ventaCredito(3);
    for (bool credito : {true, false}) {
        auto r = CrearAlbaranVenta("A5", credito, fuentes(credito), entorno());
        TPartesVenta p = partes();
        // The breakdown goes on, off and on again because the height must be set anew on each
        // call; a footer that only ever shrank would fail the third step.
        for (bool d : {true, false, true}) {
            p.desglosar = d;
            r->Ajustar(p);
            EXPECT_NEAR(r->pageFooter().height, TAlbaranVenta::AlturaTotalesA5(d), 1e-9);
        }
    }
    auto a4 = CrearAlbaranVenta("A4", true, fuentes(), entorno());
    TPartesVenta p = partes();
    p.desglosar = false;
    // The A4 footer is not resized by this rule: it stands at 57,8 mm even with the breakdown off.
    a4->Ajustar(p);
    EXPECT_NEAR(a4->pageFooter().height, 57.8, 1e-9);
}

TEST_F(salelayouts, TaxLabelsByRegimeWithUnusedSlotsLeftOff)
{
    // The four rates are whole numbers in ten-thousandths of a percent, so 210000 is 21% and 95000
    // is 9,5%. The lists si and no hold texts that must and must not appear.
    struct Caso {
        char regimen;
        std::array<std::int64_t, 4> tasas;
        std::vector<const char*> si, no;
    };
    // The second case leaves the third slot at 0 between used ones, to show that an unused slot is
    // skipped without dropping the fourth. Under 'N' the text "neto1" stands and no tax name
    // appears, while the net label still shows its rate.
    const Caso casos[] = {
        {'P', {210000, 100000, 0, 0}, {"Iva 21%", "Iva 10%", "Neto 21%", "Neto 10%"}, {"Iva 0%", "Neto 0%", "neto1"}},
        {'I', {70000, 30000, 0, 95000}, {"IGIC 7%", "IGIC 3%", "IGIC 9,5%", "Neto 9,5%"}, {"Iva", "Neto 0%"}},
        {'C', {40000, 0, 0, 0}, {"IPSI 4%", "Neto 4%"}, {"Iva", "IGIC", "Neto 0%"}},
        {'N', {210000, 0, 0, 0}, {"neto1", "Neto 21%"}, {"Iva", "IGIC", "IPSI"}},
    };
    ventaCredito(2);
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(1, c.regimen));
        // The tax regime is the character at position 13 of the general options.
        menu.OpcionesGenerales.Poner(13, c.regimen);
        menu.TiposIva = c.tasas;
        Tprn_albaran_cdo r(fuentes(), entorno());
        r.Ajustar(partes());
        const QString t = texto(r);
        for (const char* s : c.si) EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        for (const char* s : c.no) EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
    }
    struct Tasa {
        std::int64_t valor;
        const char* texto;
    };
    // The number is divided by 10000 and written with a decimal comma and no trailing zeros:
    // 101250 becomes 10,125, and 5 still shows all its places as 0,0005.
    for (const Tasa& c : {Tasa{210000, "21"}, Tasa{55000, "5,5"}, Tasa{0, "0"}, Tasa{5, "0,0005"}, Tasa{101250, "10,125"}})
        EXPECT_EQ(TextoTasa(c.valor), QString::fromUtf8(c.texto));
    // A regime letter that is not known gives an empty label instead of an error.
    EXPECT_EQ(EtiquetaImpuesto('X', 210000), QString());
}

TEST_F(salelayouts, LetterheadFollowsTheSetting)
{
    ventaCredito(2);
    struct Caso {
        const char* papel;
        bool credito;
        const char* membrete;
        bool empresa;
    };
    // Only the exact value "S" turns the letterhead on; "Si" counts as off. The Letter and A5 cash
    // documents ignore the setting and print the company even with "N".
    const Caso casos[] = {
        {"A4", true, "S", true},      {"A4", true, "N", false},     {"A4", true, "Si", false}, {"A4", false, "N", false},
        {"LETTER", true, "N", false}, {"LETTER", false, "N", true}, {"A5", false, "N", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.papel) + (c.credito ? " credit " : " cash ") + c.membrete);
        menu.ImprimirMembrete = c.membrete;
        auto r = CrearAlbaranVenta(c.papel, c.credito, fuentes(c.credito), entorno());
        r->Ajustar(partes());
        const QString t = texto(*r);
        EXPECT_EQ(t.contains(QStringLiteral("FERRETERIA LOPEZ")), c.empresa);
        EXPECT_EQ(t.contains(QStringLiteral("B12345678")), c.empresa);
        // The free texts under the block print either way.
        EXPECT_TRUE(t.contains(QStringLiteral("Gracias por su compra")));
    }
}

TEST_F(salelayouts, PicturesPrintWhenPresentAndLeaveTheirPlaceEmptyOtherwise)
{
    ventaCredito(2);
    // Counts the pictures of the first page only, and skips items whose image is null, so an empty
    // place does not count as a picture.
    auto imagenes = [](const report::PreparedReport& out) {
        int n = 0;
        for (const report::PageItem& it : out.pages.front().items)
            if (it.kind == report::PageItem::Image && !it.image.isNull()) ++n;
        return n;
    };
    {
        Tprn_albaran_cdo r(fuentes(), entorno());
        r.Ajustar(partes());
        EXPECT_EQ(imagenes(r.prepare()), 0);
        EXPECT_FALSE(r.element<report::ImageElement>(QStringLiteral("Imagen_cif1"))->enabled);
        EXPECT_FALSE(texto(r).isEmpty());
    }
    imagen(QStringLiteral("vendaro.jpg"));
    {
        Tprn_albaran_cdo r(fuentes(), entorno());
        EXPECT_EQ(imagenes(r.prepare()), 1);  // the logo of the title band
    }
    imagen(QStringLiteral("vendaro_pie.jpg"), Qt::blue);
    imagen(QStringLiteral("ven_cif.jpg"), Qt::green);
    {
        Tprn_albaran_cdo r(fuentes(), entorno());
        // With all the files present the three are the logo, the side strip and the foot picture.
        const report::PreparedReport out = r.prepare();
        EXPECT_EQ(imagenes(out), 3);
        EXPECT_TRUE(r.element<report::ImageElement>(QStringLiteral("Imagen_cif1"))->enabled);
        // The foot picture on the paper itself: 9.9 mm from the left, 267.2 mm from the top.
        bool pie = false;
        // Item rectangles are in millimetres from the edge of the paper, not from the margins or
        // the band.
        for (const report::PageItem& it : out.pages.front().items)
            if (it.kind == report::PageItem::Image && std::abs(it.rect.top() - 267.2) < 0.01 &&
                std::abs(it.rect.left() - 9.9) < 0.01)
                pie = true;
        EXPECT_TRUE(pie);
    }
    {  // The A5 members print the logo but neither strip nor foot picture.
        // All three files are still in the folder, so a count of 1 shows that the A5 layout itself
        // leaves the other two out.
        Tprn_albaran_cdo_A5 r(fuentes(), entorno());
        EXPECT_EQ(imagenes(r.prepare()), 1);
    }
    // A picture that cannot be read leaves its place empty, without a message.
    QFile roto(carpeta.filePath(QStringLiteral("vendaro.jpg")));
    // Replaces the valid logo with plain text under the same name. The file has to be closed
    // before the next report is built, or the new content might still be in the buffer when it is
    // read.
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly | QIODevice::Truncate));
    roto.write("no es una imagen");
    roto.close();
    QFile::remove(carpeta.filePath(QStringLiteral("vendaro_pie.jpg")));
    Tprn_albaran_cdo r(fuentes(), entorno());
    EXPECT_EQ(imagenes(r.prepare()), 1);  // the side strip alone
    // The element is off while ven_cif.jpg is still in the folder, so its state does not follow
    // that file, whatever its name suggests.
    EXPECT_FALSE(r.element<report::ImageElement>(QStringLiteral("Imagen_cif1"))->enabled);
}

TEST_F(salelayouts, PrintOptionsAndTheSingleTotal)
{
    ventaCredito(2);
    struct Caso {
        int opcion;
        bool desglosar;
        bool precios, desglose, unico;
    };
    // Option 0 prints everything, 1 drops the prices, and 2 drops prices, totals and payments.
    // With the breakdown off, 0 and 1 print the single total. That differs from the A5 cash
    // invoice, where option 1 leaves it off too (see MembersDifferInTheirBlocksAndFooters).
    for (const Caso& c :
         {Caso{0, true, true, true, false}, Caso{0, false, true, false, true}, Caso{1, true, false, true, false},
          Caso{1, false, false, false, true}, Caso{2, true, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.opcion) + (c.desglosar ? " breakdown" : " single"));
        Tprn_albaran_cdo r(fuentes(), entorno());
        TPartesVenta p = partes();
        p.opcionImpresion = c.opcion;
        p.desglosar = c.desglosar;
        r.Ajustar(p);
        // The flag is kept as given even under option 2, where neither form of the total prints.
        EXPECT_EQ(r.Desglosar, c.desglosar);
        const QString t = texto(r);
        EXPECT_TRUE(t.contains(QStringLiteral("ARTICULO 1")));
        EXPECT_EQ(t.contains(QStringLiteral("Precio F.")), c.precios);
        EXPECT_EQ(t.contains(QStringLiteral("12,100")), c.precios);
        EXPECT_EQ(t.contains(QStringLiteral("24,200")), c.precios);
        EXPECT_EQ(t.contains(QStringLiteral("Importe Base")), c.desglose);
        EXPECT_EQ(t.contains(QStringLiteral("Iva 21%")), c.desglose);
        // Two lines at 24,20 make 48,40.
        EXPECT_EQ(contiene(t, QStringLiteral("Total Venta :\\s+48,40")), c.unico) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("CONTADO : 100,00")), c.opcion != 2);
    }
}

TEST_F(salelayouts, NetPricesBindTheNetFields)
{
    // In column order: quantity, reference, description, price with tax and without, discount
    // percentage, discount per unit, amount with tax and without. Each pair differs, so a field
    // bound to the wrong one of the two shows up in the printed line.
    linea({3, QStringLiteral("R1"), QStringLiteral("TORNILLO"), 12.1, 10, 10, 1, 33.3, 27});
    cabecera(9, QDate(2022, 3, 7), 27, {27, 0, 0, 0}, {5.67, 0, 0, 0}, 32.67);
    struct Caso {
        bool conImpuesto;
        const char* linea;
        const char* dtos;
    };
    // With tax the line reads 12,10 less 1,00 = 11,10, times 3 = 33,30; without tax it is 10,00
    // less 1,00 = 9,00, times 3 = 27,00. The discount total is 3 x 1,00 = 3,00 in both.
    for (const Caso& c : {Caso{true, "3,00\\s+R1\\s+TORNILLO\\s+12,100\\s+10\\s+11,10\\s+33,300", "3,00"},
                          Caso{false, "3,00\\s+R1\\s+TORNILLO\\s+10,000\\s+10\\s+9,00\\s+27,000", "3,00"}}) {
        Tprn_albaran_cdo r(fuentes(), entorno());
        TPartesVenta p = partes();
        p.preciosConImpuesto = c.conImpuesto;
        // Makes the quantity print as 3,00; without it, the A4 test above expects a bare whole
        // number.
        p.cantidadConDecimales = true;
        r.Ajustar(p);
        const QString t = texto(r);
        EXPECT_TRUE(contiene(t, QStringLiteral("3,00\\s+R1"))) << t.toStdString();
        EXPECT_TRUE(contiene(t, QString::fromUtf8(c.linea))) << t.toStdString();
        EXPECT_TRUE(contiene(t, QStringLiteral("Dtos. Incl\\.[\\s\\S]*\\b") + c.dtos)) << t.toStdString();
    }
}

// LineaPago trims the payment name but keeps the amount as typed, so "12" does not become "12,00".
// An empty, blank or zero amount gives an empty line, whether written "0" or "0,00".
TEST_F(salelayouts, PaymentLines)
{
    struct Caso {
        const char* forma;
        const char* importe;
        const char* linea;
    };
    for (const Caso& c :
         {Caso{"CONTADO", "50,00", "CONTADO : 50,00"}, Caso{"TARJETA  ", "12", "TARJETA : 12"}, Caso{"TARJETA", "", ""},
          Caso{"TARJETA", "0", ""}, Caso{"TARJETA", "0,00", ""}, Caso{"TARJETA", "  ", ""}})
        EXPECT_EQ(LineaPago(QString::fromUtf8(c.forma), QString::fromUtf8(c.importe)), QString::fromUtf8(c.linea));
}

TEST_F(salelayouts, PlainCashPageUnderDirectInvoicing)
{
    lineasDe(60);
    linea({1, QStringLiteral("**"), QStringLiteral("NOTA"), 0, 0, 0, 0, 0, 0});
    // The header has no tax breakdown at all, since this page prints only the total: 60 lines at
    // 24,20 make 1.452,00, and the note adds nothing.
    cabecera(88, QDate(2022, 3, 8), 1200, {}, {}, 1452);
    // The logo is put in the folder so that finding no image on any page proves the layout has
    // none, not that the file was missing.
    imagen(QStringLiteral("vendaro.jpg"));
    Tprn_albaran_ctos r(fuentes(false), entorno());
    EXPECT_EQ(prn_albaran_ctos, &r);
    EXPECT_EQ(r.title, QStringLiteral("Ventas - Tickets"));
    r.Ajustar(true);
    const report::PreparedReport out = r.prepare();
    for (const report::Page& pg : out.pages)
        for (const report::PageItem& it : pg.items) EXPECT_NE(it.kind, report::PageItem::Image);
    const QStringList p = paginas(texto(r));
    ASSERT_GE(p.size(), 2);
    for (const char* t : {"Albarán", "ALCALA a martes, 8", "Página 1", "Uds.", "PVP", "PVF", "%Dto."})
        EXPECT_TRUE(p.first().contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(contiene(p.first(), QStringLiteral("Albarán nº\\s+88")));
    EXPECT_FALSE(p.first().contains(QStringLiteral("FERRETERIA")));
    EXPECT_TRUE(contiene(p[1], QStringLiteral("Albarán nº\\s+88")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Página 2")));
    // Quantity with decimals, the net price with three; the text line is not handled here.
    EXPECT_TRUE(contiene(p.first(), QStringLiteral("2,00\\s+REF0001\\s+ARTICULO 1\\s+12,100\\s+0\\s+12,100\\s+24,20\\n")))
        << p.first().toStdString();
    // Unlike the A4 credit note, this page treats "**" as an ordinary reference and prints it
    // together with the quantity.
    EXPECT_TRUE(contiene(p.last(), QStringLiteral("1,00\\s+\\*\\*\\s+NOTA")));
    EXPECT_TRUE(contiene(p.last(), QStringLiteral("Total Venta \\.+\\s+1\\.452,00")));
    for (int i = 0; i + 1 < p.size(); ++i) EXPECT_FALSE(p[i].contains(QStringLiteral("Total Venta")));
}

TEST_F(salelayouts, PrinterIndexMapsToTheInstalledList)
{
    // The expected values are read from the machine running the test, so it holds with any number
    // of printers; with none, the loop simply does nothing.
    const QList<QPrinterInfo> todas = QPrinterInfo::availablePrinters();
    const std::vector<std::string> lista = platform::qt::InstalledPrinters();
    ASSERT_EQ(static_cast<std::size_t>(todas.size()), lista.size());
    for (int i = 0; i < todas.size(); ++i) EXPECT_EQ(NombreImpresora(i).toStdString(), lista[i]);
    // Index -1 stands for the default printer. Any other index outside the list, be it the first
    // past the end or -2, gives an empty name and not the default.
    EXPECT_EQ(NombreImpresora(-1), QPrinterInfo::defaultPrinter().printerName());
    EXPECT_EQ(NombreImpresora(todas.size()), QString());
    EXPECT_EQ(NombreImpresora(-2), QString());

    ventaCredito(1);
    // The setting is text and must reach printerIndex as a number once the report has been
    // prepared. Only the index is compared, so "3" need not be an installed printer.
    for (const char* idx : {"-1", "0", "3"}) {
        menu.IdxImpresoraFactura = idx;
        Tprn_albaran_cdo r(fuentes(), entorno());
        r.prepare();
        EXPECT_EQ(r.printerIndex, std::stoi(idx)) << idx;
        Tprn_albaran_ctos s(fuentes(false), entorno());
        s.prepare();
        EXPECT_EQ(s.printerIndex, std::stoi(idx)) << idx;
    }
    report::Report r;
    r.printerIndex = 5;
    AsignarImpresora(r, "-1");
    EXPECT_EQ(r.printerIndex, 5);  // the default leaves what is there
    // Text that is not a number raises an exception instead of falling back to the default; the
    // test accepts any exception type.
    EXPECT_ANY_THROW(AsignarImpresora(r, "LPT1"));
}

TEST_F(salelayouts, SaleWithoutLinesPrintsNoPage)
{
    // The sale has a header but no lines. Zero lines must give zero pages, not a page with
    // headings and empty totals, so callers have to expect a prepared report without pages.
    cabecera(1, QDate(2022, 3, 7), 0, {}, {}, 0);
    for (const char* papel : {"A4", "LETTER", "A5"}) {
        auto r = CrearAlbaranVenta(papel, true, fuentes(), entorno());
        EXPECT_EQ(r->prepare().pageCount(), 0) << papel;
    }
    Tprn_albaran_ctos s(fuentes(false), entorno());
    EXPECT_EQ(s.prepare().pageCount(), 0);
}

TEST_F(salelayouts, DateLineInTheDocumentsOwnSpacing)
{
    cabecera(1, QDate(2022, 3, 7), 0, {}, {}, 0);
    // The comparison is exact, including two spaces after the day, three after the month and one
    // at the end. The day has no leading zero, and the town comes from the control table.
    EXPECT_EQ(LineaFecha(&control, &cab), QStringLiteral("ALCALA a lunes, 7  de marzo   de  2022 "));
    cab = doctest::MemorySource(QStringLiteral("TB_CDTO_CAB"), {"FECHA"});
    cab.addRow({QDate(2023, 1, 1)});
    cab.first();
    EXPECT_EQ(LineaFecha(&control, &cab), QStringLiteral("ALCALA a domingo, 1  de enero   de  2023 "));
    // Without a control table the town is left empty but the rest of the line keeps its form,
    // including the space before "a".
    EXPECT_EQ(LineaFecha(nullptr, &cab), QStringLiteral(" a domingo, 1  de enero   de  2023 "));
}
