// The 76 mm tickets of a counter sale: the gift ticket over the sale's tables and the sale
// ticket whose rows the screen hands over as text, printed to PDF and read back.
#include "documents/piezasticket.h"
#include "documents/prn_tk_ctdo_r.h"
#include "documents/prn_tk_varios2.h"
#include "tests/documents/ventafixture.h"

using namespace documents;
using namespace documents::forms;

namespace {

// Prints two ticket layouts from in-memory data and checks what lands on the paper. The gift
// ticket reads the fixture's line, header and control sources. The sale ticket is fed five
// parallel string lists, one entry per row. Each test sets the menu, and the picture if wanted,
// before building the layout. It then calls prepare() and measures the page items, or goes on
// through a PDF and pdftotext to check the readable text. A sale ticket prints its rows once, so
// its text has to come from the pages already prepared.
class tickets : public doctest::VentaTest {
protected:
    void SetUp() override
    {
        // The base goes first: it fills the menu, including the series FA and FS that the first
        // test relies on, and the ticket texts are then added to it.
        VentaTest::SetUp();
        menu.CabecerasTicket = {"BIENVENIDOS", "IVA INCLUIDO", "", ""};
        menu.FinalesTicket = {"GRACIAS POR SU VISITA", "NO SE ADMITEN", "DEVOLUCIONES", "SIN TICKET", "HASTA PRONTO"};
    }
    // The company with this telephone, fax and postal code.
    void empresa(qint64 telefono, qint64 fax, int codigoPostal)
    {
        // Replaces the whole source instead of adding to it, so the base's shop record is gone and
        // repeated calls still leave one record. The row below must keep the order of these column
        // names.
        control = doctest::MemorySource(QStringLiteral("TB_CONTROL"), {"EMPRESA", "CIF", "DOMICILIO", "POBLACION",
                                                                       "COD_POSTAL", "PROVINCIA", "TELEFONO", "FAX"});
        control.addRow({QStringLiteral("BAZAR SOL"), QStringLiteral("B11111111"), QStringLiteral("C/ LUNA 1"),
                        QStringLiteral("ALICANTE"), codigoPostal, QStringLiteral("ALICANTE"), telefono, fax});
        control.first();
    }
    // The text items of the first page of a prepared layout, top to bottom as added.
    static std::vector<const report::PageItem*> textos(const report::PreparedReport& out, const QString& texto)
    {
        // Goes through all the pages and takes only items whose text is exactly the one asked for.
        // The pointers lead into `out`, which must outlive the result.
        std::vector<const report::PageItem*> r;
        for (const report::Page& p : out.pages)
            for (const report::PageItem& it : p.items)
                if (it.kind == report::PageItem::Text && it.text == texto) r.push_back(&it);
        return r;
    }
};

}  // namespace

