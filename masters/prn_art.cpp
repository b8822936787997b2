/*
 * Lays out a printed article list. The constructor wraps the caller's table in a data source,
 * makes it the report's source, then puts the column titles in the page header and the matching
 * fields in the detail band. Titles and fields are tied only by equal left edges and widths, so a
 * column has to be moved in both places.
 */
#include "masters/prn_art.h"

#include "engine/udvfds.h"
#include "masters/listado.h"
#include "platform/qt/reportdataset.h"

namespace masters::forms {

Tprn_Articulos::Tprn_Articulos(engine::TDvDbf& table)
    : Report(QStringLiteral("Relación de Articulos")),
      source_(std::make_unique<report::DataSetSource>(table, QStringLiteral("TB_ARTICULOS")))
{
    page.setPaper(report::Paper::A4);
    setSource(source_.get());
    CabeceraListado(*this, QStringLiteral("Relación de Artículos"));
    report::Band& h = pageHeader();
    // Columns in mm: 25 + 90 ends at 115, 3 before the reference column; 118 + 35 ends at 153, 2
    // before the last one, which ends at 190.
    Rotulo(h, QStringLiteral("QRLabel3"), 0, 26, 20, QStringLiteral("Código"), true);
    Rotulo(h, QStringLiteral("QRLabel4"), 25, 26, 90, QStringLiteral("Artículo"), true);
    Rotulo(h, QStringLiteral("QRLabel5"), 118, 26, 35, QStringLiteral("Referencia"), true);
    Rotulo(h, QStringLiteral("QRLabel6"), 155, 26, 35, QStringLiteral("Ref. Secun."), true);
    report::DataBand& d = detail();
    d.name = QStringLiteral("DetailBand1");
    d.height = 5.5;
    Campo(d, source_.get(), QStringLiteral("CODIGO"), 0, 0, 20, QStringLiteral("#,###,###"));
    auto& desc = Campo(d, source_.get(), QStringLiteral("DESCRIPCIO"), 25, 0, 90);
    desc.autoSize = false;  // a long description stays in its column
    Campo(d, source_.get(), QStringLiteral("REFERENCIA"), 118, 0, 35);
    Campo(d, source_.get(), QStringLiteral("REF_SECUN"), 155, 0, 35);
}

// Defined here because the header only forward-declares DataSetSource, and unique_ptr needs the
// complete type to delete it.
Tprn_Articulos::~Tprn_Articulos() = default;

}  // namespace masters::forms
