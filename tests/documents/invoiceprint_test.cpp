// The print command of the invoicing forms over a shop's tables: the options asked, the layout
// of the terminal's paper and variant, the invoice's notes each with its own lines, and what
// the shop sees in the preview or on its printer.
#include <QCheckBox>
#include <QGroupBox>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>
#include <iterator>

#include "datamodel/fo_impre.h"
#include "datamodel/qrprev.h"
#include "documents/eleccionfactura.h"
#include "documents/ffactura.h"
#include "documents/impresionfactura.h"
#include "documents/registro.h"
#include "tests/documents/facturasfixture.h"
#include "tests/documents/ventafixture.h"

using namespace documents;
using datamodel::forms::TO_IMPRE;
using datamodel::forms::TQRStandardPreview;
using facturastest::shown;

namespace {

// What the user picks in the options dialog.
struct Opciones {
    // Index of the option picked in the dialog: 0 valued details, 1 details without prices, 2
    // lines without the note headings. With the defaults, `imprimir({})` asks for valued lines at
    // gross prices with the tax summary.
    int item = 0;
    bool desglosar = true;
    bool netos = false;
};

// Answers the options dialog with `opciones` and keeps each preview shown as a PDF's text.
class Pantallas : public QObject {
public:
    // The filter sits on the application because the command creates its dialogs itself and a test
    // has no pointer to them. Keep one instance alive at a time: with two, both would answer the
    // same Show event, which is why `imprimir` must not be called while a test holds its own.
    Pantallas(const QString& carpeta) : carpeta_(carpeta) { qApp->installEventFilter(this); }
    ~Pantallas() override { qApp->removeEventFilter(this); }
    Opciones opciones;
    QStringList previas;  // the text of each preview, pages split by form feeds
    // One entry per options dialog shown, so an empty list means that the dialog never appeared.
    QList<QStringList> itemsVistos;
    // Read before the answers are applied, so it holds what the command had preset and not what
    // the test picks.
    QList<bool> netosAlMostrar;
    // Runs inside the Show event, while the command is still waiting for its answer; a test can
    // look here at the state the command keeps meanwhile.
    std::function<void()> alMostrarDialogo;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The filter returns false on every path: it only watches, and the widget still has to
        // receive its own Show event.
        if (e->type() != QEvent::Show) return false;
        if (auto* d = qobject_cast<TO_IMPRE*>(o)) {
            QStringList items;
            for (auto* r : d->OpcionesImpresion->findChildren<QRadioButton*>()) items << r->text();
            itemsVistos << items;
            netosAlMostrar << d->I_Netos->isChecked();
            if (alMostrarDialogo) alMostrarDialogo();
            d->setItemIndex(opciones.item);
            d->Desglosar->setChecked(opciones.desglosar);
            d->I_Netos->setChecked(opciones.netos);
            // The click waits for the event loop because Show arrives while the dialog is still
            // opening. The guarded pointer covers a dialog destroyed before the timer fires.
            QPointer<TO_IMPRE> p(d);
            QTimer::singleShot(0, d, [p] {
                if (p) p->Btn_Imprimir->click();
            });
        } else if (auto* v = qobject_cast<TQRStandardPreview*>(o)) {
            // Each preview overwrites the same file, which works because its text is extracted at
            // once. If writing fails nothing is added, and the tests' checks on the size of
            // `previas` notice it.
            const QString file = carpeta_ + QStringLiteral("/previa.pdf");
            QString error;
            if (v->pages().writePdf(file, &error)) previas << doctest::pdfTexto(file);
            QPointer<TQRStandardPreview> p(v);
            QTimer::singleShot(0, v, [p] {
                if (p) p->close();
            });
        }
        return false;
    }

private:
    QString carpeta_;
};

