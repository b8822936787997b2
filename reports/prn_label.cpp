/*
 * Builds a two-column label sheet that a layout fills and that can later be moved to another
 * table. The constructor sets the page and the source, the layout's own constructor then places
 * its texts, and Enlazar() repoints what was placed. The report and its data fields hold raw
 * pointers to source_, so they must change together with it.
 */
#include "reports/prn_label.h"

#include "engine/udvfds.h"
#include "platform/core/fields.h"
#include "platform/qt/reportdataset.h"

namespace reports::forms {

namespace {

// The height of one line of text of `puntos` points, in mm.
double linea(double puntos) { return puntos * 0.42; }

// The mask of a price field: its display format; a field without one shows the work
// tables' two decimals.
QString mascara(engine::TDvDbf& tabla, const QString& campo)
{
    // A null field or one that is not numeric gives null here and so takes the default mask.
    const auto* f = dynamic_cast<const platform::NumericField*>(tabla.FindField(campo.toStdString()));
    const std::string formato = f ? f->DisplayFormat() : std::string();
    return formato.empty() ? QStringLiteral("###,###,##0.00") : QString::fromStdString(formato);
}

}  // namespace

EtiquetaArticulo::EtiquetaArticulo(engine::TDvDbf& articulos, double alto, double izquierda)
    : Report(QStringLiteral("Relación de Artículos : Inventario Valorado")),
      tabla_(&articulos),
      source_(std::make_unique<report::DataSetSource>(articulos, QStringLiteral("TB_ARTICULOS")))
{
    setSource(source_.get());
    page.setPaper(report::Paper::Letter);
    page.landscape = false;
    page.setMargins(izquierda, 10, 0.16, 10);
    page.columns = 2;
    page.columnSpace = 0;
    pageHeaderOnFirstPage = false;
    footerMode = report::FooterMode::Off;
    printIfEmpty = false;
    detail().name = QStringLiteral("DetailBand1");
    detail().height = alto;
}

// Defined here because source_ needs the full DataSetSource type to be destroyed, and the header
// only declares it.
EtiquetaArticulo::~EtiquetaArticulo() = default;

report::DataField& EtiquetaArticulo::texto(const QString& nombre, const QString& campo, double left, double top,
                                           double width, double puntos)
{
    // The box is one line high: 10 points give 4.2 mm, 48 points 20.16 mm.
    auto& f = detail().add<report::DataField>(nombre, left, top, width, linea(puntos), source_.get(), campo);
    f.font.size = puntos;
    f.font.bold = true;
    f.autoSize = false;
    return f;
}

report::Label& EtiquetaArticulo::rotulo(const QString& nombre, const QString& caption, double left, double top, double width,
                                        double puntos, bool negrita)
{
    auto& l = detail().add<report::Label>(nombre, left, top, width, linea(puntos), caption);
    l.font.size = puntos;
    l.font.bold = negrita;
    return l;
}

// Call it once, from the layout's constructor: precio_ keeps a single field, the one Enlazar()
// rebinds.
void EtiquetaArticulo::precio(double left, double right, double top, double euroLeft, double euroTop, double puntos)
{
    report::DataField& p = texto(QStringLiteral("PsQRDBText4"), QStringLiteral("PVP0_EU"), left, top, right - left, puntos);
    p.align = report::Align::Right;
    // A price wider than its box runs leftwards rather than losing digits.
    p.autoSize = true;
    precio_ = &p;
    p.mask = mascara(*tabla_, p.field);
    rotulo(QStringLiteral("QRLabelEuro"), QStringLiteral("€"), euroLeft, euroTop, puntos * 0.25, puntos, true);
}

void EtiquetaArticulo::Enlazar(engine::TDvDbf& tabla, const QString& nombre, const QString& precio)
{
    tabla_ = &tabla;
    // This destroys the old source, so the report and the data fields below must be repointed
    // before anything prints.
    source_ = std::make_unique<report::DataSetSource>(tabla, nombre);
    setSource(source_.get());
    for (const auto& e : detail().elements())
        if (auto* f = dynamic_cast<report::DataField*>(e.get())) f->source = source_.get();
    // The mask follows the field, since the new table may show other decimals.
    if (precio_) {
        precio_->field = precio;
        precio_->mask = mascara(tabla, precio);
    }
}

}  // namespace reports::forms