TEST_F(tickets, GiftTicketHeadingNumberAndLinesWithoutPrices)
{
    // The postal code is given as 3001 and expected on paper as 03001.
    empresa(965554433, 965554434, 3001);
    // Three lines of 24.20 make the 72.6 of the header, and their net amounts of 20 make its base
    // of 60.
    lineasDe(3);
    cabecera(4711, QDate(2022, 3, 7), 60, {}, {}, 72.6);
    TPRN_TICKET_CTDO_R t(&lineas, &cab, &control, entorno());
    EXPECT_EQ(PRN_TICKET_CTDO_R, &t);
    EXPECT_EQ(t.title, QStringLiteral("Emisión de FACTURAS"));
    // A non-zero value picks the series SerieFS, hence the "FS-" expected before the number below.
    t.EsContado = 1;
    t.lb_cliente->caption = QStringLiteral("CLIENTE DE CONTADO");
    t.LB_FEC->caption = QStringLiteral("07/03/2022  -  12:30");
    // Brings in the menu's heading and closing texts, and the name that appears after "LE
    // ATENDIO".
    t.TextosDelMenu(QStringLiteral("MARIA"));
    const report::PreparedReport out = t.prepare();
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_NEAR(out.pages.front().width, 76, 1e-9);
    const QString x = texto(t);
    const QStringList filas = x.split(u'\n', Qt::SkipEmptyParts);
    // Without the ticket picture the ticket starts with the company's name.
    ASSERT_FALSE(filas.isEmpty());
    EXPECT_EQ(filas.first().trimmed(), QStringLiteral("BAZAR SOL"));
    // simplified() reduces runs of blanks to one, so the telephones, joined with two blanks on
    // each side of the slash, are looked for here with one.
    for (const char* s :
         {"B11111111", "C/ LUNA 1", "03001 - ALICANTE", "965554433 / 965554434", "CLIENTE DE CONTADO", "07/03/2022 - 12:30",
          "BIENVENIDOS", "IVA INCLUIDO", "LE ATENDIO MARIA", "GRACIAS POR SU VISITA", "HASTA PRONTO"})
        EXPECT_TRUE(x.simplified().contains(QString::fromUtf8(s))) << s << "\n" << x.toStdString();
    // The header holds the number padded to eight places, "    4711", and `\s*` takes up that
    // padding after the series.
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("Factura Simplificada :\\s+FS-\\s*4711")))) << x.toStdString();
    // The line break right after the description proves that nothing else, such as a price,
    // follows it on the row.
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("\\n\\s*2\\s+ARTICULO 1\\s*\\n"))));
    EXPECT_TRUE(x.contains(QStringLiteral("ARTICULO 3")));
    // In turn the unit price, the line amount, the reference and the sale's total: all are in the
    // sources, and none may reach a gift ticket.
    for (const char* s : {"12,10", "24,20", "REF0001", "72,6"}) EXPECT_FALSE(x.contains(QString::fromUtf8(s))) << s;
    // Centred across the paper: the company's name stands in the middle of the 76 mm.
    const auto empresa = textos(out, QStringLiteral("BAZAR SOL"));
    ASSERT_EQ(empresa.size(), 1u);
    // A band 75 mm wide that starts 1 mm from the left edge has its centre at 38.5 mm.
    EXPECT_NEAR(empresa.front()->rect.center().x(), 1 + 75 / 2.0, 0.01);
    EXPECT_TRUE(empresa.front()->flags & Qt::AlignHCenter);
}

TEST_F(tickets, GiftTicketPostalTelephoneAndSeriesLines)
{
    struct Tel {
        qint64 telefono, fax;
        const char* linea;
    };
    // Zero stands for no number: the slash appears only when both are present, and two zeros give
    // an empty line.
    for (const Tel& c : {Tel{965554433, 965554434, "965554433  /  965554434"}, Tel{0, 965554434, "965554434"},
                         Tel{965554433, 0, "965554433"}, Tel{0, 0, ""}})
        EXPECT_EQ(LineaTelefonos(c.telefono, c.fax), QString::fromUtf8(c.linea));
    struct Postal {
        int cp;
        const char* linea;
    };
    // A four-digit code gets a leading zero, tried at both ends of the range, 1000 and 9999. Codes
    // 28801 and 999 stay as they are. The blanks after the town are dropped.
    for (const Postal& c : {Postal{1000, "01000 - ALICANTE"}, Postal{9999, "09999 - ALICANTE"},
                            Postal{28801, "28801 - ALICANTE"}, Postal{999, "999 - ALICANTE"}})
        EXPECT_EQ(LineaPostal(c.cp, QStringLiteral("ALICANTE  ")), QString::fromUtf8(c.linea));

    struct Caso {
        int esContado;
        qint64 telefono, fax;
        int cp;
        const char* serie;
        const char* telefonos;
        const char* postal;
    };
    lineasDe(1);
    cabecera(12, QDate(2022, 3, 7), 20, {}, {}, 24.2);
    menu.SerieFA = "CR";
    menu.SerieFS = "TK";
    // EsContado 0 takes SerieFA ("CR") and 1 takes SerieFS ("TK"); 7 gives the same series as 1,
    // so the layout must not compare with 1 alone.
    for (const Caso& c : {Caso{1, 0, 965554434, 3001, "TK-", "965554434", "03001 - ALICANTE"},
                          Caso{0, 965554433, 0, 28801, "CR-", "965554433", "28801 - ALICANTE"},
                          Caso{7, 0, 0, 9999, "TK-", "", "09999 - ALICANTE"}}) {
        SCOPED_TRACE(c.esContado);
        empresa(c.telefono, c.fax, c.cp);
        TPRN_TICKET_CTDO_R t(&lineas, &cab, &control, entorno());
        t.EsContado = c.esContado;
        const report::PreparedReport out = t.prepare();
        // The series with its dash is a text item of its own, apart from the number, so an exact
        // match finds it.
        EXPECT_EQ(textos(out, QString::fromUtf8(c.serie)).size(), 1u);
        EXPECT_EQ(textos(out, QString::fromUtf8(c.postal)).size(), 1u);
        // Reads the caption instead of the page, so the case without telephones can be compared
        // with an empty text too.
        EXPECT_EQ(t.element<report::Label>(QStringLiteral("LB_TELEFONOS"))->caption, QString::fromUtf8(c.telefonos));
    }
}

