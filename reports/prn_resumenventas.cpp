/*
 * Turns a layout's list of columns into a printable sales summary. The constructor walks the list
 * once, placing heading, detail element and sum at the same x, so a column's three parts stay
 * aligned. Element names tie the pieces together: they select the sum, the labels the row event
 * fills and the headings that Impuestos() rewrites. While printing, one event fills the marks
 * before a row and another settles the logo before the report starts.
 */
#include "reports/prn_resumenventas.h"

#include "documents/etiquetasimpuesto.h"
#include "engine/udvfds.h"
#include "platform/qt/reportdataset.h"
#include "reports/formatotienda.h"
#include "reports/impresora.h"

namespace reports::forms {

namespace {

constexpr double kLinea = 4.2;     // one line of 8 pt
constexpr double kTitulos = 23.0;  // top of the column headings in the page header
constexpr double kHueco = 1.0;     // between two columns
// The amount columns hold a year's sum of nine digits before the comma in bold
// (199.999.998,00), the tax columns one of eight; the landscape layouts with every column
// still fit their page.
constexpr double kImporteAncho = 21.0, kImpuestoAncho = 19.0;

// The sum printed under a column, by the column's element name; none for the others.
struct Suma {
    // Must equal Columna::nombre exactly, upper and lower case included.
    const char* columna;
    const char* nombre;
    const char* expresion;
};
// The base is derived from the sums: totals of 121.00 with taxes of 21.00 give 100.00.
constexpr Suma kSumas[] = {
    {"Qbase", "Q_Base", "sum(total_eu) -(sum(Iva1_eu) + sum(Iva2_eu) + sum(Iva3_eu) + sum(Iva4_eu))"},
    {"IVA1", "Q_iva1", "sum(Iva1_eu)"},
    {"IVA2", "Q_iva2", "sum(iva2_eu)"},
    {"IVA3", "Q_iva3", "sum(Iva3_eu)"},
    {"IVA4", "Q_iva4", "sum(iva4_eu)"},
    {"TOTAL", "Q_TOTAL", "sum(total_eu)"},
    {"Q_ABONA", "Q_TABONA", "SUM(ENTREGA)"},
};

// Returns a pointer into the constant table, or null for a column without a sum.
const Suma* sumaDe(const char* columna)
{
    for (const Suma& s : kSumas)
        if (qstrcmp(s.columna, columna) == 0) return &s;
    return nullptr;
}

// Gives an element the 8-point look and a fixed box, and returns it so that the caller can go on
// setting it.
template <class T> T& conFuente(T& t, bool negrita, bool derecha)
{
    t.font.size = 8;
    t.font.bold = negrita;
    t.autoSize = false;
    if (derecha) t.align = report::Align::Right;
    return t;
}

}  // namespace

// Builds all bands from the design, which is not kept: later changes go through the named
// elements.
ResumenVentas::ResumenVentas(engine::TDvDbf& tabla, const QString& nombreTabla, const Diseno& d)
    : Report(d.titulo), fuente_(std::make_unique<report::DataSetSource>(tabla, nombreTabla))
{
    setSource(fuente_.get());
    QRImage1 = PaginaListado(*this, d.apaisado, kTitulos + 5.5);
    const double derecha = AnchoListado(d.apaisado);
    report::Band& h = pageHeader();
    // The title stops 54 mm before the right edge, which leaves room for the date and page number.
    auto& titulo = h.add<report::Label>(QStringLiteral("titulo"), 36.0, 11.5, derecha - 90.0, 7.0);
    titulo.font.size = 14;
    titulo.font.bold = true;
    titulo.font.underline = true;
    titulo.align = report::Align::Center;
    titulo.autoSize = false;

    report::DataBand& b = detail();
    b.name = QStringLiteral("QRBand2");
    b.height = kLinea;
    // The sums go to the summary band unless a group exists and the design asks for sums per
    // group.
    report::Band* sumas = &summary();
    sumas->name = QStringLiteral("QRBand3");
    if (!d.grupo.isEmpty()) {
        report::Group& g = b.addGroup(d.grupo);
        g.header.name = QStringLiteral("QRGroup1");
        g.header.height = 6.0;
        double x = 1.0;
        for (const char* campo : d.cabezaGrupo) {
            // The code field is narrow and others wide: FCOBRO at 1 puts the next field at 14.
            const double ancho = QByteArray(campo) == "FCOBRO" ? 12.0 : 120.0;
            auto& f = conFuente(g.header.add<report::DataField>(QString::fromLatin1(campo), x, 1.0, ancho, kLinea,
                                                                fuente_.get(), QString::fromLatin1(campo)),
                                true, false);
            f.font.size = 9;
            x += ancho + kHueco;
        }
        if (d.sumas == Sumas::Grupo) {
            g.footer.name = QStringLiteral("QRBand4");
            sumas = &g.footer;
        }
    }
    // Set after the choice above, so that the band really holding the sums gets the height.
    sumas->height = 6.0;

    double x = 1.0;
    int sinTitulo = 0;
    for (const Columna& c : d.columnas) {
        const QString nombre = QString::fromLatin1(c.nombre);
        if (c.titulo) {
            // The counter moves only for headings without a name of their own, so the tax headings
            // take no number: nine columns before them give QRLabel_1 to QRLabel_9, and the next
            // one after is QRLabel_10.
            const QString rotulo = c.rotulo ? QString::fromLatin1(c.rotulo) : QStringLiteral("QRLabel_%1").arg(++sinTitulo);
            // Titles are read as UTF-8 because some hold characters such as "º". The heading is
            // aligned like its column.
            conFuente(h.add<report::Label>(rotulo, x, kTitulos, c.ancho, 5.0, QString::fromUtf8(c.titulo)), true,
                      c.importe || c.derecha);
        }
        switch (c.contenido) {
        case Contenido::Campo: {
            auto& f = conFuente(
                b.add<report::DataField>(nombre, x, 0, c.ancho, kLinea, fuente_.get(), QString::fromLatin1(c.campo)), false,
                c.importe || c.derecha);
            if (c.importe) f.mask = MascaraImporte();
            break;
        }
        case Contenido::Contado:
            conFuente(b.add<report::Label>(nombre, x, 0, c.ancho, kLinea, QStringLiteral("CLIENTE DE CONTADO")), false,
                      false);
            break;
        case Contenido::Base: {
            auto& e = conFuente(
                b.add<report::ExprField>(nombre, x, 0, c.ancho, kLinea,
                                         QStringLiteral("total_eu -(Iva1_eu + Iva2_eu + Iva3_eu + Iva4_eu)")),
                false, true);
            e.mask = MascaraImporte();
            break;
        }
        case Contenido::Marca: {
            auto& l = conFuente(b.add<report::Label>(nombre, x, 0, c.ancho, kLinea), false, false);
            // The row event reaches a mark through these pointers; a mark with another name would
            // stay blank.
            if (nombre == QLatin1String("lb_dto")) dto_ = &l;
            if (nombre == QLatin1String("lb_facturado")) facturado_ = &l;
            break;
        }
        }
        // Only columns in the list get a sum, so a layout without "Qbase" prints no base sum.
        if (const Suma* s = sumaDe(c.nombre)) {
            auto& e = conFuente(sumas->add<report::ExprField>(QString::fromLatin1(s->nombre), x, 1.0, c.ancho, kLinea,
                                                              QString::fromLatin1(s->expresion)),
                                true, true);
            e.mask = MascaraImporte();
            // Ties the sum to the detail band, not to the band it is printed in.
            e.master = &b;
            // A group's sum must start again from zero after its footer; the summary's sum runs
            // over the whole report.
            e.resetAfterPrint = d.sumas == Sumas::Grupo;
        }
        // A 16 mm column at 1 puts the next one at 18.
        x += c.ancho + kHueco;
    }
    // Installed only when the layout has a mark, so the others do no work per row.
    if (dto_ || facturado_) b.beforePrint = [this](report::BandEvent& e) { antesDeFila(e); };

    // The flag is read when printing starts, so the form can still change it after construction.
    // Both events capture this, so the report must stay at its address.
    beforePrint = [this](report::Report& r) { AntesDeImprimir(r, ImprimirLogotipo ? QRImage1 : nullptr); };
}

// Defined here because fuente_ needs the full DataSetSource type to be destroyed.
ResumenVentas::~ResumenVentas() = default;

// The label is looked up by the name the constructor gave it; renaming it there would break this
// call.
void ResumenVentas::Titulo(const QString& texto) { element<report::Label>(QStringLiteral("titulo"))->caption = texto; }

void ResumenVentas::Impuestos(char regimen, const std::array<std::int64_t, 4>& tasas)
{
    for (int i = 0; i < 4; ++i) {
        const QString texto = documents::EtiquetaImpuesto(regimen, tasas[static_cast<std::size_t>(i)]);
        // Layouts without tax columns have no such label and are skipped; an empty text leaves the
        // heading as it was.
        if (auto* l = element<report::Label>(QStringLiteral("lb_iva%1").arg(i + 1)); l && !texto.isEmpty())
            l->caption = texto;
    }
}

void ResumenVentas::antesDeFila(report::BandEvent&)
{
    // The label is shared by all rows, so it is cleared when there is no discount; otherwise the
    // last "*" would carry over.
    if (dto_) dto_->caption = fuente_->number(QStringLiteral("IMP_DTO")) != 0 ? QStringLiteral("*") : QString();
    if (facturado_)
        facturado_->caption = fuente_->text(QStringLiteral("FACTURADO")).trimmed() == QLatin1String("S")
                                  ? QStringLiteral("S")
                                  : QStringLiteral("N");
}

// These helpers store bare pointers to their texts, so pass literals or strings that outlive the
// report's constructor.
ResumenVentas::Columna ResumenVentas::numero(const char* titulo)
{
    return {titulo, "N_ALBARAN", Contenido::Campo, "N_ALBARAN", 16, false, nullptr, true};
}
ResumenVentas::Columna ResumenVentas::factura(const char* titulo)
{
    return {titulo, "FACTURA", Contenido::Campo, "FACTURA", 14, false};
}
ResumenVentas::Columna ResumenVentas::cliente(bool credito, double ancho)
{
    if (credito) return {"Cliente", "NOMBRE", Contenido::Campo, "NOMBRE", ancho, false};
    // No field is read here; the element prints a fixed text.
    return {"Cliente", "CLIENTE", Contenido::Contado, nullptr, ancho, false};
}
ResumenVentas::Columna ResumenVentas::vendedor(const char* titulo)
{
    return {titulo, "OPERADOR", Contenido::Campo, "OPERADOR", 8, false, nullptr, true};
}
ResumenVentas::Columna ResumenVentas::cobro(const char* titulo, const char* campo)
{
    // The field also names the element, so two payment columns in one layout need different
    // fields, such as FCOBRO and FCOBRO1.
    return {titulo, campo, Contenido::Campo, campo, 9, false, nullptr, true};
}
ResumenVentas::Columna ResumenVentas::fecha() { return {"Fecha", "FECHA", Contenido::Campo, "FECHA", 16, false}; }
ResumenVentas::Columna ResumenVentas::hora() { return {"Hora", "HORA", Contenido::Campo, "HORA", 12, false}; }
// The name "Qbase" selects the sum of the base.
ResumenVentas::Columna ResumenVentas::base() { return {"Base", "Qbase", Contenido::Base, nullptr, kImporteAncho, true}; }
// Takes the first list by value and extends that copy. The four tax columns add 80 mm, gaps
// included.
std::vector<ResumenVentas::Columna> ResumenVentas::desglosado(std::vector<Columna> c, const std::vector<Columna>& detras)
{
    c.insert(c.end(), {{"Base", "IVA1", Contenido::Campo, "iva1_eu", kImpuestoAncho, true, "lb_iva1"},
                       {"Base", "IVA2", Contenido::Campo, "iva2_eu", kImpuestoAncho, true, "lb_iva2"},
                       {"Base", "IVA3", Contenido::Campo, "iva3_eu", kImpuestoAncho, true, "lb_iva3"},
                       {"Base", "IVA4", Contenido::Campo, "iva4_eu", kImpuestoAncho, true, "lb_iva4"}});
    c.insert(c.end(), detras.begin(), detras.end());
    return c;
}
ResumenVentas::Columna ResumenVentas::marcaDto() { return {"Dto.", "lb_dto", Contenido::Marca, nullptr, 7, false}; }
ResumenVentas::Columna ResumenVentas::marcaFacturado()
{
    // With no title the column gets no heading and uses up no heading number.
    return {nullptr, "lb_facturado", Contenido::Marca, nullptr, 5, false};
}
ResumenVentas::Columna ResumenVentas::total()
{
    return {"Total", "TOTAL", Contenido::Campo, "total_eu", kImporteAncho, true};
}
ResumenVentas::Columna ResumenVentas::abonado()
{
    // The name "Q_ABONA" selects the sum of ENTREGA.
    return {"Abonado", "Q_ABONA", Contenido::Campo, "ENTREGA", kImporteAncho, true};
}
ResumenVentas::Columna ResumenVentas::situacion() { return {nullptr, "SITUACION", Contenido::Campo, "SITUACION", 4, false}; }

}  // namespace reports::forms
