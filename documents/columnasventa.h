#pragma once
// The line columns every page-sized sale document shares: the headings over the lines and
// the detail band with quantity, reference, description, price, discount, net price and
// amount, at the same places so headings and values stand over each other.
#include <QString>
#include <array>

#include "platform/qt/report.h"

namespace documents {

struct TTitulosColumnas {
    QString unidades = QStringLiteral("Uds.");
    QString referencia = QStringLiteral("Referencia");
    QString articulo = QStringLiteral("Artículo");
    QString precio = QStringLiteral("Precio");
    QString dto = QStringLiteral("%Dto.");
    QString precioFinal = QStringLiteral("Precio F.");
    QString total = QStringLiteral("Total");
};

// The seven headings at `top` mm of the band, bold 8 pt, with a rule under them. The four
// price headings are returned (price, discount, net price, total) so they can be turned off.
std::array<report::Label*, 4> AnadirTitulosColumnas(report::Band& band, double top, const TTitulosColumnas& titulos,
                                                    const QString& sufijo);

// The detail band's elements over the line source, 8 pt bold, 5.1 mm high.
struct TColumnasDetalle {
    report::DataField* cantidad = nullptr;
    report::DataField* referencia = nullptr;
    report::DataField* descripcion = nullptr;
    report::DataField* precio = nullptr;
    report::DataField* dto = nullptr;
    report::ExprField* pvf = nullptr;
    report::DataField* importe = nullptr;
};
TColumnasDetalle ConstruirDetalle(report::DataBand& detalle, report::RecordSource* lineas);

// A field of a source as one clipped text line.
report::DataField& Campo(report::Band& band, const QString& nombre, double left, double top, double width, double height,
                         report::RecordSource* fuente, const QString& campo, double puntos = 8, bool negrita = false);
report::Label& Texto(report::Band& band, const QString& nombre, double left, double top, double width, double height,
                     const QString& texto, double puntos = 8, bool negrita = false);

}  // namespace documents
