#pragma once
// The print of the two sales summaries (TF_IMP_ACTDO, TF_IMP_ACDTO) once their headers are
// filtered: the layout chosen by the two boxes, the per-payment work table written first for
// the layouts grouped by payment method, and what every layout is given (title, logo switch,
// tax headings by the shop's regime and rates).
#include <QString>
#include <memory>

#include "reports/copiapagos.h"

namespace engine {
class TDvDbf;
}
namespace report {
class Report;
}

namespace reports::forms {

struct OpcionesListado {
    bool desglose;     // "Imp. Desglose de Impuestos"
    bool fpagos;       // "Desglosar por Forma de Pago"
    bool sinLogotipo;  // "Sin Logotipo"
};

// The layout on `cabeceras` (filtered, or as it stands): with the payment option, the work
// table is written from the headers and opened on `temp_z` first (the grouped layout with the
// breakdown reads it; the one without reads the headers). `titulo` heads the page.
// `tramo`: the stretch of the headers' order the range covers, when it is one (the copy then
// reads only it). Throws platform::Exception when the work table cannot be written.
std::unique_ptr<report::Report> ListadoVentas(TipoVentas tipo, engine::TDvDbf& cabeceras, engine::TDvDbf& temp_z,
                                              engine::TDvDbf& fpagos, const OpcionesListado& opciones, const QString& titulo,
                                              const std::optional<Tramo>& tramo);

}  // namespace reports::forms
