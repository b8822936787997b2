#pragma once
// The invoice of the sale on the credit sale screen under direct invoicing, on Letter paper:
// the title band and page header of the A4 invoice, one heading with the sale's number, its
// lines, and a page footer on every page. The exempt client's invoice (Tprn_f_cdtos) ends with
// the total and the client's usual payment method; the other (Tprn_f_cdtoc) with the tax
// summary, its base and discount texts given by the sale screen.
#include <QString>
#include <array>
#include <utility>

#include "documents/columnasventa.h"
#include "documents/facturaventa.h"

namespace documents::forms {

struct TModeloDirecta {
    bool resumenImpuestos = false;  // Tprn_f_cdtoc
};

class TFacturaDirecta : public report::Report {
public:
    // `fuentes.notas` is the sale's header, `fuentes.lineas` its lines (the report's own walk).
    TFacturaDirecta(const TModeloDirecta& modelo, const TFuentesFactura& fuentes, TEntorno entorno);

    // The quantity mask as the invoicing forms set it and the net price over gross prices.
    void Ajustar(bool cantidadConDecimales);
    // The base and discount texts of the tax summary ("lb_neto", "lb_dto").
    void TextosResumen(const QString& base, const QString& descuento);
    // Those texts from the invoice: its amount less its four taxes, and its amount plus its
    // four surcharges less its total, each "%8.2n".
    static std::pair<QString, QString> TextosDeFactura(const report::RecordSource& factura);

    // The delivery-note invoicing form's print option; only the summary member reads it.
    int OpcionImpresion = 0;

private:
    void construirTitulo();
    void construirCabecera();
    void construirLineas();
    void construirPieTotal();
    void construirPieResumen();
    void alEmpezar();
    void antesNumero(int cual);
    void antesLinea();
    void antesResumen();

    TModeloDirecta modelo_;
    TFuentesFactura fuentes_;
    TEntorno entorno_;
    TColumnasDetalle columnas_;
    report::ImageElement* logo1_ = nullptr;
    report::ImageElement* logo2_ = nullptr;
    report::ImageElement* tira_ = nullptr;
    std::array<report::Label*, 2> etiquetaNumero_{}, serie_{}, fecha_{};
    std::array<report::DataField*, 2> numero_{};
    report::Label* lbBase_ = nullptr;
    report::Label* lbDto_ = nullptr;
    std::array<report::Label*, 4> lbNeto_{}, lbIva_{}, lbReq_{};
    std::array<report::DataField*, 4> neto_{}, iva_{}, req_{};
};

}  // namespace documents::forms