TEST_F(tickets, GiftTicketLogoAndEmptySale)
{
    empresa(0, 0, 3001);
    cabecera(12, QDate(2022, 3, 7), 0, {}, {}, 0);
    {  // No lines: no page.
        // The sale has a header and a company but no lines, and even the heading is left out.
        TPRN_TICKET_CTDO_R t(&lineas, &cab, &control, entorno());
        EXPECT_EQ(t.prepare().pageCount(), 0);
    }
    lineasDe(2);
    // The picture must be in the program folder under this name; without it the ticket begins with
    // the company's name, as the first test shows.
    imagen(QStringLiteral("ven_ticket.jpg"));
    TPRN_TICKET_CTDO_R t(&lineas, &cab, &control, entorno());
    const report::PreparedReport out = t.prepare();
    ASSERT_EQ(out.pageCount(), 1);
    const report::PageItem* logo = nullptr;
    for (const report::PageItem& it : out.pages.front().items)
        if (it.kind == report::PageItem::Image) logo = &it;
    ASSERT_TRUE(logo);
    EXPECT_FALSE(logo->image.isNull());
    EXPECT_NEAR(logo->rect.center().x(), 1 + 75 / 2.0, 0.01);  // centred at the top
    EXPECT_NEAR(logo->rect.top(), 1, 0.01);
    const auto empresa = textos(out, QStringLiteral("BAZAR SOL"));
    ASSERT_EQ(empresa.size(), 1u);
    // The picture takes its own room at the top and the heading moves down below it.
    EXPECT_GT(empresa.front()->rect.top(), logo->rect.bottom());
    // The quantity mask the screen sets.
    t.CANTIDAD->mask = QStringLiteral("###0.00");
    // The mask is changed after prepare() and still counts, because texto(t) exports from the
    // layout again: the quantity 2 now prints as "2,00".
    EXPECT_TRUE(texto(t).contains(QRegularExpression(QStringLiteral("2,00\\s+ARTICULO 1"))));
}

