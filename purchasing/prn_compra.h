#pragma once
// Tprn_alb_compra: "Albaran de Compra", one purchase's lines on A4 in landscape: the date
// line, the note's number and supplier over the columns on every page, a line each, and
// the net total and the total with tax at the end. Nothing is printed for no lines.
#include <QDate>
#include <QString>

#include "platform/qt/report.h"

namespace platform {
class DataSet;
}
namespace shell {
struct TMenuState;
}

namespace purchasing::forms {

// What the title prints of the purchase's header.
struct CabeceraCompra {
    QString numero, nombre, cif, proveedor;
    QDate fecha;
};

// What the title prints, read from the header `cabecera` stands on (TB_COMPRAS_CAB).
CabeceraCompra CabeceraDeCompra(platform::DataSet& cabecera);

class Tprn_alb_compra : public report::Report {
public:
    // `lineas`: TB_COMPRAS_DET showing the purchase's lines.
    Tprn_alb_compra(report::RecordSource* lineas, const CabeceraCompra& cabecera, const shell::TMenuState& estado);

    report::ImageElement *QRImage1, *QRImage2;
    report::DataField* Dato_CANTIDAD;
};

// The date line of the layout: "Fecha :" and the day in Spanish words.
QString LineaFechaCompra(const QDate& fecha);

}  // namespace purchasing::forms
