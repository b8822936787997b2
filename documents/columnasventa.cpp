/*
 * Places the headings and the line values of a sale document on one shared set of column
 * positions. AnadirTitulosColumnas and ConstruirDetalle both read the constants below, so changing
 * a column there moves its heading and its value together. Texto and Campo create the elements and
 * give them the common font through formato, and the callers then set alignment and masks.
 */
#include "documents/columnasventa.h"

namespace documents {

namespace {
// Left edge and width of each column, mm inside the margins; price columns right-aligned.
struct Columna {
    double left, width;
};
// Each column must end before the next begins: the gap is 2 mm after quantity and reference and 1
// mm between the rest. Price ends at 112 + 22 = 134 and discount starts at 135. The last column
// ends at 167 + 23 = 190, which is also the length of the heading rule.
constexpr Columna kCantidad{0, 13}, kReferencia{15, 28}, kArticulo{45, 66}, kPrecio{112, 22}, kDto{135, 10}, kPvf{146, 20},
    kTotal{167, 23};
// A value starts 0.4 down and is 4.2 high, so it ends at 4.6 and leaves 0.5 free below it.
constexpr double kAltoLinea = 5.1;
constexpr double kAltoTexto = 4.2;

void formato(report::TextElement& e, double puntos, bool negrita)
{
    e.font.family = QStringLiteral("Arial");
    e.font.size = puntos;
    e.font.bold = negrita;
    // Keeps the given width, so a long text does not widen its element into the next column.
    e.autoSize = false;
}
}  // namespace

report::DataField& Campo(report::Band& band, const QString& nombre, double left, double top, double width, double height,
                         report::RecordSource* fuente, const QString& campo, double puntos, bool negrita)
{
    auto& f = band.add<report::DataField>(nombre, left, top, width, height, fuente, campo);
    formato(f, puntos, negrita);
    return f;
}

report::Label& Texto(report::Band& band, const QString& nombre, double left, double top, double width, double height,
                     const QString& texto, double puntos, bool negrita)
{
    auto& l = band.add<report::Label>(nombre, left, top, width, height, texto);
    formato(l, puntos, negrita);
    return l;
}

std::array<report::Label*, 4> AnadirTitulosColumnas(report::Band& band, double top, const TTitulosColumnas& t,
                                                    const QString& sufijo)
{
    auto titulo = [&](const QString& nombre, Columna c, const QString& texto, report::Align a) {
        auto& l = Texto(band, nombre + sufijo, c.left, top, c.width, kAltoTexto, texto, 8, true);
        l.align = a;
        return &l;
    };
    // The pointers of these three headings are dropped; the result covers just the price headings.
    titulo(QStringLiteral("tit_uds"), kCantidad, t.unidades, report::Align::Right);
    titulo(QStringLiteral("tit_referencia"), kReferencia, t.referencia, report::Align::Left);
    titulo(QStringLiteral("tit_articulo"), kArticulo, t.articulo, report::Align::Left);
    // Callers pick headings by index, so this order is part of the contract: 0 price, 1 discount,
    // 2 net price, 3 total.
    std::array<report::Label*, 4> precios{
        titulo(QStringLiteral("tit_precio"), kPrecio, t.precio, report::Align::Right),
        titulo(QStringLiteral("tit_dto"), kDto, t.dto, report::Align::Right),
        titulo(QStringLiteral("tit_pvf"), kPvf, t.precioFinal, report::Align::Right),
        titulo(QStringLiteral("tit_total"), kTotal, t.total, report::Align::Right),
    };
    // Lies 0.3 below the heading text: with `top` at 20 it is drawn at 24.5.
    band.add<report::Shape>(QStringLiteral("raya_titulos") + sufijo, 0, top + kAltoTexto + 0.3, kTotal.left + kTotal.width,
                            0, report::Shape::HorizontalLine);
    return precios;
}

TColumnasDetalle ConstruirDetalle(report::DataBand& detalle, report::RecordSource* lineas)
{
    detalle.name = QStringLiteral("QRBand_detalle");
    detalle.height = kAltoLinea;
    // Its pointers refer to elements added to `detalle`, so they are of use only while the band
    // keeps them.
    TColumnasDetalle c;
    auto campo = [&](const QString& nombre, Columna col, const QString& field, report::Align a) {
        auto& f = Campo(detalle, nombre, col.left, 0.4, col.width, kAltoTexto, lineas, field, 8, true);
        f.align = a;
        return &f;
    };
    c.cantidad = campo(QStringLiteral("cantidad"), kCantidad, QStringLiteral("CANTIDAD"), report::Align::Right);
    c.cantidad->mask = QStringLiteral("###,##0");
    c.referencia = campo(QStringLiteral("referencia"), kReferencia, QStringLiteral("REFERENCIA"), report::Align::Left);
    c.descripcion = campo(QStringLiteral("descripcio"), kArticulo, QStringLiteral("DESCRIPCIO"), report::Align::Left);
    c.precio = campo(QStringLiteral("precio"), kPrecio, QStringLiteral("PVP"), report::Align::Right);
    c.precio->mask = QStringLiteral("##,###,##0.000");
    c.dto = campo(QStringLiteral("dto"), kDto, QStringLiteral("DTO"), report::Align::Right);
    c.dto->mask = QStringLiteral("##0");
    // The net price is calculated per line and not read from a field. It subtracts the amount
    // DTO_EU, not the percentage DTO: a PVP of 10.000 with a DTO_EU of 1.50 prints 8.50. The line
    // source must therefore offer both fields.
    auto& pvf = detalle.add<report::ExprField>(QStringLiteral("pvf"), kPvf.left, 0.4, kPvf.width, kAltoTexto,
                                               QStringLiteral("(PVP - DTO_EU)"));
    // This element is not created through Campo, so the font and alignment that the other columns
    // get there and in the lambda are set here by hand.
    formato(pvf, 8, true);
    pvf.align = report::Align::Right;
    pvf.mask = QStringLiteral("##,###,##0.00");
    c.pvf = &pvf;
    c.importe = campo(QStringLiteral("importe"), kTotal, QStringLiteral("IMPORTE"), report::Align::Right);
    // Three decimals, as in the price column, while the net price shows two.
    c.importe->mask = QStringLiteral("##,###,##0.000");
    return c;
}

}  // namespace documents
