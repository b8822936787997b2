/*
 * Builds a printed list whose table, fields, titles and sum expression come from a ColumnasCobros.
 * The constructor lays out the page header, the detail band and the summary once; the fields are
 * bound to source_, while a beforePrint handler composes the sale's caption from the record tabla_
 * stands on. The report holds the table by reference, so the table must outlive it.
 */
#include "documents/listadocobros.h"

#include "engine/udvfds.h"
#include "masters/listado.h"
#include "platform/core/fields.h"
#include "platform/core/values.h"
#include "platform/qt/reportdataset.h"

namespace documents::forms {

namespace {
const QString kMascara = QStringLiteral("##,###,##0.00");
}

TListadoCobros::TListadoCobros(engine::TDvDbf& tabla, const QString& trabajo, const ColumnasCobros& c)
    : Report(trabajo), tabla_(tabla), source_(std::make_unique<report::DataSetSource>(tabla, c.tabla))
{
    using masters::forms::Campo;
    using masters::forms::Rotulo;
    page.setPaper(report::Paper::Letter);
    // The report and its fields receive a plain pointer; source_ keeps the ownership.
    setSource(source_.get());
    masters::forms::CabeceraListado(*this, c.titulo);
    report::Band& h = pageHeader();
    Rotulo(h, QStringLiteral("QRLabel3"), 0, 26, 80, QStringLiteral("Cliente"), true);
    Rotulo(h, QStringLiteral("QRLabel4"), 82, 26, 25, QStringLiteral("Venta"), true);
    Rotulo(h, QStringLiteral("QRLabel5"), 110, 26, 22, c.tituloFecha, true);
    Rotulo(h, QStringLiteral("QRLabel6"), 134, 26, 28, c.titulo1, true).align = report::Align::Right;
    Rotulo(h, QStringLiteral("QRLabel7"), 164, 26, 28, c.titulo2, true).align = report::Align::Right;

    report::DataBand& d = detail();
    d.name = QStringLiteral("DetailBand1");
    d.height = 5.5;
    Campo(d, source_.get(), QStringLiteral("CLIENTE"), 0, 0, 80);
    report::Label* venta = &Rotulo(d, QStringLiteral("QRVenta"), 82, 0, 25, {});
    Campo(d, source_.get(), c.fecha, 110, 0, 22);
    Campo(d, source_.get(), c.importe1, 134, 0, 28, kMascara);
    Campo(d, source_.get(), c.importe2, 164, 0, 28, kMascara);
    // The caption joins two fields, so it is a label rewritten before the band prints: N_ALBARAN
    // 15 with TIPO A reads "15/A".
    d.beforePrint = [this, venta](report::BandEvent&) {
        const std::string n = tabla_.FieldByName("N_ALBARAN").AsString();
        const double numero = std::atof(platform::trimBlanks(n).c_str());
        venta->caption = QString::fromStdString(platform::formatFloat("###,###", numero)) + QStringLiteral("/") +
                         QString::fromStdString(tabla_.FieldByName("TIPO").AsString());
    };

    report::Band& s = summary();
    s.name = QStringLiteral("SummaryBand1");
    s.height = 8;
    // The total takes the position and width of the column it sums: 164 for importe2, 134 for
    // importe1.
    auto& total = s.add<report::ExprField>(QStringLiteral("QRExpr1"), c.sumaEnQuinta ? 164 : 134, 1, 28, 5, c.suma);
    total.mask = kMascara;
    total.align = report::Align::Right;
    total.font.size = 9;
    total.font.bold = true;
}

// Defaulted here because the header only forward-declares DataSetSource, and unique_ptr needs the
// complete type to delete it.
TListadoCobros::~TListadoCobros() = default;

}  // namespace documents::forms
