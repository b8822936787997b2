/*
 * Lays out a printed list of payment methods, one short detail line per record under two column
 * titles. The constructor sets the source and the layout once; while printing, the band's hook
 * asks the table whether its current record is deleted and shows or hides the asterisk. That
 * relies on the table standing on the record being printed.
 */
#include "masters/prn_fpag.h"

#include "engine/udvfds.h"
#include "masters/listado.h"
#include "platform/qt/reportdataset.h"

namespace masters::forms {

Tprn_Fpagos::Tprn_Fpagos(engine::TDvDbf& table)
    : Report(QStringLiteral("Relación de Formas de Pago")),
      table_(table),
      source_(std::make_unique<report::DataSetSource>(table, QStringLiteral("TB_FPAGOS")))
{
    page.setPaper(report::Paper::Letter);
    setSource(source_.get());
    CabeceraListado(*this, QStringLiteral("Relación de Formas de Pago"));
    report::Band& h = pageHeader();
    Rotulo(h, QStringLiteral("QRLabel3"), 0, 26, 25, QStringLiteral("Código"), true);
    Rotulo(h, QStringLiteral("QRLabel4"), 35, 26, 120, QStringLiteral("Descripción de la Forma de Pago"), true);
    report::DataBand& d = detail();
    d.name = QStringLiteral("DetailBand1");
    d.height = 5.5;
    Campo(d, source_.get(), QStringLiteral("CODIGO"), 0, 0, 25, QStringLiteral("#,###,###"));
    Campo(d, source_.get(), QStringLiteral("FPAGO"), 35, 0, 140);
    // The label's address is kept for the hook below, which changes this one label instead of
    // creating a new one per record.
    report::Label* mark = &Rotulo(d, QStringLiteral("QRLabel5"), 28, 0, 5, QStringLiteral("*"));
    // The hook captures `this` to reach table_, so both the report and the table must be alive
    // while it prints.
    d.beforePrint = [this, mark](report::BandEvent&) { mark->enabled = table_.Deleted(); };
}

Tprn_Fpagos::~Tprn_Fpagos() = default;

}  // namespace masters::forms
