// The invoices of delivery notes and cash tickets printed to PDF and read back: what a shop
// and its client see on paper.
#include <QFile>

#include "documents/prn_f_cdto.h"
#include "documents/prn_f_cdto_a5.h"
#include "documents/prn_f_cdto_c.h"
#include "documents/prn_f_cdto_folio.h"
#include "documents/prn_f_cdto_s.h"
#include "documents/prn_f_cdto_tarv.h"
#include "documents/prn_f_ctdo.h"
#include "documents/prn_f_ctdo_a5.h"
#include "documents/prn_f_ctdo_folio.h"
#include "documents/prn_f_ctdo_tarv.h"
#include "tests/documents/ventafixture.h"

using namespace documents;
using namespace documents::forms;
using doctest::MemorySource;
using doctest::paginas;

namespace {

// The order here is the order in which nota and textoEn give their values, because rows are filled
// by position. C_ALBARAN has to stay first: the line filters compare value(0) with the note
// number. Tests that rebuild lineasFac call this again, so both helpers keep working on the new
// source.
QStringList columnasLinea()
{
    return {"C_ALBARAN", "CANTIDAD", "REFERENCIA", "DESCRIPCIO", "PVP",      "PVPN",
            "DTO",       "DTO_EU",   "T_IVA",      "IMPORTE",    "IMPORTEN", "CODIGO"};
}

class invoicelayouts : public doctest::VentaTest {
protected:
    // The base fixture is set up first, so that the values given here are the ones that stand when
    // a test starts. Tests then add their own notes, and replace a source when they need other
    // columns or amounts.
    void SetUp() override
    {
        VentaTest::SetUp();
        // Rates are held in ten-thousandths of a percent: 52000 prints as 5,2%, 14000 as 1,4% and
        // 5000 as 0,5%. The fourth slot is 0, which the layouts treat as a slot not in use.
        menu.TiposReq = {52000, 14000, 5000, 0};
        clientes = MemorySource(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "DPTO", "NIF", "DOMICILIO", "LOCALIDAD",
                                                                "CODPOSTAL", "PROVINCIA", "TELEFONO", "FAX", "EXCENTO"});
        // The postal code goes in as the number 8001, without its leading zero. The tests look for
        // 08001, so the layout has to pad it to five digits.
        clientes.addRow({QStringLiteral("TALLERES GARCIA"), QStringLiteral("COMPRAS"), QStringLiteral("A87654321"),
                         QStringLiteral("AV. DEL SOL 12"), QStringLiteral("TORREJON"), 8001, QStringLiteral("MADRID"),
                         916665544, 916665545, QStringLiteral("N")});
        clientes.first();
        // The lines follow the note being walked, as the master-detail link does.
        lineasFac.setFilter([this](const QVariantList& fila) {
            // The end of the notes is tested first, so the current row is read only while there is
            // one. The filter looks at the cursor of notas each time it is asked, which makes the
            // visible lines change as the report moves from note to note.
            return !notas.eof() && fila.value(0).toString() == notas.current().value(0).toString();
        });
        // The invoice number is padded with blanks to eight characters, and the tests expect it
        // printed as plain 125. Each tax agrees with its base: 21% of 600 is 126, 10% of 300 is 30
        // and 4% of 100 is 4. The fourth slot and all the surcharges are zero.
        factura.addRow({QStringLiteral("     125"), QDate(2022, 3, 7), 1000.0, 600.0, 300.0, 100.0, 0.0, 126.0, 30.0, 4.0,
                        0.0, 0.0, 0.0, 0.0, 0.0, 1260.0, QStringLiteral("TRANSFERENCIA 30 DIAS"),
                        QStringLiteral("ES12 3456 7890 1234")});
        factura.first();
    }

    // Adds a note and its lines, numbered from 1. Every line has 2 units at 12,10 with tax or
    // 10,00 without, and dtoEu is money taken off each unit, not a percentage; the DTO column
    // stays 0. With dtoEu 1 a line amounts to 2 x 11,10 = 22,20, or 2 x 9,00 = 18,00 net. The
    // number also goes into reference and description (R1-1, ARTICULO 1 DE 1), so a test can tell
    // which note a printed line came from.
    void nota(const QString& numero, int lineas, int tipo = 1, double dtoEu = 0)
    {
        notas.addRow({numero});
        for (int i = 1; i <= lineas; ++i)
            lineasFac.addRow({numero, 2, QStringLiteral("R%1-%2").arg(numero).arg(i),
                              QStringLiteral("ARTICULO %1 DE %2").arg(i).arg(numero), 12.1, 10, 0, dtoEu, tipo,
                              2 * (12.1 - dtoEu), 2 * (10 - dtoEu), QStringLiteral("ART%1").arg(i)});
    }
    // The reference ** marks a line as free text. The quantity 7 is there to be noticed: a layout
    // that printed it, or the zero prices, would break the patterns that expect the description
    // alone on its line. The row goes after those already added, so call it after nota for the
    // text to follow the articles.
    void textoEn(const QString& numero, const QString& texto)
    {
        lineasFac.addRow({numero, 7, QStringLiteral("**"), texto, 0, 0, 0, 0, 0, 0, 0, QString()});
    }
    // Hands over the addresses of the fixture's members, not copies. A test can therefore assign a
    // new MemorySource to a member, or add rows after the report is built, and the report reads
    // the new data. The fixture has to outlive each report made from this.
    TFuentesFactura fuentesFactura() { return {&notas, &lineasFac, &factura, &clientes, &control}; }

    // The note number is the only field the header needs: it is what the headings print and what
    // ties the lines to their note.
    MemorySource notas{QStringLiteral("TB_CDTO_CAB"), {"C_ALBARAN"}};
    MemorySource lineasFac{QStringLiteral("TB_CDTO_DET"), columnasLinea()};
    MemorySource factura{
        QStringLiteral("TB_FAC_CDTO"),
        {"C_FACTURA", "FECHA", "IMPORTE_EU", "NETO1_EU", "NETO2_EU", "NETO3_EU", "NETO4_EU", "IVA1_EU", "IVA2_EU", "IVA3_EU",
         "IVA4_EU", "REQ1_EU", "REQ2_EU", "REQ3_EU", "REQ4_EU", "TOTAL_EU", "DFPAGO", "d_CUENTA"}};
};

// Searches for the pattern anywhere in the text. No multiline option is set, so patterns that must
// cover a whole printed line spell out the line breaks at both ends. Columns are matched with \s+,
// since the gap between them depends on the layout.
bool contiene(const QString& texto, const QString& patron) { return texto.contains(QRegularExpression(patron)); }

}  // namespace