// A sale ticket as a sale screen fills it: header texts, the column heading, the lines and
// the totals in the row styles.
TEST_F(tickets, SaleTicketRowsInEachStyle)
{
    TPRN_TICKET_VARIOS2 t(entorno());
    EXPECT_EQ(t.title, QStringLiteral("Resumen de Caja (Cuadre)"));
    // The caller's title replaces the default one and travels with the prepared report, where it
    // is checked below.
    t.title = QStringLiteral("Factura Simplificada");
    t.lb_cab_n(1).caption = QStringLiteral("BAZAR SOL");
    t.lb_cab_n(2).caption = QStringLiteral("CIF : B11111111");
    t.LB_DET1->caption.clear();
    // The lists are matched by position, so every row adds one entry to each of them, with a blank
    // for a column that has no value.
    auto fila = [&](const QString& a, const QString& c, const QString& p, const QString& tot, const QString& e) {
        t.ListaArticulos << a;
        t.ListaCantidades << c;
        t.ListaPrecios << p;
        t.ListaTotales << tot;
        t.ListaEstilos << e;
    };
    fila(QStringLiteral("GRACIAS"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("5"));
    fila(QStringLiteral("TORNILLO 4MM"), QStringLiteral("3"), QStringLiteral("0,50"), QStringLiteral("1,50"),
         QStringLiteral("0"));
    fila(QStringLiteral("TOTAL 1,50"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("2"));
    // A row with an empty style after one in style "2" comes out like it: 11 points, bold and full
    // width.
    fila(QStringLiteral("SIGUE GRANDE"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QString());
    fila(QStringLiteral("A LA DERECHA"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("3"));
    fila(QStringLiteral("CENTRADO"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("4"));
    fila(QStringLiteral("ANCHO"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("1"));
    // An unknown style prints like "1": plain 8 points, left-aligned over the full width.
    fila(QStringLiteral("DESCONOCIDO"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral("9"));

    const report::PreparedReport out = t.prepare();
    // The counter ends at the number of rows given, eight here.
    EXPECT_EQ(t.LineaActual, 8);
    ASSERT_EQ(out.pageCount(), 1);
    EXPECT_EQ(out.title, QStringLiteral("Factura Simplificada"));
    EXPECT_NEAR(out.pages.front().width, 76, 1e-9);
    EXPECT_NEAR(out.pages.front().height, 297.05, 1e-9);
    // About 0.1102 mm. The rows start at 42 pixels, 4.63 mm, and a full one of 610 pixels is 67.25
    // mm wide, ending at 71.88 mm on the 76 mm paper.
    const double px = 25.4 / 96 / 2.4;  // one design pixel in mm
    struct Caso {
        const char* texto;
        int flags;
        double puntos;
        bool negrita;
        double ancho;  // design pixels
    };
    // Only the style "0" row is narrower, 301 pixels, since it shares its line with the three
    // value columns.
    const Caso casos[] = {
        {"GRACIAS", Qt::AlignHCenter, 8, true, 610},     {"TORNILLO 4MM", Qt::AlignLeft, 8, false, 301},
        {"TOTAL 1,50", Qt::AlignLeft, 11, true, 610},    {"SIGUE GRANDE", Qt::AlignLeft, 11, true, 610},
        {"A LA DERECHA", Qt::AlignRight, 8, false, 610}, {"CENTRADO", Qt::AlignHCenter, 8, false, 610},
        {"ANCHO", Qt::AlignLeft, 8, false, 610},         {"DESCONOCIDO", Qt::AlignLeft, 8, false, 610},
    };
    double arriba = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        const auto items = textos(out, QString::fromUtf8(c.texto));
        ASSERT_EQ(items.size(), 1u);
        const report::PageItem& it = *items.front();
        // A bit test: the item may carry other flags besides the alignment.
        EXPECT_TRUE(it.flags & c.flags);
        EXPECT_EQ(it.font.size, c.puntos);
        EXPECT_EQ(it.font.bold, c.negrita);
        EXPECT_NEAR(it.rect.left(), 42 * px, 1e-6);
        EXPECT_NEAR(it.rect.width(), c.ancho * px, 1e-6);
        EXPECT_GT(it.rect.top(), arriba);  // one row after another
        arriba = it.rect.top();
    }
    // The value columns of a line row, right-aligned at their design places.
    for (const auto& [texto, izquierda, derecha] :
         {std::tuple{"3", 328, 427}, std::tuple{"0,50", 431, 544}, std::tuple{"1,50", 553, 652}}) {
        // The exact match matters: "1,50" is also part of "TOTAL 1,50", which must not be counted.
        const auto items = textos(out, QString::fromUtf8(texto));
        ASSERT_EQ(items.size(), 1u) << texto;
        EXPECT_NEAR(items.front()->rect.left(), izquierda * px, 1e-6);
        EXPECT_NEAR(items.front()->rect.right(), derecha * px, 1e-6);
        EXPECT_TRUE(items.front()->flags & Qt::AlignRight);
    }
    // Uses the prepared pages, because running the layout again would print no rows.
    const QString x = texto(out);
    EXPECT_TRUE(x.contains(QRegularExpression(QStringLiteral("TORNILLO 4MM\\s+3\\s+0,50\\s+1,50"))));
    EXPECT_TRUE(x.contains(QStringLiteral("ARTÍCULOS")));
    EXPECT_TRUE(x.contains(QStringLiteral("BAZAR SOL")));
    // The row counter only grows: a second run of the same layout prints no rows.
    EXPECT_EQ(t.prepare().pageCount(), 0);
}

TEST_F(tickets, SaleTicketWrapsLongDescriptionsUnderTheOption)
{
    const QString largo = QStringLiteral("DESTORNILLADOR DE ESTRELLA CON MANGO BIMATERIAL EXTRA LARGO");
    // Only 'S' turns wrapping on; 'X', a value with no meaning here, must behave like 'N'.
    for (char opcion : {'S', 'N', 'X'}) {
        SCOPED_TRACE(std::string(1, opcion));
        menu.OpcionesGenerales.Poner(28, opcion);
        // A new layout for each option, since the row counter of a used one does not go back.
        TPRN_TICKET_VARIOS2 t(entorno());
        // The second row is there to show where the next one starts after a tall row.
        t.ListaArticulos = {largo, QStringLiteral("SIGUIENTE")};
        t.ListaCantidades = {QStringLiteral("1"), QStringLiteral("2")};
        t.ListaPrecios = {QStringLiteral("9,95"), QStringLiteral("1,00")};
        t.ListaTotales = {QStringLiteral("9,95"), QStringLiteral("2,00")};
        t.ListaEstilos = {QStringLiteral("0"), QStringLiteral("0")};
        const report::PreparedReport out = t.prepare();
        // The item keeps the full description even when it is cut on paper, so this search works
        // under all three options.
        const auto fila = textos(out, largo);
        const auto siguiente = textos(out, QStringLiteral("SIGUIENTE"));
        ASSERT_EQ(fila.size(), 1u);
        ASSERT_EQ(siguiente.size(), 1u);
        const double alto = fila.front()->rect.height();
        const QString x = texto(out, false).simplified();
        if (opcion == 'S') {
            EXPECT_GT(alto, 2 * 3.5);  // several lines of the same row
            // The next row starts below the whole wrapped block; the small tolerance absorbs
            // rounding.
            EXPECT_GE(siguiente.front()->rect.top(), fila.front()->rect.bottom() - 1e-6);
            EXPECT_TRUE(x.contains(QStringLiteral("LARGO"))) << x.toStdString();
            EXPECT_TRUE(x.contains(QStringLiteral("DESTORNILLADOR")));
        } else {
            EXPECT_LT(alto, 4.5);  // one line, cut at its width
            EXPECT_TRUE(fila.front()->clip);
            EXPECT_TRUE(x.contains(QStringLiteral("DESTORNILLADOR")));
            // LARGO is the last word of the description, so its absence from the PDF text shows
            // that the end was cut off.
            EXPECT_FALSE(x.contains(QStringLiteral("LARGO"))) << x.toStdString();
        }
    }
}

TEST_F(tickets, SaleTicketLogoAndPrinter)
{
    // The pass without the picture must come first: the folder is shared by both passes and the
    // file stays once written.
    for (bool conImagen : {false, true}) {
        SCOPED_TRACE(conImagen);
        if (conImagen) imagen(QStringLiteral("ven_ticket.jpg"));
        menu.IdxImpresoraTicket = conImagen ? "2" : "-1";
        TPRN_TICKET_VARIOS2 t(entorno());
        t.lb_cab_n(1).caption = QStringLiteral("BAZAR SOL");
        // One row is needed for the heading to be printed at all, as a ticket with no rows left
        // gives no page.
        t.ListaArticulos = {QStringLiteral("UNO")};
        t.ListaCantidades = t.ListaPrecios = t.ListaTotales = {QStringLiteral(" ")};
        t.ListaEstilos = {QStringLiteral("1")};
        const report::PreparedReport out = t.prepare();
        ASSERT_EQ(out.pageCount(), 1);
        int imagenes = 0;
        for (const report::PageItem& it : out.pages.front().items)
            if (it.kind == report::PageItem::Image) ++imagenes;
        EXPECT_EQ(imagenes, conImagen ? 1 : 0);
        const auto nombre = textos(out, QStringLiteral("BAZAR SOL"));
        ASSERT_EQ(nombre.size(), 1u);
        if (!conImagen) {
            EXPECT_NEAR(nombre.front()->rect.top(), 0, 1e-6);  // the ticket starts with the name
        }
        // The menu keeps the printer as text, and the layout hands it on as a number, with "-1"
        // becoming -1.
        EXPECT_EQ(t.printerIndex, conImagen ? 2 : -1);
    }
}
