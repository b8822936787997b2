/*
 * Lays out a client record sheet in the detail band, from top to bottom. FichaTercero places the
 * fields shared with the supplier sheet and hands back the next free line; the client's own two
 * lines follow from there, and NotasTercero comes last because it also sets the band's height.
 * Every position after the shared block derives from `top`, so a line added to that block moves
 * the rest down.
 */
#include "masters/prn_cli1.h"

#include "engine/udvfds.h"
#include "masters/listado.h"
#include "masters/prn_prv1.h"
#include "platform/qt/reportdataset.h"

namespace masters::forms {

Tprn_clientes1::Tprn_clientes1(engine::TDvDbf& table)
    : Report(QStringLiteral("Relación de Clientes")),
      source_(std::make_unique<report::DataSetSource>(table, QStringLiteral("TB_CLIENTES")))
{
    page.setPaper(report::Paper::Letter);
    setSource(source_.get());
    CabeceraListado(*this, QString(), 24);
    report::DataBand& d = detail();
    d.name = QStringLiteral("DetailBand1");
    report::RecordSource* s = source_.get();
    // FichaTercero starts at 2 and uses six lines of 7, so `top` is 44 here; the bank line falls
    // at 51, the notes at 58, and the band ends up 66 high.
    double top = FichaTercero(d, s, QStringLiteral("Cliente :"));
    Rotulo(d, QStringLiteral("LB_TARIFA"), 0, top, 25, QStringLiteral("Tarifa :"), true);
    Campo(d, s, QStringLiteral("TARIFA"), 27, top, 10).align = report::Align::Left;
    Rotulo(d, QStringLiteral("LB_DTO"), 45, top, 18, QStringLiteral("% Dto. :"), true);
    Campo(d, s, QStringLiteral("DTO"), 63, top, 10).align = report::Align::Left;
    // The payment method takes two fields side by side: F_PAGO from 105 to 115 and D_FPAGO from
    // 117 to 192.
    Rotulo(d, QStringLiteral("LB_FPAGO"), 80, top, 25, QStringLiteral("Forma Pago :"), true);
    Campo(d, s, QStringLiteral("F_PAGO"), 105, top, 10).align = report::Align::Left;
    Campo(d, s, QStringLiteral("D_FPAGO"), 117, top, 75);
    // Same step as kLine in prn_prv1.cpp, which is local to that file; the two have to be kept
    // equal for even spacing.
    top += 7;
    Rotulo(d, QStringLiteral("LB_BANCO"), 0, top, 25, QStringLiteral("Nº C.C. :"), true);
    Campo(d, s, QStringLiteral("BANCO"), 27, top, 70);
    Rotulo(d, QStringLiteral("LB_RECARGO"), 100, top, 25, QStringLiteral("Req. Equiv. :"), true);
    Campo(d, s, QStringLiteral("RECARGO"), 125, top, 8);
    Rotulo(d, QStringLiteral("LB_EXCENTO"), 140, top, 25, QStringLiteral("Exento Imp. :"), true);
    Campo(d, s, QStringLiteral("EXCENTO"), 165, top, 8);
    NotasTercero(d, s, top + 7);
}

Tprn_clientes1::~Tprn_clientes1() = default;

}  // namespace masters::forms
