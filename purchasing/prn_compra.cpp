/*
 * Lays out a purchase note as a landscape report. CabeceraDeCompra() first copies the purchase's
 * header into plain text and a date; the report constructor then writes those values into labels,
 * binds the detail band to the line records and adds the sums. The lines are read when the report
 * runs, so their source has to stay alive and limited to the purchase until then. Logos and
 * printer are set last, in beforePrint.
 */
#include "purchasing/prn_compra.h"

#include "datamodel/_func3.h"
#include "documents/imagenes.h"
#include "documents/impresora.h"
#include "masters/menu.h"
#include "platform/core/dataset.h"
#include "platform/core/fields.h"
#include "platform/qt/reportformat.h"
#include "platform/qt/reportpage.h"
#include "shell/menustate.h"

namespace purchasing::forms {

namespace {

const QString kCosto = QStringLiteral("##,###,##0.00");
const QString kTotal = QStringLiteral("#,###,###,##0.00");

// Columns, mm from the left margin.
constexpr double kUds = 0, kRef = 20, kArt = 50, kCosto1 = 150, kCosto2 = 175, kTotal1 = 205, kTotal2 = 240, kAncho = 25;

// Returns the element it was given, so that a call can go on to set its alignment or keep a
// reference to it.
template <class T> T& negrita(T& e, double puntos)
{
    e.font.bold = true;
    e.font.size = puntos;
    return e;
}

}  // namespace

QString LineaFechaCompra(const QDate& fecha)
{
    return QStringLiteral("Fecha :") +
           report::formatDate(fecha, QStringLiteral("\"  \"dddd, d \" de \"mmmm  \" de \" yyyy "));
}

// Reads the record the dataset stands on and keeps no link to it, so the dataset may move
// afterwards without changing what is printed.
CabeceraCompra CabeceraDeCompra(platform::DataSet& cabecera)
{
    CabeceraCompra c;
    c.numero = masters::DeAnsi(::AllTrim(cabecera.FieldByName("N_ALBARAN").AsString()));
    c.nombre = masters::DeAnsi(::AllTrim(cabecera.FieldByName("NOMBRE").AsString()));
    c.cif = masters::DeAnsi(::AllTrim(cabecera.FieldByName("CIF").AsString()));
    c.proveedor = QString::number(cabecera.FieldByName("PROVEEDOR").AsInteger());
    int y = 0, m = 0, d = 0;
    platform::decodeDate(cabecera.FieldByName("FECHA").AsDateTime(), y, m, d);
    c.fecha = QDate(y, m, d);
    return c;
}

Tprn_alb_compra::Tprn_alb_compra(report::RecordSource* lineas, const CabeceraCompra& cabecera,
                                 const shell::TMenuState& estado)
    : Report(QStringLiteral("Albaran de Compra"))
{
    setSource(lineas);
    page.setPaper(report::Paper::A4);
    page.landscape = true;
    page.setMargins(10, 10, 10, 10);
    pageHeaderOnFirstPage = false;
    printIfEmpty = false;

    // The title on the first page, the page header on the others: the same heading, the
    // supplier block on the first only.
    auto encabezado = [&](report::Band& b, const QString& sufijo, bool proveedor) -> report::ImageElement* {
        // The suffix keeps element names apart between the two bands, as in lb_fecha1 and
        // lb_fecha2. The supplier labels further down have none, because they are added to one
        // band.
        auto* logo = &b.add<report::ImageElement>(QStringLiteral("QRImage") + sufijo, 0, 0, 40, 16);
        negrita(b.add<report::Label>(QStringLiteral("lb_fecha") + sufijo, 45, 0, 150, 5, LineaFechaCompra(cabecera.fecha)),
                9);
        // The right edge is 230 + 47 = 277 mm, the width left by A4 in landscape (297) after two
        // margins of 10; the last column also ends there, at 240 + 37.
        negrita(b.add<report::SystemData>(QStringLiteral("lb_pagina") + sufijo, 230, 0, 47, 5,
                                          report::SystemData::PageNumber, QStringLiteral("Página ")),
                9)
            .align = report::Align::Right;
        auto& titulo = negrita(
            b.add<report::Label>(QStringLiteral("lb_titulo") + sufijo, 80, 7, 120, 8, QStringLiteral("Albarán de Compra")),
            14);
        titulo.align = report::Align::Center;
        negrita(b.add<report::Label>(QStringLiteral("lb_numero") + sufijo, 200, 8, 77, 5,
                                     QStringLiteral("Albarán nº") + cabecera.numero),
                10);
        // y is the running height: the column titles stand at 18, or at 25 when the supplier row
        // has taken 7, and the band ends 7 below that, at 25 or 32.
        double y = 18;
        if (proveedor) {
            b.add<report::Label>(QStringLiteral("lb_nombre"), 45, y, 150, 5, cabecera.nombre);
            b.add<report::Label>(QStringLiteral("lb_cif"), 200, y, 40, 5, cabecera.cif);
            b.add<report::Label>(QStringLiteral("lb_proveedor"), 245, y, 32, 5, cabecera.proveedor).align =
                report::Align::Right;
            y += 7;
        }
        const struct {
            double x, ancho;
            const char* texto;
            report::Align a;
        } columnas[] = {{kUds, 18, "Uds.", report::Align::Right},
                        {kRef, 28, "Referencia", report::Align::Left},
                        {kArt, 98, "Artículo", report::Align::Left},
                        {kCosto1, kAncho, "Costo", report::Align::Right},
                        {kCosto2, 30, "Costo (Imp.Inc.)", report::Align::Right},
                        {kTotal1, 33, "Total", report::Align::Right},
                        {kTotal2, 37, "Total (Imp.Inc.)", report::Align::Right}};
        // The counter goes before the suffix, so the first column is lb_col11 in the title and
        // lb_col12 in the page header.
        int n = 0;
        for (const auto& c : columnas)
            negrita(b.add<report::Label>(QStringLiteral("lb_col%1").arg(++n) + sufijo, c.x, y, c.ancho, 5,
                                         QString::fromUtf8(c.texto)),
                    9)
                .align = c.a;
        b.height = y + 7;
        return logo;
    };
    QRImage1 = encabezado(titleBand(), QStringLiteral("1"), true);
    QRImage2 = encabezado(pageHeader(), QStringLiteral("2"), false);

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 5;
    // Adds one field of the current line and returns it by reference, so that Dato_CANTIDAD can
    // keep its address.
    auto dato = [&](const char* campo, double x, double ancho, const QString& mascara, report::Align a) -> auto&
    {
        auto& d = detalle.add<report::DataField>(QStringLiteral("Dato_%1").arg(QLatin1String(campo)), x, 0, ancho, 4.5,
                                                 lineas, QString::fromLatin1(campo));
        d.mask = mascara;
        d.align = a;
        return d;
    };
    Dato_CANTIDAD = &dato("CANTIDAD", kUds, 18, QStringLiteral("###,##0"), report::Align::Right);
    dato("REFERENCIA", kRef, 28, {}, report::Align::Left);
    dato("DESCRIPCIO", kArt, 98, {}, report::Align::Left);
    dato("COSTO_EU", kCosto1, kAncho, kCosto, report::Align::Right);
    dato("COSTOI_EU", kCosto2, 30, kCosto, report::Align::Right);
    // The net total is worked out from cost and quantity, while the total with tax comes ready
    // from COSTO_TT_EU. The expression calls the source TB_COMPRAS_DET, so the lines must be known
    // under that name.
    auto& neto = detalle.add<report::ExprField>(QStringLiteral("QRExpr1"), kTotal1, 0, 33, 4.5,
                                                QStringLiteral("(TB_COMPRAS_DET.costo_EU*TB_COMPRAS_DET.cantidad)"));
    neto.mask = kTotal;
    neto.align = report::Align::Right;
    dato("COSTO_TT_EU", kTotal2, 37, kTotal, report::Align::Right);

    report::Band& sumas = summary();
    sumas.name = QStringLiteral("SummaryBand1");
    sumas.height = 8;
    auto suma = [&](const char* nombre, double x, double ancho, const QString& expresion) {
        auto& s = negrita(sumas.add<report::ExprField>(QString::fromLatin1(nombre), x, 2, ancho, 5, expresion), 9);
        s.mask = kTotal;
        s.align = report::Align::Right;
    };
    // Sums the same product the detail prints: 3 units at 2.50 and 2 at 4.00 give 7.50 + 8.00 =
    // 15.50.
    suma("QRExpr2", kTotal1, 33, QStringLiteral("SUM(TB_COMPRAS_DET.costo_EU*TB_COMPRAS_DET.cantidad)"));
    suma("QRExpr3", kTotal2, 37, QStringLiteral("SUM(TB_COMPRAS_DET.costo_tt_EU)"));

    // The address is kept, not a copy: estado must outlive the report, and the folder and printer
    // are those in force when printing starts.
    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu](report::Report& r) {
        const QString carpeta = QString::fromStdString(menu->DirAplicacion);
        documents::CargarImagen(*QRImage1, carpeta, QStringLiteral("vendaro.jpg"));
        documents::CargarImagen(*QRImage2, carpeta, QStringLiteral("vendaro.jpg"));
        documents::AsignarImpresora(r, menu->IdxImpresoraFactura);
    };
}

}  // namespace purchasing::forms