// Fixture for the print command. `dosNotas` writes the records, `abrirFormulario` then opens the
// tables and stands on an invoice, and `imprimir` runs the command with the given answers and
// returns the preview's text. That order matters, since the command works on the tables as the
// form left them.
class invoiceprint : public facturastest::FacturasTest {
protected:
    void SetUp() override
    {
        FacturasTest::SetUp();
        // `AjustesImpresion` hands out settings that outlive a print, so both kinds go back to
        // their defaults; otherwise the options and page count of one test would show up in the
        // next.
        AjustesImpresion(ClaseFactura::Albaranes) = {};
        AjustesImpresion(ClaseFactura::Tickets) = {};
        // The command the invoicing forms reach through the registry, as the program registers it.
        RegisterForms();
        cliente(3, "TALLERES GARCIA");
    }
    void TearDown() override
    {
        // The output functions the tests install capture their locals by reference, so none may
        // still be installed when the next test starts.
        SetSalidaDirecta({});
        RegistrarImpresorFacturas({});
        FacturasTest::TearDown();
    }
    // Invoice 41 of client 3 with notes 7 and 8 (two lines each, the second note with a
    // text line and a discounted line), another client's note 9 of invoice 42 beside them.
    void dosNotas(double total = 242)
    {
        // The invoice number is passed as text padded with blanks to eight characters, and it is
        // what ties a note to its invoice.
        nota(7, 3, "41      ");
        nota(8, 3, "41      ");
        nota(9, 3, "42      ");
        // After the quantity come the gross and the net unit price: 12,10 is 10 plus 21%.
        linea(7, 1, "A", "MARTILLO", 2, 12.1, 10);
        linea(7, 2, "B", "ALICATES", 1, 24.2, 20);
        // The last argument is a discount of 1 per unit: 6,05 gross becomes 5,05, 5 net becomes 4,
        // and the 4 units add up to the 4,00 shown as the discount total.
        linea(8, 1, "C", "DESTORNILLADOR", 4, 6.05, 5, 1);
        // A text line: it has no quantity or price, and only its description is expected on paper.
        linea(8, 2, "**", "PORTES INCLUIDOS", 0, 0, 0);
        linea(9, 1, "D", "SIERRA DE OTRA FACTURA", 1, 50, 41.32);
        // The default total of 242 is deliberately not the sum of the lines (24,20 + 24,20 + 20,20
        // = 68,60), so finding 242,00 on paper shows that it came from the invoice record.
        factura(41, 3, total);
        factura(42, 3, 50);
    }
    // The tables as the note invoicing form holds them, on invoice `numero`.
    void abrirFormulario(int numero = 41)
    {
        // The detail table TB_CDTO_DET is not opened here; the first print test checks that it is
        // active once the command has run.
        for (engine::TDvDbf* t : {&dm->TB_FPAGOS, &dm->TB_CLIENTES, &dm->TB_CDTO_CAB, &dm->TB_FAC_CDTO}) abrir(*t);
        dm->TB_CDTO_CAB.SetOrderToTag("DATOS_5");
        dm->TB_FAC_CDTO.SetOrderToTag("DATOS_1");
        // Leaves the table standing on the invoice to print. A failed ASSERT returns from this
        // helper only, so the calling test would still go on.
        ASSERT_TRUE(dm->TB_FAC_CDTO.FindExact(std::to_string(numero)));
    }
    QString imprimir(const Opciones& o)
    {
        Pantallas p(QString::fromStdString(dir.path()));
        p.opciones = o;
        ImprimirFactura({ClaseFactura::Albaranes, "41", false, nullptr});
        // A missing preview is reported here, and `value(0)` then returns an empty string instead
        // of reading past the list.
        EXPECT_EQ(p.previas.size(), 1);
        return p.previas.value(0);
    }
};

// Fills a field of the first record of a .dbf with blanks, byte by byte.
void blanquear(const std::string& path, const std::string& campo)
{
    // Opening for both reading and writing keeps the existing bytes; for writing alone the file
    // would be truncated.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Bytes 8 and 9 of a .dbf hold the header's length, low byte first: 0x61 0x01 is 97 + 256 =
    // 353, the position of the first record. The casts keep bytes above 127 from turning negative.
    const std::size_t cabecera = static_cast<unsigned char>(b[8]) | (static_cast<unsigned char>(b[9]) << 8);
    // Starts at 1 because the first byte of each record is its deletion mark.
    std::size_t offset = 1;
    // Field descriptors take 32 bytes each, start after the 32 bytes of the file header and end at
    // a 0x0D byte.
    for (std::size_t d = 32; d + 32 <= cabecera && b[d] != '\x0D'; d += 32) {
        const std::size_t largo = static_cast<unsigned char>(b[d + 16]);
        // The name is padded with zeros inside its descriptor, so building the string from a C
        // pointer stops at its end and the comparison is exact.
        if (std::string(b.c_str() + d) == campo) {
            // With a header of 353 bytes, the first field of the first record is at 353 + 1 = 354.
            // The seek is also what lets the stream pass from reading to writing.
            f.seekp(static_cast<std::streamoff>(cabecera + offset));
            // Exactly as many blanks as the field is wide, so the neighbouring fields and the
            // file's length stay as they were.
            f << std::string(largo, ' ');
            return;
        }
        // Fields lie one after another in the record, so the widths of those skipped add up to the
        // position of the next.
        offset += largo;
    }
    ADD_FAILURE() << "no field " << campo;
}