// 40 articles and a text line in three notes, enough to need a second page, so that what belongs
// to the first page, to every page and to the last page can be told apart.
TEST_F(invoicelayouts, ThreeNotesOverTwoPages)
{
    nota(QStringLiteral("A-1001"), 18);
    nota(QStringLiteral("A-1002"), 12);
    textoEn(QStringLiteral("A-1002"), QStringLiteral("PORTES INCLUIDOS"));
    nota(QStringLiteral("A-1003"), 10);
    Tprn_f_cdto r(fuentesFactura(), entorno());
    // The constructor leaves the new report in the global pointer of its layout.
    EXPECT_EQ(prn_f_cdto_, &r);
    EXPECT_EQ(r.title, QStringLiteral("Factura de Crédito"));
    // Default parts: the standard title, the totals broken down by rate and prices with tax.
    // Ajustar comes before printing in all these tests, as it fits the bands and labels to the
    // parts asked for.
    r.Ajustar({});
    const QStringList p = paginas(texto(r));
    // This has to stop the test on failure, because both pages are indexed just below.
    ASSERT_EQ(p.size(), 2) << p.join(QStringLiteral("\n----\n")).toStdString();
    const QString primera = p[0], segunda = p[1];

    for (const char* t : {"FERRETERIA LOPEZ S.L.", "B12345678", "Inscrita en el Registro Mercantil", "Gracias por su compra",
                          "TALLERES GARCIA", "COMPRAS", "A87654321", "08001", "Factura", "Página 1", "Uds.", "Referencia",
                          "Artículo", "Precio", "%Dto.", "Precio F.", "%IVA", "Total"})
        EXPECT_TRUE(primera.contains(QString::fromUtf8(t))) << t << "\n" << primera.toStdString();
    // Number, series, town and long date are all on one line. 7 March 2022 was a Monday, so the
    // weekday is worked out from the date, not stored.
    EXPECT_TRUE(contiene(primera, QStringLiteral("Factura nº\\s+125\\s+FA\\s+ALCALA a lunes, 7\\s+de marzo\\s+de\\s+2022")))
        << primera.toStdString();
    EXPECT_TRUE(contiene(primera, QStringLiteral("Albarán nº\\s+A-1001")));
    // A line: quantity, reference, description, price 3 decimals, discount, net price 3, rate, amount 2.
    EXPECT_TRUE(contiene(
        primera,
        QStringLiteral("\\n\\s*2\\s+RA-1001-1\\s+ARTICULO 1 DE A-1001\\s+12,100\\s+0\\s+12,100\\s+21,00\\s+24,20\\n")))
        << primera.toStdString();

    // The second page: the page header, no company or client.
    EXPECT_TRUE(contiene(segunda, QStringLiteral("Factura nº\\s+125\\s+FA")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Página 2")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("Referencia")));
    EXPECT_TRUE(segunda.contains(QStringLiteral("%IVA")));
    EXPECT_FALSE(segunda.contains(QStringLiteral("TALLERES GARCIA")));
    EXPECT_FALSE(segunda.contains(QStringLiteral("B12345678")));
    // Where the page break falls among the notes is not fixed here, so headings and lines are
    // looked for in both pages joined.
    const QString todo = primera + segunda;
    // Exactly one heading for each note: a note that runs on to the next page does not repeat it.
    for (const char* n : {"A-1001", "A-1002", "A-1003"})
        EXPECT_EQ(todo.count(QRegularExpression(QStringLiteral("Albarán nº\\s+") + QString::fromLatin1(n))), 1) << n;
    // indexOf gives -1 for a text that is not there, which would pass this comparison too. The
    // count of headings above is what proves that they are printed; these two lines prove only the
    // order.
    EXPECT_LT(todo.indexOf(QStringLiteral("Albarán nº")), todo.indexOf(QStringLiteral("ARTICULO 1 DE A-1001")));
    // The line break after the number picks out the heading. In the article lines the same number
    // is followed by a price or by the rest of the reference.
    EXPECT_LT(todo.indexOf(QStringLiteral("A-1002\n")), todo.indexOf(QStringLiteral("ARTICULO 1 DE A-1002")));
    EXPECT_TRUE(todo.contains(QStringLiteral("ARTICULO 10 DE A-1003")));
    // The text line: its description alone.
    EXPECT_TRUE(contiene(todo, QStringLiteral("\\n\\s+PORTES INCLUIDOS\\s*\\n"))) << todo.toStdString();
    EXPECT_FALSE(todo.contains(QStringLiteral("**")));

    // The totals and the surcharges only at the foot of the last page.
    for (const char* t : {"Importe", "Dtos.Incl.", "TOTAL", "Req.5,2%", "1.260,00", "TRANSFERENCIA 30 DIAS"}) {
        // Checking the first page as well matters: a summary repeated at the foot of each page
        // would still be found on the last one.
        EXPECT_FALSE(primera.contains(QString::fromUtf8(t))) << t;
        EXPECT_TRUE(segunda.contains(QString::fromUtf8(t))) << t << "\n" << segunda.toStdString();
    }
    EXPECT_TRUE(segunda.contains(QStringLiteral("ES12 3456 7890 1234")));
    EXPECT_GT(segunda.indexOf(QStringLiteral("Dtos.Incl.")), segunda.indexOf(QStringLiteral("ARTICULO 10 DE A-1003")));
    // The single total and the exemption text belong to other settings: desglosar off, and a
    // client whose EXCENTO is S.
    EXPECT_FALSE(segunda.contains(QStringLiteral("Total Venta")));
    EXPECT_FALSE(segunda.contains(QStringLiteral("Exenta")));
}

// The same report object is prepared three times for each line count. Anything kept from one run
// to the next, such as a page count or a mark that the totals are done, would show as totals lost,
// doubled or moved in the second or third run.
TEST_F(invoicelayouts, TotalsPrintOnceOnTheLastPageInEveryRun)
{
    for (int n : {3, 40, 75}) {
        SCOPED_TRACE(n);
        // nota only adds rows, so without new sources the 40 line case would also carry the 3
        // lines of the case before.
        notas = MemorySource(QStringLiteral("TB_CDTO_CAB"), {"C_ALBARAN"});
        lineasFac = MemorySource(QStringLiteral("TB_CDTO_DET"), columnasLinea());
        // The filter from SetUp was set on the earlier source. Without setting it again, each note
        // would print the lines of both.
        lineasFac.setFilter([this](const QVariantList& fila) {
            return !notas.eof() && fila.value(0).toString() == notas.current().value(0).toString();
        });
        // The integer halves always add up to n: 3 gives 1 and 2, 75 gives 37 and 38.
        nota(QStringLiteral("1"), n / 2);
        nota(QStringLiteral("2"), n - n / 2);
        Tprn_f_cdto r(fuentesFactura(), entorno());
        r.Ajustar({});
        int paginasAntes = 0;
        for (int run = 1; run <= 3; ++run) {
            const report::PreparedReport out = r.prepare();
            // The result lists the pages where the text stands, counted from 1, so the last page
            // equals pageCount().
            const std::vector<int> con = out.findText(QStringLiteral("Dtos.Incl."), true);
            ASSERT_EQ(con.size(), 1u) << "run " << run;
            EXPECT_EQ(con.front(), out.pageCount()) << "run " << run;
            // The first run has no earlier page count to compare with.
            if (run > 1) {
                EXPECT_EQ(out.pageCount(), paginasAntes);
            }
            paginasAntes = out.pageCount();
        }
        // With 3 lines the first page is also the last, so the totals have to appear beside the
        // full first page header.
        if (n == 3) {
            EXPECT_EQ(paginasAntes, 1);
        }
    }
}

// On a single page the parts of a first page and of a last page must all be present together:
// company, client, note heading, lines and totals.
TEST_F(invoicelayouts, OneNoteOnOnePage)
{
    nota(QStringLiteral("77"), 4);
    Tprn_f_cdto r(fuentesFactura(), entorno());
    r.Ajustar({});
    const QStringList p = paginas(texto(r));
    ASSERT_EQ(p.size(), 1);
    for (const char* t : {"TALLERES GARCIA", "Página 1", "Albarán nº", "ARTICULO 4 DE 77", "Importe", "1.000,00", "Neto 21%",
                          "600,00", "Iva 21%", "126,00", "Req.5,2%", "TOTAL", "1.260,00"})
        EXPECT_TRUE(p[0].contains(QString::fromUtf8(t))) << t << "\n" << p[0].toStdString();
}

// The notes drive the printing. The invoice and client rows are filled in here, yet with no note
// there is nothing to walk and no page comes out.
TEST_F(invoicelayouts, InvoiceWithoutNotesPrintsNoPage)
{
    Tprn_f_cdto r(fuentesFactura(), entorno());
    r.Ajustar({});
    EXPECT_EQ(r.prepare().pageCount(), 0);
    // A note without lines prints neither heading nor lines.
    notas.addRow({QStringLiteral("VACIO")});
    nota(QStringLiteral("8"), 1);
    // The same report prints again after rows were added to its sources, and picks them up because
    // it reads the fixture's own objects. VACIO comes first, so it also shows that an empty note
    // does not stop the ones behind it.
    const QString t = texto(r);
    EXPECT_FALSE(t.contains(QStringLiteral("VACIO")));
    EXPECT_TRUE(contiene(t, QStringLiteral("Albarán nº\\s+8")));
}

// The fifth option letter chooses how the invoice number is shown. With L, number and year are
// written into the label itself, as A/15/21 for number 15 of 2021; otherwise the label is plain
// and the number is printed apart.
TEST_F(invoicelayouts, NumberStyleOfPositionFive)
{
    // A narrow row is enough, as only the number and the date are looked at in this test.
    factura = MemorySource(QStringLiteral("TB_FAC_CDTO"), {"C_FACTURA", "FECHA", "TOTAL_EU"});
    factura.addRow({QStringLiteral("      15"), QDate(2021, 5, 3), 100.0});
    factura.first();
    nota(QStringLiteral("1"), 45);  // two pages: both number lines
    struct Caso {
        const char* opciones;
        const char* esperado;
        bool numeroAparte;
    };
    for (const Caso& c : {Caso{"NNNNLNNNNNNNPNNNNNNNNNNNNNNNNN", "Factura nº : A/15/21\\s+FA", false},
                          Caso{"NNNNNNNNNNNNPNNNNNNNNNNNNNNNNN", "Factura nº\\s+15\\s+FA", true}}) {
        SCOPED_TRACE(c.opciones);
        // The options are set before the report is built and adjusted, so each case needs a new
        // report.
        menu.OpcionesGenerales.Asignar(c.opciones);
        Tprn_f_cdto r(fuentesFactura(), entorno());
        r.Ajustar({});
        const QStringList p = paginas(texto(r));
        ASSERT_EQ(p.size(), 2);
        for (const QString& pagina : p) {
            EXPECT_TRUE(contiene(pagina, QString::fromUtf8(c.esperado))) << pagina.toStdString();
            // The separate form is also checked for absence, so that a page cannot show the number
            // in both ways at once.
            EXPECT_EQ(contiene(pagina, QStringLiteral("Factura nº\\s+15\\s+FA")), c.numeroAparte) << pagina.toStdString();
        }
        // The two-digit year is followed by one blank on both number lines.
        for (const char* nombre : {"lb_factura", "lb_factura2"})
            EXPECT_EQ(r.element<report::Label>(QString::fromLatin1(nombre))->caption,
                      c.numeroAparte ? QStringLiteral("Factura nº") : QStringLiteral("Factura nº : A/15/21 "));
    }
}

// The thirteenth option letter selects the tax regime, which changes the tax name in the slot
// labels and in the rate column heading. The words Neto and Req. stay the same under every regime.
TEST_F(invoicelayouts, SlotLabelsAndRateHeadingByRegime)
{
    nota(QStringLiteral("1"), 1, 1);
    nota(QStringLiteral("2"), 1, 0);  // tax type 0: an empty rate cell
    struct Caso {
        char regimen;
        const char *impuesto, *cabeza;
    };
    for (const Caso& c :
         {Caso{'P', "Iva ", "%IVA"}, Caso{'I', "IGIC ", "%IGIC"}, Caso{'C', "IPSI ", "%IPSI"}, Caso{'N', "neto1", "%IGI"}}) {
        SCOPED_TRACE(c.regimen);
        std::string o = "NNNNNNNNNNNNPNNNNNNNNNNNNNNNNN";
        // Index 12 is the thirteenth letter; all the others stay as in the common setting.
        o[12] = c.regimen;
        menu.OpcionesGenerales.Asignar(o);
        Tprn_f_cdto r(fuentesFactura(), entorno());
        r.Ajustar({});
        const QString t = texto(r);
        // Asking for blanks and Total right after the heading keeps %IGI from being satisfied by
        // %IGIC.
        EXPECT_TRUE(contiene(t, QString::fromUtf8(c.cabeza) + QStringLiteral("\\s+Total"))) << t.toStdString();
        for (const char* s : {"Neto 21%", "Neto 10%", "Neto 4%", "Req.5,2%", "Req.1,4%", "Req.0,5%"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        // Under N only the column heading and the Neto and Req. labels are checked; the neto1 of
        // that case is not compared with anything.
        if (c.regimen != 'N') {
            for (const char* tasa : {"21%", "10%", "4%"})
                EXPECT_TRUE(t.contains(QString::fromUtf8(c.impuesto) + QString::fromUtf8(tasa))) << tasa;
        }
        EXPECT_FALSE(t.contains(QStringLiteral("Neto 0%")));  // the fourth slot is left off
        EXPECT_FALSE(t.contains(QStringLiteral("Req.0%")));
        // The rate cell of the line of type 1, and none on the line of type 0.
        EXPECT_TRUE(contiene(t, QStringLiteral("ARTICULO 1 DE 1\\s+12,100\\s+0\\s+12,100\\s+21,00\\s+24,20")));
        // Here the amount follows the net price directly. A rate printed as 0,00 or any other
        // figure between them would break the match.
        EXPECT_TRUE(contiene(t, QStringLiteral("ARTICULO 1 DE 2\\s+12,100\\s+0\\s+12,100\\s+24,20")));
    }
}

// The switch governs the company's name, tax number, address and telephone. The logo, the register
// text, the closing text and the town in the date line print whatever its value.
TEST_F(invoicelayouts, LetterheadOnlyForS)
{
    nota(QStringLiteral("1"), 2);
    imagen(QStringLiteral("vendaro.jpg"));
    // Si is tried because it begins with S: the whole value has to match, not just its first
    // letter.
    for (const char* valor : {"S", "N", "Si"}) {
        SCOPED_TRACE(valor);
        menu.ImprimirMembrete = valor;
        Tprn_f_cdto r(fuentesFactura(), entorno());
        r.Ajustar({});
        const QString t = texto(r);
        const bool membrete = std::string(valor) == "S";
        for (const char* e : {"FERRETERIA LOPEZ", "B12345678", "C/ MAYOR 5", "918887766"})
            EXPECT_EQ(t.contains(QString::fromUtf8(e)), membrete) << e;
        EXPECT_TRUE(t.contains(QStringLiteral("Inscrita en el Registro Mercantil")));
        EXPECT_TRUE(t.contains(QStringLiteral("Gracias por su compra")));
        EXPECT_TRUE(t.contains(QStringLiteral("ALCALA a lunes")));  // the date line keeps the town
        const report::PreparedReport out = r.prepare();
        bool logo = false;
        // An image item may be on the page with no picture loaded, so the item's kind alone does
        // not prove that a logo was drawn.
        for (const report::PageItem& it : out.pages.front().items)
            logo = logo || (it.kind == report::PageItem::Image && !it.image.isNull());
        EXPECT_TRUE(logo);
    }
}

// Option 1 drops the price columns and their headings, option 2 drops the note headings. Quantity,
// reference and description stay under all three, and a text line prints its description alone.
TEST_F(invoicelayouts, TextLinesUnderEachPrintOption)
{
    nota(QStringLiteral("1"), 1);
    textoEn(QStringLiteral("1"), QStringLiteral("PORTES INCLUIDOS"));
    for (int opcion : {0, 1, 2}) {
        SCOPED_TRACE(opcion);
        Tprn_f_cdto r(fuentesFactura(), entorno());
        TPartesFactura partes;
        partes.opcionImpresion = opcion;
        r.Ajustar(partes);
        const QString t = texto(r);
        EXPECT_TRUE(contiene(t, QStringLiteral("\\n\\s+PORTES INCLUIDOS\\s*\\n"))) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("**")));
        EXPECT_EQ(t.contains(QStringLiteral("Precio F.")), opcion != 1);
        EXPECT_EQ(contiene(t, QStringLiteral("ARTICULO 1 DE 1\\s+12,100")), opcion != 1);
        EXPECT_TRUE(contiene(t, QStringLiteral("\\n\\s*2\\s+R1-1\\s+ARTICULO 1 DE 1")));
        EXPECT_EQ(t.contains(QStringLiteral("Albarán nº")), opcion != 2);
    }
}

// Three settings at once: a title that replaces the standard one, an exempt client and desglosar
// off, which puts a single Total Venta in place of the whole breakdown. The payment terms are not
// part of the breakdown and stay.
TEST_F(invoicelayouts, TitleExemptionAndSingleTotal)
{
    nota(QStringLiteral("1"), 2);
    clientes = MemorySource(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "EXCENTO"});
    clientes.addRow({QStringLiteral("EMBAJADA"), QStringLiteral("S")});
    clientes.first();
    Tprn_f_cdto r(fuentesFactura(), entorno());
    TPartesFactura partes;
    partes.titulo = QStringLiteral("Factura Rectificativa");
    partes.desglosar = false;
    r.Ajustar(partes);
    const QString t = texto(r);
    EXPECT_TRUE(t.contains(QStringLiteral("Factura Rectificativa")));
    EXPECT_TRUE(t.contains(QStringLiteral("Factura Exenta de Impuestos")));
    EXPECT_TRUE(contiene(t, QStringLiteral("Total Venta :\\s+1.260,00"))) << t.toStdString();
    // The comparison is case-sensitive, so TOTAL is not found in Total Venta or in the Total
    // column heading.
    for (const char* s : {"Importe", "Neto 21%", "Iva 21%", "Req.", "Dtos.Incl.", "TOTAL"})
        EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
    EXPECT_TRUE(t.contains(QStringLiteral("TRANSFERENCIA 30 DIAS")));
}

// The total has to run on across notes. Started again at the second note it would give 2,00, and
// stopped after the first 6,00, instead of 8,00.
TEST_F(invoicelayouts, DiscountTotalAddsEveryNote)
{
    nota(QStringLiteral("1"), 3, 1, 1.0);  // 3 lines of 2 units, 1,00 off each unit
    nota(QStringLiteral("2"), 2, 1, 0.5);
    struct Caso {
        bool bruto;
        const char* esperado;
    };
    // Over both notes: 3 lines x 2 units x 1,00 and 2 lines x 2 units x 0,50, by either expression.
    for (const Caso& c : {Caso{true, "8,00"}, Caso{false, "8,00"}}) {
        Tprn_f_cdto r(fuentesFactura(), entorno());
        TPartesFactura partes;
        partes.preciosConImpuesto = c.bruto;
        r.Ajustar(partes);
        const QString t = texto(r);
        // The label and its amount may be on different lines, so the pattern lets anything, line
        // breaks included, stand between them. The word boundary before the 8 keeps an amount such
        // as 18,00 from counting as 8,00.
        EXPECT_TRUE(contiene(t, QStringLiteral("Dtos.Incl.[\\s\\S]*\\b") + QString::fromUtf8(c.esperado) + "\\b"))
            << t.toStdString();
        // With tax a unit goes from 12,100 to 11,100; without tax it goes from 10,000 to 9,000.
        // The discount in money is 1,00 in both, which is why the two cases expect the same total.
        EXPECT_EQ(contiene(t, QStringLiteral("ARTICULO 1 DE 1\\s+12,100\\s+0\\s+11,100")), c.bruto) << t.toStdString();
    }
}

// Pages are drawn as images and sampled at points given in millimetres. Each picture has its own
// plain colour, so the colour at a point tells which picture covers it.
TEST_F(invoicelayouts, PicturesAtTheirPlacesOnThePaper)
{
    nota(QStringLiteral("1"), 45);  // two pages
    // Turns millimetres into pixels at 50 dots per inch, the same resolution that out.image is
    // asked for; the two have to change together. For example, 100 mm gives 100 / 25.4 x 50 =
    // 196.85, cut to pixel 196.
    auto color = [](const QImage& i, double xmm, double ymm) {
        return i.pixelColor(int(xmm / 25.4 * 50), int(ymm / 25.4 * 50));
    };
    // The limits are loose because the pictures are JPEG files, which do not keep colours exactly,
    // and drawing them at another size can alter them a little more.
    auto rojo = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    auto azul = [](QColor c) { return c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    auto verde = [](QColor c) { return c.green() > 150 && c.red() < 80 && c.blue() < 80; };
    auto blanco = [](QColor c) { return c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    {
        // First without pictures: the places of the strip, the foot and the logo are white. The
        // colours found afterwards can then only come from the pictures.
        Tprn_f_cdto r(fuentesFactura(), entorno());
        r.Ajustar({});
        const report::PreparedReport out = r.prepare();
        ASSERT_EQ(out.pageCount(), 2);
        const QImage i = out.image(0, 50);
        EXPECT_TRUE(blanco(color(i, 5, 150)));
        EXPECT_TRUE(blanco(color(i, 100, 280)));
        EXPECT_TRUE(blanco(color(i, 30, 20)));
    }
    imagen(QStringLiteral("vendaro.jpg"), Qt::red);
    imagen(QStringLiteral("ven_cif.jpg"), Qt::blue);
    imagen(QStringLiteral("vendaro_pie.jpg"), Qt::green);
    Tprn_f_cdto r(fuentesFactura(), entorno());
    r.Ajustar({});
    const report::PreparedReport out = r.prepare();
    // image() counts pages from 0, while findText counts them from 1.
    for (int pagina : {0, 1}) {
        SCOPED_TRACE(pagina);
        const QImage i = out.image(pagina, 50);
        // The side strip inside the left margin, from 15.9 to 270.2 mm.
        EXPECT_TRUE(azul(color(i, 5, 20)));
        EXPECT_TRUE(azul(color(i, 5, 265)));
        EXPECT_TRUE(blanco(color(i, 5, 12)));
        // White at 8 mm across shows that the strip is narrower than that and keeps clear of the
        // printed area.
        EXPECT_TRUE(blanco(color(i, 8, 150)));
        // The foot picture from 9.9 to 200.2 mm across, 267 to 287.3 mm down.
        EXPECT_TRUE(verde(color(i, 12, 277)));
        EXPECT_TRUE(verde(color(i, 198, 277)));
        EXPECT_TRUE(blanco(color(i, 100, 290)));
        // The logo at the top left of each header band.
        EXPECT_TRUE(rojo(color(i, 30, 20)));
    }
}

// Runs the same data through three related layouts to fix what differs between them: series
// letters, note heading, rate column, paper and the pages that carry the logo.
TEST_F(invoicelayouts, OtherMembersWithTheirOwnTexts)
{
    nota(QStringLiteral("1"), 45);  // two pages
    imagen(QStringLiteral("vendaro.jpg"), Qt::red);
    imagen(QStringLiteral("vendaro_pie.jpg"), Qt::green);
    auto logos = [](const report::PreparedReport& out, int pagina) {
        int n = 0;
        // Picks the logo by its red first pixel; the foot picture is pure green and does not
        // count. The null test has to come before the pixel is read.
        for (const report::PageItem& it : out.pages[pagina].items)
            if (it.kind == report::PageItem::Image && !it.image.isNull() && it.image.pixelColor(0, 0).red() > 200) ++n;
        return n;
    };
    {
        Tprn_f_cdto_folio r(fuentesFactura(), entorno());
        EXPECT_EQ(prn_f_cdto_folio_, &r);
        EXPECT_EQ(r.title, QStringLiteral("Factura de Crédito"));
        r.Ajustar({});
        const QString t = texto(r);
        EXPECT_TRUE(contiene(t, QStringLiteral("Albarán nº\\s+1")));
        EXPECT_FALSE(t.contains(QStringLiteral("Simplificada")));
        // This layout has no rate column, so both its heading and the 21,00 of each line must be
        // absent.
        EXPECT_FALSE(t.contains(QStringLiteral("%IVA")));
        EXPECT_FALSE(t.contains(QStringLiteral("21,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("Factura nº")));
        EXPECT_TRUE(contiene(t, QStringLiteral("Factura nº\\s+125\\s+FA")));
        const report::PreparedReport out = r.prepare();
        ASSERT_EQ(out.pageCount(), 2);
        EXPECT_NEAR(out.setup.paperWidth(), 215.9, 0.1);
        // The logo is on the first page only here, unlike the cash ticket on the same paper
        // further down, which repeats it on each page.
        EXPECT_EQ(logos(out, 0), 1);
        EXPECT_EQ(logos(out, 1), 0);
        EXPECT_EQ(r.element<report::ImageElement>(QStringLiteral("Imagen_cif1"))->enabled, false);
    }
    {
        Tprn_f_Ctdo r(fuentesFactura(), entorno());
        EXPECT_EQ(prn_f_Ctdo_, &r);
        EXPECT_EQ(r.title, QStringLiteral("Factura de Contado"));
        TPartesFactura partes;
        partes.desglosar = false;
        r.Ajustar(partes);
        const QString t = texto(r);
        EXPECT_TRUE(contiene(t, QStringLiteral("Factura Simplificada nº\\s+1")));
        EXPECT_TRUE(contiene(t, QStringLiteral("Factura nº\\s+125\\s+FS")));
        EXPECT_TRUE(t.contains(QStringLiteral("%IVA")));
        EXPECT_TRUE(t.contains(QStringLiteral("Total Venta :")));
        EXPECT_FALSE(t.contains(QStringLiteral("Neto 21%")));
        EXPECT_FALSE(t.contains(QStringLiteral("Dtos.Incluidos")));
        // Adjusting the same report again has to bring back what the earlier call with desglosar
        // off took away. The discount label, absent a moment ago, must now be there.
        r.Ajustar({});
        const QString d = texto(r);
        EXPECT_TRUE(d.contains(QStringLiteral("Dtos.Incluidos")));
        const report::PreparedReport out = r.prepare();
        ASSERT_EQ(out.pageCount(), 2);
        // Found on page 2 and nowhere else, so the breakdown waits for the last page in this
        // layout too.
        EXPECT_EQ(out.findText(QStringLiteral("Dtos.Incluidos"), true), std::vector<int>{2});
        EXPECT_FALSE(d.contains(QStringLiteral("Exenta")));
    }
    {
        Tprn_f_Ctdo_folio r(fuentesFactura(), entorno());
        EXPECT_EQ(prn_f_Ctdo_folio_, &r);
        EXPECT_EQ(r.title, QStringLiteral("Factura Venta Rápida"));
        r.Ajustar({});
        const QString t = texto(r);
        EXPECT_TRUE(contiene(t, QStringLiteral("Factura Simplificada nº\\s+1")));
        EXPECT_TRUE(contiene(t, QStringLiteral("Factura nº\\s+125\\s+FS")));
        EXPECT_FALSE(t.contains(QStringLiteral("%IVA")));
        const report::PreparedReport out = r.prepare();
        ASSERT_EQ(out.pageCount(), 2);
        EXPECT_EQ(logos(out, 0), 1);
        EXPECT_EQ(logos(out, 1), 1);
        EXPECT_EQ(r.element<report::ImageElement>(QStringLiteral("Imagen_cif1"))->enabled, false);
    }
}

// Every count from 1 to 40 is tried because the hard case is the one where the lines fill the page
// and the totals no longer fit below them. Where that happens depends on band heights, so the test
// sweeps over it instead of naming a count.
TEST_F(invoicelayouts, A5TotalsOnceOnTheLastPageWhateverTheLineCount)
{
    bool paginaPropia = false;
    for (int n = 1; n <= 40; ++n) {
        SCOPED_TRACE(n);
        // New sources for each count, with the filter set again, so that exactly n lines are
        // printed.
        notas = MemorySource(QStringLiteral("TB_CDTO_CAB"), {"C_ALBARAN"});
        lineasFac = MemorySource(QStringLiteral("TB_CDTO_DET"), columnasLinea());
        lineasFac.setFilter([this](const QVariantList& fila) {
            return !notas.eof() && fila.value(0).toString() == notas.current().value(0).toString();
        });
        nota(QStringLiteral("1"), n);
        Tprn_f_cdto_a5 r(fuentesFactura(), entorno());
        r.Ajustar({});
        int paginasAntes = 0;
        for (int run = 1; run <= 3; ++run) {
            const report::PreparedReport out = r.prepare();
            const std::vector<int> con = out.findText(QStringLiteral("Neto 21%"), true);
            ASSERT_EQ(con.size(), 1u) << "run " << run;
            EXPECT_EQ(con.front(), out.pageCount()) << "run " << run;
            if (run > 1) {
                EXPECT_EQ(out.pageCount(), paginasAntes);
            }
            paginasAntes = out.pageCount();
            // Line n is the last one. If it stands on an earlier page than the final one, the
            // totals have a page to themselves; one such count in the whole sweep is enough for
            // the check after the loop.
            const std::vector<int> ultimaLinea = out.findText(QStringLiteral("ARTICULO %1 DE 1").arg(n), true);
            ASSERT_EQ(ultimaLinea.size(), 1u);
            paginaPropia = paginaPropia || ultimaLinea.front() < out.pageCount();
        }
    }
    EXPECT_TRUE(paginaPropia);  // some count leaves no room under the lines
}

// The half-size pair, credit and cash, goes through the same checks. The case holds what differs:
// series, title, note heading, margins and the height of the summary when it shows one total.
TEST_F(invoicelayouts, A5MembersWithTheirOwnTexts)
{
    nota(QStringLiteral("1"), 3);
    clientes = MemorySource(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "NIF", "TELEFONO", "FAX", "EXCENTO"});
    clientes.addRow({QStringLiteral("EMBAJADA"), QStringLiteral("X1234567"), 915554433, 0, QStringLiteral("S")});
    clientes.first();
    // All three pictures are supplied on purpose: only then does a count of one prove that the
    // layout leaves out the strip and the foot picture.
    imagen(QStringLiteral("vendaro.jpg"), Qt::red);
    imagen(QStringLiteral("ven_cif.jpg"), Qt::blue);
    imagen(QStringLiteral("vendaro_pie.jpg"), Qt::green);
    struct Caso {
        bool credito;
        const char* serie;
        const char* trabajo;
        const char* nota;
        double margenLateral, margenInferior, alturaTotalUnico;
    };
    // A delivery note is headed as a delivery note on every paper; a cash ticket as a simplified invoice.
    for (const Caso& c : {Caso{true, "FA", "Factura de Crédito", "Albarán nº", 0, 10, 8.8},
                          Caso{false, "FS", "Factura de Contado", "Factura Simplificada nº", 5, 7, 10.6}}) {
        SCOPED_TRACE(c.serie);
        // Held through the common base, so that both layouts are adjusted, prepared and read by
        // the same code.
        std::unique_ptr<TFacturaVenta> r;
        if (c.credito) r = std::make_unique<Tprn_f_cdto_a5>(fuentesFactura(), entorno());
        else r = std::make_unique<Tprn_f_Ctdo_a5>(fuentesFactura(), entorno());
        EXPECT_EQ(r->title, QString::fromUtf8(c.trabajo));
        r->Ajustar({});
        const report::PreparedReport out = r->prepare();
        ASSERT_EQ(out.pageCount(), 1);
        EXPECT_NEAR(out.setup.paperWidth(), 210, 0.1);
        EXPECT_NEAR(out.setup.paperHeight(), 148, 0.1);
        EXPECT_DOUBLE_EQ(out.setup.leftMargin, c.margenLateral);
        EXPECT_DOUBLE_EQ(out.setup.rightMargin, c.margenLateral);
        EXPECT_DOUBLE_EQ(out.setup.bottomMargin, c.margenInferior);
        int imagenes = 0;
        for (const report::PageItem& it : out.pages[0].items)
            if (it.kind == report::PageItem::Image && !it.image.isNull()) ++imagenes;
        EXPECT_EQ(imagenes, 1);  // the logo alone: no side strip, no foot picture
        const QString t = texto(*r);
        EXPECT_TRUE(contiene(t, QString::fromUtf8(c.nota) + QStringLiteral("\\s+1")));
        EXPECT_EQ(t.contains(QStringLiteral("Simplificada")), !c.credito);
        EXPECT_TRUE(contiene(t, QStringLiteral("Factura nº\\s+125\\s+") + QString::fromLatin1(c.serie)));
        for (const char* s : {"EMBAJADA", "X1234567", "915554433", "Inscrita en el Registro", "Gracias por su compra",
                              "Neto 21%", "TOTAL", "1.260,00"})
            EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        // The exempt client gets no exemption text on this paper, and the company's name and tax
        // number are absent although its register text is printed.
        for (const char* s : {"FERRETERIA LOPEZ", "B12345678", "%IVA", "21,00 ", "Exenta", "Dtos.", "Total Venta"})
            EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s;
        // Looks for a 0 standing alone at the end of a line. An amount such as 1.260,00 does not
        // match, since its last 0 follows another digit and there is no word boundary between
        // them.
        EXPECT_FALSE(contiene(t, QStringLiteral("\\b0\\n")));  // the fax of 0 is left out

        TPartesFactura partes;
        partes.desglosar = false;
        r->Ajustar(partes);
        // The summary band takes another height once the breakdown gives way to the single total,
        // and that height differs between the two layouts.
        EXPECT_NEAR(r->summary().height, c.alturaTotalUnico, 0.05);
        const QString u = texto(*r);
        EXPECT_TRUE(contiene(u, QStringLiteral("Total Venta :\\s+1.260,00 €"))) << u.toStdString();
        EXPECT_FALSE(u.contains(QStringLiteral("Neto 21%")));
        EXPECT_EQ(r->prepare().findText(QStringLiteral("Total Venta"), true), std::vector<int>{1});
    }
}

// The paper already carries the captions, so the layouts print values alone. A caption or picture
// that slipped in would be printed over the form.
TEST_F(invoicelayouts, PrePrintedStationeryCarriesDataOnly)
{
    clientes = MemorySource(QStringLiteral("TB_CLIENTES"),
                            {"NOMBRE", "CODIGO", "NIF", "DOMICILIO", "LOCALIDAD", "CODPOSTAL", "PROVINCIA"});
    clientes.addRow({QStringLiteral("TALLERES GARCIA"), QStringLiteral("C0042"), QStringLiteral("A87654321"),
                     QStringLiteral("AV. DEL SOL 12"), QStringLiteral("TORREJON"), 8001, QStringLiteral("MADRID")});
    clientes.first();
    // The second slot gets rate 0 while the invoice still has a base of 300 and a tax of 30 in it,
    // to see which of its figures are kept. 210000 is 21% on the same scale as the surcharge
    // rates.
    menu.TiposIva = {210000, 0, 40000, 0};
    nota(QStringLiteral("A-7"), 45);
    textoEn(QStringLiteral("A-7"), QStringLiteral("PORTES INCLUIDOS"));
    imagen(QStringLiteral("vendaro.jpg"));
    struct Caso {
        bool credito;
        const char *serie, *trabajo;
    };
    for (const Caso& c : {Caso{true, "CR", "Factura de Creditos"}, Caso{false, "CT", "Factura de Contado"}}) {
        SCOPED_TRACE(c.serie);
        std::unique_ptr<TFacturaPreimpresa> r;
        if (c.credito) r = std::make_unique<Tprn_f_Cdto_tarven>(fuentesFactura(), entorno());
        else r = std::make_unique<Tprn_f_Ctdo_tarven>(fuentesFactura(), entorno());
        EXPECT_EQ(r->title, QString::fromUtf8(c.trabajo));
        TPartesFactura partes;
        partes.preciosConImpuesto = false;
        r->Ajustar(partes);
        const report::PreparedReport out = r->prepare();
        ASSERT_EQ(out.pageCount(), 2);
        // Stricter than in the other tests: not even an empty image item may be on the page,
        // although a logo picture is available.
        for (const report::Page& pg : out.pages)
            for (const report::PageItem& it : pg.items) EXPECT_NE(it.kind, report::PageItem::Image);
        const QStringList p = paginas(texto(*r));
        ASSERT_EQ(p.size(), 2);
        for (int i = 0; i < 2; ++i) {
            // The client and the invoice head every page, the first too.
            EXPECT_TRUE(contiene(p[i], QStringLiteral("C0042\\s+A87654321\\s+125\\s+") + QString::fromLatin1(c.serie) +
                                           QStringLiteral("\\s+07/03/2022\\s+TRANSFERENCIA 30 DIAS\\s+") +
                                           QString::number(i + 1)))
                << p[i].toStdString();
            // The tax number appears twice on each page: once in the row with the invoice data and
            // once more apart from it.
            EXPECT_EQ(p[i].count(QStringLiteral("A87654321")), 2);
            for (const char* s : {"TALLERES GARCIA", "AV. DEL SOL 12", "08001"})
                EXPECT_TRUE(p[i].contains(QString::fromUtf8(s))) << s;
            for (const char* s : {"Factura", "Uds.", "Referencia", "Página", "FERRETERIA", "Importe", "TOTAL"})
                EXPECT_FALSE(p[i].contains(QString::fromUtf8(s))) << s;
        }
        // Both the credit and the cash layout head the note with this same text.
        EXPECT_TRUE(contiene(p[0], QStringLiteral("Albaran de Contado nº\\s+A-7")));
        // Net fields: code, quantity, description, price, amount; no reference or discount.
        EXPECT_TRUE(contiene(p[0], QStringLiteral("\\n\\s*ART1\\s+2\\s+ARTICULO 1 DE A-7\\s+10,000\\s+20,00\\n")))
            << p[0].toStdString();
        EXPECT_FALSE(p[0].contains(QStringLiteral("RA-7-1")));
        // The summary once, after the last line: slot 1 in use, slot 2 at rate 0 keeps its base only.
        EXPECT_FALSE(p[0].contains(QStringLiteral("1.260,00")));
        const QString u = p[1];
        EXPECT_GT(u.indexOf(QStringLiteral("1.260,00")), u.indexOf(QStringLiteral("PORTES INCLUIDOS")));
        for (const char* s : {"21%", "5,2%", "1.000,00", "600,00", "126,00", "300,00"})
            EXPECT_TRUE(u.contains(QString::fromUtf8(s))) << s << "\n" << u.toStdString();
        // At rate 0 the slot loses its tax of 30,00 and its surcharge rate of 1,4%. The label's
        // own name must not show up as text in the place left empty.
        for (const char* s : {"30,00", "1,4%", "lb_req2"}) EXPECT_FALSE(u.contains(QString::fromUtf8(s))) << s;
        EXPECT_TRUE(u.contains(QStringLiteral("0%")));  // the second slot's rate label under IVA
        // The foot keeps its full height on this paper, whatever is printed in it.
        EXPECT_DOUBLE_EQ(r->pageFooter().height, 38.1);
    }
}

// This layout prints the one sale that is current, with the total and payment terms on every page
// instead of only the last. Its payment terms here are those of the client's D_FPAGO, and the
// exempt client gets no exemption text.
TEST_F(invoicelayouts, DirectInvoiceOfAnExemptClientsSale)
{
    clientes = MemorySource(QStringLiteral("TB_CLIENTES"), {"NOMBRE", "NIF", "EXCENTO", "D_FPAGO"});
    clientes.addRow(
        {QStringLiteral("EMBAJADA"), QStringLiteral("X1234567"), QStringLiteral("S"), QStringLiteral("GIRO A 60 DIAS")});
    clientes.first();
    menu.ImprimirMembrete = "N";  // no switch on this layout: the company prints all the same
    nota(QStringLiteral("A-9"), 44);
    textoEn(QStringLiteral("A-9"), QStringLiteral("PORTES INCLUIDOS"));
    // Adding rows is not enough here: the line filter needs a current note, and this puts the
    // cursor on it.
    notas.first();  // the sale on screen
    Tprn_f_cdtos r(fuentesFactura(), entorno());
    EXPECT_EQ(prn_f_cdtos_, &r);
    EXPECT_EQ(r.title, QStringLiteral("Factura de Crédito"));
    r.OpcionImpresion = 1;  // not read: text lines as under option 0
    r.Ajustar(false);
    const report::PreparedReport out = r.prepare();
    EXPECT_NEAR(out.setup.paperWidth(), 215.9, 0.1);
    const QStringList p = paginas(texto(r));
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("FERRETERIA LOPEZ")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("EMBAJADA")));
    EXPECT_TRUE(contiene(p[0], QStringLiteral("Factura nº\\s+125\\s+FA")));
    EXPECT_TRUE(contiene(p[0], QStringLiteral("Albaran de Credito nº\\s+A-9")));
    EXPECT_TRUE(contiene(p[0], QStringLiteral("PVP\\s+%Dto.\\s+PVF\\s+Total"))) << p[0].toStdString();
    EXPECT_TRUE(
        contiene(p[0], QStringLiteral("\\n\\s*2\\s+RA-9-1\\s+ARTICULO 1 DE A-9\\s+12,100\\s+0\\s+12,100\\s+24,20\\n")))
        << p[0].toStdString();
    // The note heading stands on the first page only, even though the sale runs over both.
    EXPECT_FALSE(p[1].contains(QStringLiteral("Albaran de Credito")));
    EXPECT_TRUE(contiene(p[1], QStringLiteral("\\n\\s+PORTES INCLUIDOS\\s*\\n")));
    for (const QString& pagina : p) {
        EXPECT_TRUE(contiene(pagina, QStringLiteral("Total Factura...:\\s+1.260,00")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("GIRO A 60 DIAS")));
        for (const char* s : {"%IVA", "Exenta", "Neto 21%", "**"}) EXPECT_FALSE(pagina.contains(QString::fromUtf8(s))) << s;
    }
}

// The same direct invoice with the tax summary. As the summary is on every page, its figures are
// taken from the invoice row before printing and do not depend on lines already printed.
TEST_F(invoicelayouts, DirectInvoiceWithItsTaxSummaryOnEveryPage)
{
    factura = MemorySource(QStringLiteral("TB_FAC_CDTO"),
                           {"C_FACTURA", "FECHA", "IMPORTE_EU", "NETO1_EU", "IVA1_EU", "REQ1_EU", "TOTAL_EU"});
    factura.addRow({QStringLiteral("     126"), QDate(2022, 3, 8), 1210.0, 1000.0, 210.0, 52.0, 1200.0});
    factura.first();
    // The texts come back in the order base, discount, each filled with blanks to eight
    // characters. The 62,00 agrees with the row: 1000 + 210 + 52 = 1262, against a total of 1200.
    const auto textos = TFacturaDirecta::TextosDeFactura(factura);
    EXPECT_EQ(textos.first, QStringLiteral("1.000,00"));
    EXPECT_EQ(textos.second, QStringLiteral("   62,00"));
    nota(QStringLiteral("A-9"), 44);
    textoEn(QStringLiteral("A-9"), QStringLiteral("PORTES INCLUIDOS"));
    notas.first();
    for (int opcion : {0, 1, 2}) {
        SCOPED_TRACE(opcion);
        Tprn_f_cdtoc r(fuentesFactura(), entorno());
        EXPECT_EQ(prn_f_cdtoc_, &r);
        // Option 1 leaves out the quantity and reference before the description but keeps the
        // prices, and only option 2 prints the ** of a text line. The options therefore do not
        // mean the same as in the layouts that walk all the notes.
        r.OpcionImpresion = opcion;
        r.Ajustar(false);
        // The two figures are handed over after Ajustar and before the pages are made, so that
        // they are in place when the first page prints its summary.
        r.TextosResumen(textos.first, textos.second);
        const QStringList p = paginas(texto(r));
        ASSERT_EQ(p.size(), 2);
        for (const QString& pagina : p) {
            // Neto 10% is expected although the row has no second base: slot labels follow the
            // configured rates, not the invoice's amounts.
            for (const char* s : {"Importe", "1.210,00", "Imp. Dto.", "62,00", "Importe Base", "1.000,00", "Neto 21%",
                                  "Iva 21%", "Req.5,2%", "Neto 10%", "TOTAL", "1.200,00"})
                EXPECT_TRUE(pagina.contains(QString::fromUtf8(s))) << s << "\n" << pagina.toStdString();
            EXPECT_FALSE(pagina.contains(QStringLiteral("Neto 0%")));
        }
        const QString todo = p.join(QString());
        EXPECT_TRUE(contiene(todo, QStringLiteral("ARTICULO 1 DE A-9\\s+12,100\\s+0\\s+12,100\\s+24,20")));
        EXPECT_EQ(contiene(todo, QStringLiteral("\\n\\s*2\\s+RA-9-1\\s+ARTICULO 1 DE A-9")), opcion != 1)
            << todo.toStdString();
        EXPECT_EQ(todo.contains(QStringLiteral("**")), opcion == 2);
        EXPECT_TRUE(todo.contains(QStringLiteral("PORTES INCLUIDOS")));
    }
}
