/*
 * Lays out a printed list of article families. The constructor binds the table as the report's
 * source, sets the header titles and detail fields on common left edges, and hooks the detail band
 * so the deletion mark is decided again for each record. The table is used both through the source
 * and directly by that hook, so it has to outlive the report.
 */
#include "masters/prn_fam.h"

#include "engine/udvfds.h"
#include "masters/listado.h"
#include "platform/qt/reportdataset.h"

namespace masters::forms {

Tprn_Familias::Tprn_Familias(engine::TDvDbf& table)
    : Report(QStringLiteral("Relación de Familias de Artículos")),
      table_(table),
      source_(std::make_unique<report::DataSetSource>(table, QStringLiteral("TB_FAMILIAS")))
{
    page.setPaper(report::Paper::Letter);
    setSource(source_.get());
    CabeceraListado(*this, QStringLiteral("Relación de Familias (Artículos)"));
    report::Band& h = pageHeader();
    Rotulo(h, QStringLiteral("QRLabel3"), 0, 26, 25, QStringLiteral("Código"), true);
    Rotulo(h, QStringLiteral("QRLabel4"), 35, 26, 120, QStringLiteral("Descripción de la Familia"), true);
    report::DataBand& d = detail();
    d.name = QStringLiteral("DetailBand1");
    d.height = 5.5;
    Campo(d, source_.get(), QStringLiteral("CODIGO_F"), 0, 0, 25, QStringLiteral("#,###,###"));
    Campo(d, source_.get(), QStringLiteral("FAMILIA"), 35, 0, 140);
    // The mark fits the gap between the columns: the code ends at 25, the mark runs from 28 to 33,
    // the name starts at 35.
    report::Label* mark = &Rotulo(d, QStringLiteral("QRLabel5"), 28, 0, 5, QStringLiteral("*"));
    // Assigned both ways on each call, so a deleted record's mark does not carry over to the next
    // line.
    d.beforePrint = [this, mark](report::BandEvent&) { mark->enabled = table_.Deleted(); };
}

Tprn_Familias::~Tprn_Familias() = default;

}  // namespace masters::forms