// Without the multiline option `^` matches only at the very start of the text; patterns for a line
// further down use `\n` instead.
bool contiene(const QString& texto, const QString& patron) { return texto.contains(QRegularExpression(patron)); }

}  // namespace

TEST_F(invoiceprint, layout_by_variant_and_paper)
{
    struct Caso {
        int variante;
        const char* papel;
        DisenoFactura diseno;
    };
    // A5 and A5s give the A5 layout for each variant tried, A4 has a layout only for variants 0
    // and 1, and LETTER only for 0. The name must match in case too: "a4" finds nothing, and
    // neither does an empty paper.
    const Caso casos[] = {
        {0, "A4", DisenoFactura::A4},      {0, "LETTER", DisenoFactura::Carta},   {1, "A4", DisenoFactura::Preimpresa},
        {0, "A5", DisenoFactura::A5},      {0, "A5s", DisenoFactura::A5},         {1, "A5", DisenoFactura::A5},
        {3, "A5s", DisenoFactura::A5},     {5, "A5", DisenoFactura::A5},          {1, "LETTER", DisenoFactura::Ninguno},
        {2, "A4", DisenoFactura::Ninguno}, {3, "A4", DisenoFactura::Ninguno},     {4, "A4", DisenoFactura::Ninguno},
        {5, "A4", DisenoFactura::Ninguno}, {2, "LETTER", DisenoFactura::Ninguno}, {5, "LETTER", DisenoFactura::Ninguno},
        {0, "a4", DisenoFactura::Ninguno}, {0, "", DisenoFactura::Ninguno},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ElegirDisenoFactura(c.variante, c.papel), c.diseno) << c.variante << " " << c.papel;
}

