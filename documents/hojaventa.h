#pragma once
// HojaVenta: the A4 page a quote and a client order print alike: the shop's and the client's
// blocks under the header, one line per article (quantity, reference, description, then the
// document's number columns), the document's notes after its last line where it has them, and
// at the foot of every page the totals, broken down by tax slot or as one total. Nothing prints
// for a document without lines. The two documents differ only in the description they pass.
#include <span>
#include <vector>

#include "documents/cabeceradocumento.h"
#include "platform/qt/report.h"

namespace shell {
struct TMenuState;
}

namespace documents::forms {

// A number column of the lines, its field chosen by whether prices carry their tax.
struct ColumnaImporte {
    const char* nombre;
    double x, ancho;
    const char* campoConImpuesto;
    const char* campoSinImpuesto;
    const char* mascara;
    bool imprime;
};

// The total of the tax breakdown: its caption, then its amount in bold.
struct TotalDesglose {
    double x, y, ancho;
    QString texto;
    double xImporte, yImporte, anchoImporte;
    double puntos;  // 0: the amount keeps the page's size
};

struct DisenoHoja {
    QString nombre;  // the report's name
    CabeceraDocumento cabecera;
    double altoTitulo, yNumeroTitulo, yColumnasTitulo;
    std::span<const FilaDatos> tienda;
    double anchoSegundoTienda;
    std::span<const FilaDatos> cliente;
    double anchoArticulo;
    std::vector<ColumnaImporte> importes;
    bool notas;  // the header's notes once, after the last line
    double altoPie;
    const char* mascaraPie;
    QString tituloBase;  // over the taxable base of the breakdown
    TotalDesglose total;
    bool descuento;  // the header's discount beside the totals, included or applied
    QString totalCorto;
    bool imagenPie;  // the shop's picture under the totals
};

class HojaVenta : public report::Report {
public:
    // `lineas`: the document's lines; `cabecera`: its header; `control`: TB_CONTROL on the work
    // year; `cliente`: TB_CLIENTES on the document's client, or none (client 0: the client block
    // stays blank). `desglose`: the tax breakdown instead of one total.
    HojaVenta(const DisenoHoja& diseno, report::RecordSource* lineas, report::RecordSource* cabecera,
              report::RecordSource* control, report::RecordSource* cliente, bool desglose, const shell::TMenuState& estado);

    report::ImageElement *QRImage1, *QRImage2, *QRImageCif;
    report::DataField* QRCantidad;
    report::Label *LineaFechaTitulo, *LineaFechaCabecera;
};

}  // namespace documents::forms
