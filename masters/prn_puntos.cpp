/*
 * Lays out the printed points summary: one line per client with code, name and points, read
 * through a data source over the caller's table. The constructor does the whole layout and filters
 * nothing itself, so the records printed are those the table offers.
 */
#include "masters/prn_puntos.h"

#include "engine/udvfds.h"
#include "masters/listado.h"
#include "platform/qt/reportdataset.h"

namespace masters::forms {

TprnPuntos::TprnPuntos(engine::TDvDbf& table)
    : Report(QStringLiteral("Resumen de Puntos (Clientes)")),
      source_(std::make_unique<report::DataSetSource>(table, QStringLiteral("TB_CLIENTES")))
{
    page.setPaper(report::Paper::Letter);
    setSource(source_.get());
    CabeceraListado(*this, QStringLiteral("Resumen de Puntos Acumulados"));
    report::Band& h = pageHeader();
    // One title covers two fields, the code (0 to 20) and the name (from 25).
    Rotulo(h, QStringLiteral("QRLabel3"), 0, 26, 40, QStringLiteral("Cliente"), true);
    // Right-aligned to end at 190, the right edge of the points field below, which has the same
    // left edge and width.
    Rotulo(h, QStringLiteral("QRLabel4"), 160, 26, 30, QStringLiteral("Puntos"), true).align = report::Align::Right;
    report::DataBand& d = detail();
    d.name = QStringLiteral("DetailBand1");
    d.height = 5.5;
    Campo(d, source_.get(), QStringLiteral("CODIGO"), 0, 0, 20).align = report::Align::Right;
    Campo(d, source_.get(), QStringLiteral("NOMBRE"), 25, 0, 130);
    Campo(d, source_.get(), QStringLiteral("PUNTOS"), 160, 0, 30, QStringLiteral("#,###,###"));
}

TprnPuntos::~TprnPuntos() = default;

}  // namespace masters::forms