TEST_F(invoiceprint, f11_prints_the_invoices_notes_each_with_its_lines)
{
    dosNotas();
    abrirFormulario();
    // The form's print button is hidden while the command runs, so F11 cannot start another.
    QWidget form;
    auto* boton = new QPushButton(QStringLiteral("F11"), &form);
    boton->setObjectName(QStringLiteral("Btn_Imprimir"));
    // The form has to be on screen: a child of a hidden parent is never visible, and the check
    // that the button was hidden would pass without the command doing anything.
    form.show();
    Pantallas p(QString::fromStdString(dir.path()));
    bool ocultoAlPedir = false;
    // Sampled as the dialog appears, in the middle of the command; after `ImprimirFactura` returns
    // the button is expected back.
    p.alMostrarDialogo = [&] { ocultoAlPedir = !boton->isVisible(); };
    ImprimirFactura({ClaseFactura::Albaranes, "41", false, &form});
    EXPECT_TRUE(ocultoAlPedir);
    EXPECT_TRUE(boton->isVisible());
    ASSERT_EQ(p.previas.size(), 1);
    // The dialog offered the three options with the net prices unticked.
    ASSERT_EQ(p.itemsVistos.size(), 1);
    // The order matters as much as the wording, since `Opciones::item` picks by position.
    EXPECT_EQ(p.itemsVistos[0], (QStringList{"Detalles Valorados", "Detalles SIN Valorar", "Sin desglosar Ventas"}));
    EXPECT_FALSE(p.netosAlMostrar[0]);
    const QString t = p.previas[0];
    EXPECT_TRUE(contiene(t, QStringLiteral("Factura nº\\s+41"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("TALLERES GARCIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("FERRETERIA LOPEZ")));
    // Each note under its own heading, with its own lines and none of another invoice.
    const QStringList partes = t.split(QStringLiteral("Albarán nº"));
    // Splitting at the heading gives the text before the first note plus one part per note, so two
    // notes make three parts.
    ASSERT_EQ(partes.size(), 3) << t.toStdString();
    for (const QString& parte : partes.mid(1)) {
        // Each part starts right after the heading, so its first number is the note's. The checks
        // below hold in either order of the notes, because each part says itself which lines it
        // must have.
        const bool siete = contiene(parte, QStringLiteral("^\\s+7\\b"));
        EXPECT_TRUE(siete || contiene(parte, QStringLiteral("^\\s+8\\b"))) << parte.toStdString();
        EXPECT_EQ(parte.contains(QStringLiteral("MARTILLO")), siete);
        EXPECT_EQ(parte.contains(QStringLiteral("ALICATES")), siete);
        EXPECT_EQ(parte.contains(QStringLiteral("DESTORNILLADOR")), !siete);
        EXPECT_EQ(parte.contains(QStringLiteral("PORTES INCLUIDOS")), !siete);
    }
    // The description stands alone on its line: the zero quantity and price of a text line must
    // not be printed.
    EXPECT_TRUE(contiene(t, QStringLiteral("\\n\\s+PORTES INCLUIDOS\\s*\\n"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("SIERRA")));
    EXPECT_FALSE(t.contains(QStringLiteral("Albarán nº 9")));
    // What the form keeps: the options and the pages of the invoice.
    const TAjustesImpresion& a = AjustesImpresion(ClaseFactura::Albaranes);
    EXPECT_EQ(a.OpcionImpresion, 0);
    EXPECT_TRUE(a.DesglosarImpuestos);
    EXPECT_FALSE(a.ImprimirNetos);
    EXPECT_EQ(a.PaginasFactura, 1);
    // The detail link stays on the notes until the form closes them.
    EXPECT_TRUE(dm->TB_CDTO_CAB.HasScrollLink());
    EXPECT_TRUE(dm->TB_CDTO_DET.Active());
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(invoiceprint, each_choice_of_the_options_binds_its_columns_and_totals)
{
    // The amounts expected below follow from these lines: 2 x 12,10 = 24,20 gross and 2 x 10 =
    // 20,00 net for the hammer, and 6,05 - 1 = 5,050 or 5 - 1 = 4,000 for the discounted line.
    dosNotas();
    abrirFormulario();
    struct Caso {
        const char* nombre;
        Opciones o;
        std::vector<const char*> con, sin;
    };
    // Gross: 12,100 a unit and a discount total of sum(PVP*cantidad) - sum(importe) over both
    // notes (4 x 1,00); net: 10,000 a unit and sum(cantidad * DTO_eu).
    const Caso casos[] = {
        {"gross with the summary",
         {0, true, false},
         {"Precio", "12,100", "24,20", "6,050", "5,050", "Neto 21%", "Iva 21%", "Dtos.Incl.", "4,00", "Albarán nº"},
         {"10,000", "Total Venta"}},
        {"net with the summary",
         {0, true, true},
         {"Precio", "10,000", "20,00", "5,000", "4,000", "Neto 21%", "4,00"},
         {"12,100", "Total Venta"}},
        {"prices hidden, summary kept",
         {1, true, false},
         {"MARTILLO", "Neto 21%", "Iva 21%", "Albarán nº"},
         {"Precio", "12,100", "24,20", "%Dto."}},
        {"no note headings", {2, true, false}, {"MARTILLO", "12,100", "Neto 21%"}, {"Albarán nº"}},
        {"single total", {0, false, false}, {"Total Venta", "242,00", "12,100"}, {"Neto 21%", "Iva 21%", "Dtos.Incl."}},
    };
    // The cases share the same open tables and settings, so each also checks that the answers of
    // the previous print do not carry over.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString t = imprimir(c.o);
        for (const char* s : c.con) EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        for (const char* s : c.sin) EXPECT_FALSE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
        // Read after the print, when the command has stored the dialog's answers as the settings
        // of this kind of invoice.
        const TAjustesImpresion& a = AjustesImpresion(ClaseFactura::Albaranes);
        EXPECT_EQ(a.OpcionImpresion, c.o.item);
        EXPECT_EQ(a.DesglosarImpuestos, c.o.desglosar);
        EXPECT_EQ(a.ImprimirNetos, c.o.netos);
    }
}

TEST_F(invoiceprint, net_price_mode_prints_net_prices_whatever_the_box)
{
    menu->ModoPrecios = "S";
    dosNotas();
    abrirFormulario();
    // The net box is left unticked on purpose: the "S" price mode alone has to bring the net
    // prices, 10,000 instead of 12,100.
    const QString t = imprimir({0, true, false});
    EXPECT_TRUE(t.contains(QStringLiteral("10,000"))) << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("12,100")));
}

TEST_F(invoiceprint, a_negative_total_titles_the_invoice_rectifying)
{
    dosNotas();
    abrirFormulario();
    struct Caso {
        double total;
        bool rectificativa;
    };
    // Zero is the boundary: only a total below it makes the invoice a rectifying one.
    for (const Caso& c : {Caso{-12.5, true}, Caso{0, false}, Caso{242, false}}) {
        SCOPED_TRACE(c.total);
        engine::TDvDbf& f = dm->TB_FAC_CDTO;
        // Changes the record the table already stands on, so the next print finds the new total
        // without reopening anything.
        f.Edit();
        f.FieldByName("TOTAL_EU").SetAsFloat(c.total);
        f.Post();
        const QString t = imprimir({});
        EXPECT_TRUE(t.contains(QStringLiteral("Factura nº"))) << t.toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Factura Rectificativa")), c.rectificativa) << t.toStdString();
        // The title line alone reads "Factura" when the invoice is not rectifying.
        EXPECT_EQ(contiene(t, QStringLiteral("(^|\\n)\\s*Factura\\s*\\n")), !c.rectificativa) << t.toStdString();
    }
}

TEST_F(invoiceprint, a5_and_preprinted_layouts_by_the_settings)
{
    dosNotas();
    abrirFormulario();
    // The settings take effect at each print, so changing them between two calls is enough to
    // change the layout: A5s with variant 3 gives the A5 one, A4 with variant 1 the preprinted
    // one.
    menu->TipoPapel = "A5s";
    menu->VarianteTerminal = 3;
    QString t = imprimir({});
    // The A5 layout: the client block and no company block.
    EXPECT_TRUE(contiene(t, QStringLiteral("nº\\s+7\\b"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("MARTILLO")));
    EXPECT_TRUE(t.contains(QStringLiteral("TALLERES GARCIA")));
    EXPECT_FALSE(t.contains(QStringLiteral("FERRETERIA LOPEZ")));
    menu->TipoPapel = "A4";
    menu->VarianteTerminal = 1;
    t = imprimir({});
    EXPECT_TRUE(contiene(t, QStringLiteral("Albaran de Contado nº\\s+7"))) << t.toStdString();
    // The preprinted layout leaves out the "Uds." column heading but still prints the lines of
    // both notes.
    EXPECT_FALSE(t.contains(QStringLiteral("Uds.")));
    EXPECT_TRUE(t.contains(QStringLiteral("DESTORNILLADOR")));
}

TEST_F(invoiceprint, settings_without_a_layout_say_so_and_print_nothing)
{
    dosNotas();
    abrirFormulario();
    menu->TipoPapel = "A4";
    menu->VarianteTerminal = 2;
    // Calls the command directly because `imprimir` expects one preview and would report a failure
    // here.
    Pantallas p(QString::fromStdString(dir.path()));
    ImprimirFactura({ClaseFactura::Albaranes, "41", false, nullptr});
    EXPECT_TRUE(p.previas.isEmpty());
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("No se puede Imprimir : \rNingún diseño de factura sirve para el papel \"A4\" "
                                        "con la variante de terminal 2."));
}

TEST_F(invoiceprint, an_empty_table_says_so_and_an_invoice_without_number_prints_nothing)
{
    // No invoice has been written, so the table opens empty and the command must stop with a
    // message before showing the options.
    for (engine::TDvDbf* t : {&dm->TB_CLIENTES, &dm->TB_CDTO_CAB, &dm->TB_FAC_CDTO}) abrir(*t);
    Pantallas p(QString::fromStdString(dir.path()));
    ImprimirFactura({ClaseFactura::Albaranes, "", false, nullptr});
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("No se puede Imprimir : \rNo hay ninguna Factura en la tabla"));
    EXPECT_TRUE(p.itemsVistos.isEmpty());

    // The table is closed while its file is changed byte by byte and opened again afterwards, so
    // that the blanks are what gets read.
    dm->TB_FAC_CDTO.Close();
    // An invoice whose number field holds blanks (the program always writes a number).
    filas("TB_FAC_CDTO", {{{"CLIENTE", 3}}});
    blanquear(menu->DirDatos + "/" + std::to_string(menu->AnoTrabajo) + "/datos_fd.dbf", "FACTURA");
    abrir(dm->TB_FAC_CDTO);
    ImprimirFactura({ClaseFactura::Albaranes, "", false, nullptr});
    // Still the one message of the empty table: an invoice without a number is passed over
    // silently.
    EXPECT_EQ(boxes.seen.size(), 1u);
    EXPECT_TRUE(p.itemsVistos.isEmpty());
    EXPECT_TRUE(p.previas.isEmpty());
}

TEST_F(invoiceprint, the_batch_prints_each_invoice_once_to_the_end_of_the_table)
{
    cliente(4, "DROGUERIA SOL");
    dosNotas();
    nota(10, 4, "43      ");
    linea(10, 1, "E", "ESCOBA", 3, 2.42, 2);
    factura(43, 4, 7.26);
    // Starting on 41, the first invoice, lets the batch go through all three.
    abrirFormulario(41);
    std::vector<QString> impresas;
    // Stands in for the printer: each report goes to a PDF of its own (lote0, lote1, lote2) whose
    // text is kept. The returned value tells the batch whether the print succeeded.
    SetSalidaDirecta([&](report::Report& r, QString* error) {
        const QString file = QString::fromStdString(dir.path()) + QStringLiteral("/lote%1.pdf").arg(impresas.size());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        const bool hecho = r.prepare().print(printer, error);
        impresas.push_back(doctest::pdfTexto(file));
        return hecho;
    });
    Pantallas p(QString::fromStdString(dir.path()));
    // The result is the number of invoices printed. Neither the options dialog nor a preview may
    // appear on the way, which is why `p` must stay empty.
    EXPECT_EQ(ImprimirLoteFacturas(nullptr), 3);
    ASSERT_EQ(impresas.size(), 3u);
    EXPECT_TRUE(p.itemsVistos.isEmpty());
    EXPECT_TRUE(p.previas.isEmpty());
    const char* esperadas[][2] = {{"41", "MARTILLO"}, {"42", "SIERRA DE OTRA FACTURA"}, {"43", "ESCOBA"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(contiene(impresas[i], QStringLiteral("Factura nº\\s+") + QString::fromLatin1(esperadas[i][0])))
            << impresas[i].toStdString();
        EXPECT_TRUE(impresas[i].contains(QString::fromLatin1(esperadas[i][1]))) << impresas[i].toStdString();
        // The direct print: valued lines, net prices, the tax summary.
        EXPECT_TRUE(impresas[i].contains(QStringLiteral("Neto 21%")));
    }
    EXPECT_TRUE(impresas[0].contains(QStringLiteral("10,000")));
    EXPECT_FALSE(impresas[0].contains(QStringLiteral("SIERRA")));
    // The batch leaves the table on the last invoice it printed.
    EXPECT_EQ(dm->TB_FAC_CDTO.FieldByName("FACTURA").AsInteger(), 43);
    const TAjustesImpresion& a = AjustesImpresion(ClaseFactura::Albaranes);
    // The direct print asks nothing and leaves its own choices in the settings, with net prices
    // on, unlike the unticked box the dialog first offers.
    EXPECT_EQ(a.OpcionImpresion, 0);
    EXPECT_TRUE(a.DesglosarImpuestos);
    EXPECT_TRUE(a.ImprimirNetos);
    EXPECT_TRUE(boxes.seen.empty());
}

TEST_F(invoiceprint, the_ticket_invoice_prints_its_tickets_from_the_cash_tables)
{
    // Tickets 5 and 6 belong to invoice 12; ticket 9, of invoice 13, is there to show that it
    // stays out.
    for (int n : {5, 6, 9})
        filas("TB_CTDO_CAB", {{{"N_ALBARAN", n},
                               {"C_ALBARAN", std::to_string(n)},
                               {"FECHA", platform::encodeDate(menu->AnoTrabajo, 3, 1)},
                               {"FACTURA", std::string(n == 9 ? "13" : "12")},
                               {"FACTURADO", std::string("S")}}});
    // Indexed by ticket number, so only places 5, 6 and 9 hold a description.
    const char* articulos[] = {"", "", "", "", "", "TENAZAS", "LIMA PLANA", "", "", "BROCHA DE OTRA"};
    // The ticket number is a number in the header table but text in the lines table, hence the
    // conversion.
    for (int n : {5, 6, 9})
        filas("TB_CTDO_DET", {{{"N_ALBARAN", std::to_string(n)},
                               {"N_LINEA", 1},
                               {"REFERENCIA", std::string("R")},
                               {"DESCRIPCIO", std::string(articulos[n])},
                               {"CANTIDAD", 1.0},
                               {"PVP", 3.63},
                               {"PVPN", 3.0},
                               {"T_IVA", 1},
                               {"IMPORTE", 3.63},
                               {"IMPORTEN", 3.0}}});
    // The totals match the lines: two tickets of 3,63 make 7,26 and one makes 3,63.
    filas("TB_FAC_CTDO", {{{"FACTURA", 12}, {"C_FACTURA", std::string("12")}, {"CLIENTE", 3}, {"TOTAL_EU", 7.26}},
                          {{"FACTURA", 13}, {"C_FACTURA", std::string("13")}, {"CLIENTE", 3}, {"TOTAL_EU", 3.63}}});
    for (engine::TDvDbf* t : {&dm->TB_CLIENTES, &dm->TB_CTDO_CAB, &dm->TB_FAC_CTDO}) abrir(*t);
    dm->TB_FAC_CTDO.First();
    Pantallas p(QString::fromStdString(dir.path()));
    ImprimirFactura({ClaseFactura::Tickets, "12", false, nullptr});
    ASSERT_EQ(p.previas.size(), 1);
    const QString t = p.previas[0];
    EXPECT_TRUE(contiene(t, QStringLiteral("Factura nº\\s+12\\s+FS"))) << t.toStdString();
    for (const char* s : {"TENAZAS", "LIMA PLANA", "Factura Simplificada nº"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();
    EXPECT_FALSE(t.contains(QStringLiteral("BROCHA")));
    // Each kind of invoice keeps its own print settings.
    EXPECT_TRUE(AjustesImpresion(ClaseFactura::Tickets).DesglosarImpuestos);
    // Zero is the value `SetUp` left: printing a ticket invoice must not touch the settings of the
    // note invoices.
    EXPECT_EQ(AjustesImpresion(ClaseFactura::Albaranes).PaginasFactura, 0);
    EXPECT_EQ(AjustesImpresion(ClaseFactura::Tickets).PaginasFactura, 1);
}

TEST_F(invoiceprint, quantities_print_with_decimals_when_the_options_say_so)
{
    dosNotas();
    abrirFormulario();
    for (const bool decimales : {false, true}) {
        SCOPED_TRACE(decimales);
        menu->OpcionesGenerales.Poner(7, decimales ? 'S' : 'N');
        const QString t = imprimir({});
        // The reference and description follow in the pattern so that it can only match the
        // quantity column, not a price that also ends in ",00".
        EXPECT_EQ(contiene(t, QStringLiteral("\\n\\s*2,00\\s+A\\s+MARTILLO")), decimales) << t.toStdString();
        EXPECT_EQ(contiene(t, QStringLiteral("\\n\\s*2\\s+A\\s+MARTILLO")), !decimales) << t.toStdString();
    }
}

// The invoicing form of delivery notes, printing through the command.
TEST_F(invoiceprint, the_note_invoicing_form_prints_with_f11_at_once_and_in_batch)
{
    cliente(4, "DROGUERIA SOL");
    dosNotas();
    nota(10, 4, "43      ");
    linea(10, 1, "E", "ESCOBA", 3, 2.42, 2);
    factura(43, 4, 7.26);
    // Lives through both forms, so its previews add up: one after F11, still one after the batch,
    // two once the second form has printed.
    Pantallas p(QString::fromStdString(dir.path()));
    {
        documents::forms::TF_FCDTO form;
        showActive(form);
        // Set before the key is pressed, because the dialog is answered as soon as it shows.
        p.opciones = {1, true, false};
        key(form, Qt::Key_F11);
        ASSERT_EQ(p.previas.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(contiene(p.previas[0], QStringLiteral("Factura nº\\s+41"))) << p.previas[0].toStdString();
        EXPECT_TRUE(p.previas[0].contains(QStringLiteral("MARTILLO")));
        EXPECT_FALSE(p.previas[0].contains(QStringLiteral("12,100")));  // "Detalles SIN Valorar"
        EXPECT_TRUE(form.Btn_Imprimir->isVisible());

        std::vector<QString> impresas;
        // Installed after the F11 print, which goes to the preview; the batch is what prints
        // through this function.
        SetSalidaDirecta([&](report::Report& r, QString* error) {
            const QString file = QString::fromStdString(dir.path()) + QStringLiteral("/p%1.pdf").arg(impresas.size());
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            const bool hecho = r.prepare().print(printer, error);
            impresas.push_back(doctest::pdfTexto(file));
            return hecho;
        });
        // The batch button is reached through Ctrl+Alt+M; it must be visible before it is clicked.
        key(form, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
        ASSERT_TRUE(form.btn_lotes->isVisible());
        form.btn_lotes->click();
        ASSERT_EQ(impresas.size(), 3u);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(contiene(impresas[i], QStringLiteral("Factura nº\\s+%1\\b").arg(41 + i)))
                << impresas[i].toStdString();
        EXPECT_TRUE(impresas[2].contains(QStringLiteral("ESCOBA")));
        EXPECT_FALSE(impresas[2].contains(QStringLiteral("MARTILLO")));
        // The batch added no preview: its three invoices went to the direct output alone.
        EXPECT_EQ(p.previas.size(), 1);
        form.close();
    }
    // A sale screen asks for invoice 42 at once.
    {
        documents::forms::TF_FCDTO form;
        // Must be set before the form is shown, since showing it is what starts the print; no key
        // is pressed here.
        form.FacturaAImprimir = "42";
        // Back to the defaults, or the "without prices" choice of the first form would be used
        // again.
        p.opciones = {};
        showActive(form);
        ASSERT_EQ(p.previas.size(), 2) << boxes.texts().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(contiene(p.previas[1], QStringLiteral("Factura nº\\s+42"))) << p.previas[1].toStdString();
        EXPECT_TRUE(p.previas[1].contains(QStringLiteral("SIERRA DE OTRA FACTURA")));
        EXPECT_FALSE(p.previas[1].contains(QStringLiteral("MARTILLO")));
        form.close();
    }
    EXPECT_TRUE(boxes.seen.empty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(invoiceprint, a_batch_whose_print_fails_says_so_once_and_stops)
{
    dosNotas();
    abrirFormulario();
    int intentos = 0;
    // Fails every time and leaves a reason in `error`, which is expected word for word in the
    // message box.
    SetSalidaDirecta([&](report::Report&, QString* error) {
        ++intentos;
        *error = QStringLiteral("La impresora no responde.");
        return false;
    });
    EXPECT_EQ(ImprimirLoteFacturas(nullptr), 0);
    // Two invoices are waiting, 41 and 42, so a single attempt means that the batch stopped at the
    // first failure.
    EXPECT_EQ(intentos, 1);
    ASSERT_EQ(boxes.seen.size(), 1u);
    EXPECT_EQ(boxes.seen[0].text, shown("No se puede Imprimir : \rLa impresora no responde."));
    // With no layout for the settings the batch says so once too.
    menu->VarianteTerminal = 4;
    EXPECT_EQ(ImprimirLoteFacturas(nullptr), 0);
    // The count has not moved: without a layout the batch ends before it reaches the output.
    EXPECT_EQ(intentos, 1);
    EXPECT_EQ(boxes.seen.size(), 2u);
}
