#pragma once
// The invoice printed on the shop's pre-printed stationery: data only, no captions, frames or
// pictures. The page header (every page, the first too) carries the client and the invoice,
// each note its heading, each line its article code, quantity, description, price and amount,
// and a summary after the last line the totals of the first two tax slots.
#include <QString>
#include <array>

#include "documents/facturaventa.h"

namespace documents::forms {

struct TModeloPreimpresa {
    bool credito = true;  // fixed series text "CR"; cash twin: "CT"
    QString tituloTrabajo = QStringLiteral("Factura de Creditos");
};

class TFacturaPreimpresa : public report::Report {
public:
    TFacturaPreimpresa(const TModeloPreimpresa& modelo, const TFuentesFactura& fuentes, TEntorno entorno);

    // The quantity mask and the price fields; the rest of TPartesFactura does not apply.
    void Ajustar(const TPartesFactura& partes);

private:
    void construirCabecera();
    void construirNotas();
    void construirResumen();
    void antesResumen();

    TModeloPreimpresa modelo_;
    TFuentesFactura fuentes_;
    TEntorno entorno_;
    report::DataField* cantidad_ = nullptr;
    report::DataField* precio_ = nullptr;
    report::DataField* importe_ = nullptr;
    std::array<report::Label*, 2> lbIva_{}, lbReq_{};
    std::array<report::DataField*, 2> iva_{}, req_{};
};

}  // namespace documents::forms
