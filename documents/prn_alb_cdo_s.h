#pragma once
// Tprn_albaran_ctos: the plain A4 page a cash sale prints under direct invoicing: no pictures,
// blocks or letterhead; the number, date and page over the lines, and the sale's total once
// after the last line.
#include "documents/columnasventa.h"
#include "documents/entorno.h"
#include "documents/fuentesventa.h"
#include "platform/qt/report.h"

namespace documents::forms {

class Tprn_albaran_ctos : public report::Report {
public:
    Tprn_albaran_ctos(const TFuentesVenta& fuentes, TEntorno entorno);
    ~Tprn_albaran_ctos() override;

    // What the cash screen sets: the quantity mask by position 7 of the options and the
    // net price "(PVP - DTO_eu)".
    void Ajustar(bool cantidadConDecimales);

    TColumnasDetalle columnas;

private:
    void cabeceraEn(report::Band& b, const QString& sufijo);

    TFuentesVenta fuentes_;
    TEntorno entorno_;
    report::Label* fecha1_ = nullptr;
    report::Label* fecha2_ = nullptr;
};

extern Tprn_albaran_ctos* prn_albaran_ctos;

}  // namespace documents::forms
