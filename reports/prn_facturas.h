#pragma once
// What the two invoice-listing layouts share (Tprn_ft_Ctdo for the simplified invoices,
// Tprn_ft_Cdto for the invoices of delivery notes): Letter landscape with 10 mm margins,
// the logo at the top left, "Fecha Emisión :" and "Página " at the top right, the title
// "Relación de Facturas ", two rows of bold headings and two 8 pt lines per invoice (number,
// series, client, paid mark, date, net and the four taxes; then the client's tax number, the
// four surcharges and the total), the sums of both lines in the summary. Nothing prints when
// no invoice passes.
//
// The net of an invoice (`Qbase`) is its total less its four taxes and its four surcharges;
// its sum (`Q_Base`) the sum of the totals less the sums of the taxes and surcharges, both
// in the report layer's fixed-point money type. Amounts print through "##,###,##0.00".
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

#include "platform/qt/report.h"

namespace engine {
class TDvDbf;
}
namespace report {
class DataSetSource;
}

namespace reports::forms {

class RelacionFacturas : public report::Report {
public:
    ~RelacionFacturas() override;

    // The logo loads only while this is on (the form's "Sin Logotipo" not ticked).
    bool ImprimirLogotipo = true;
    // The tax headings lb_iva1 .. lb_iva4 by the regime letter ("P", "C", "I") and the rates
    // of the slots (percent x 10,000), which keep "Base" under any other letter; the surcharge
    // headings LB_REQ1 .. LB_REQ4 "Req " with the surcharge rates.
    void Impuestos(char regimen, const std::array<std::int64_t, 4>& tasas, const std::array<std::int64_t, 4>& recargos);
    // The heading "Cobrada" and the paid mark printed or not (" Control de Impagados").
    void ControlDeImpagados(bool imprimir);

    report::ImageElement* QRImage1;

protected:
    // `nombreTabla`: the name qualified field names use; `nif`: the heading under "Cliente";
    // `serie`: the series label of every invoice.
    RelacionFacturas(engine::TDvDbf& tabla, const QString& nombreTabla, const QString& titulo, const QString& nif,
                     const QString& serie);

private:
    engine::TDvDbf& tabla_;
    std::unique_ptr<report::DataSetSource> fuente_;
    report::Label* cobro_ = nullptr;
};

}  // namespace reports::forms
