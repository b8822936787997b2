/*
 * Builds a portrait Letter report with a single pair of figures per row, units and amount. The
 * constructor places the columns and creates their sums without an expression, then has Importes
 * bind both to the delivery-note fields as a default. A caller may run Importes again before
 * printing to show another pair of fields. The members keep their CDTO names whatever fields they
 * are bound to.
 */
#include "statistics/prnz2.h"

#include "cash/antesimprimir.h"
#include "shell/menustate.h"
#include "statistics/estilolistado.h"

namespace statistics::forms {

namespace {

// Applied only in Importes, to columns and sums alike, so a total prints in the same form as the
// figures above it.
const QString kMascara = QStringLiteral("###,##0.00");

}  // namespace

Tprn_z2::Tprn_z2(report::RecordSource* z, const shell::TMenuState& estado) : Report(QStringLiteral("Resumen del Dia (Z"))
{
    setSource(z);
    PaginaCarta(*this, false);

    report::Band& cabecera = pageHeader();
    cabecera.name = QStringLiteral("PageHeaderBand1");
    cabecera.height = 34.2;
    QRImage1 = &cabecera.add<report::ImageElement>(QStringLiteral("QRImage1"), 1.6, 0, 30.2, 18.0);
    FechaYPagina(cabecera, "fehca", 159.0, 31.3, 170.2, 21.4, report::Align::Right);
    titulo = &estilo(
        cabecera.add<report::Label>(QStringLiteral("titulo"), 33.9, 8, 131.5, 6, QStringLiteral("(Resumen del día (Z)")), 12,
        true, report::Align::Center);
    titulo->font.underline = true;
    TitulosColumnas(cabecera, 28, 20, 10,
                    {{"codigo", 1.5, "Referencia"},
                     {"QRLabel1", 36.6, "Artículo"},
                     {"QRLabel4", 153.9, "Uds.Alb."},
                     {"QRLabel5", 179.7, "Imp.Alb."}});

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 4.2;
    auto dato = [&](const char* nombre, double izquierda, double ancho, const char* campo, bool derecha) {
        return DatoDetalle(detalle, z, nombre, izquierda, ancho, campo, derecha);
    };
    QRDBText1 = dato("QRDBText1", 1.3, 28.9, "REFERENCIA", true);
    // Ends at 35.9 + 114.9 = 150.8 mm, just before the units column at 155.0; widening it further
    // would run into the figures.
    QRDBText2 = dato("QRDBText2", 35.9, 114.9, "DESCRIPCIO", false);
    QRDBText5 = dato("QRDBText5", 155.0, 13.8, "UDS_CDTO", true);
    TT_CDTO = dato("TT_CDTO", 174.6, 18.5, "TT_CDTO_EU", true);

    report::Band& sumas = summary();
    sumas.name = QStringLiteral("SummaryBand1");
    sumas.height = 6.4;
    // The expressions and masks are set with the fields they sum (Importes).
    auto suma = [&](const char* nombre, const report::DataField* bajo) {
        return SumaBajo(sumas, nombre, bajo, QString(), QString());
    };
    QUDS_CDTO = suma("QUDS_CDTO", QRDBText5);
    QTT_CDTO = suma("QTT_CDTO", TT_CDTO);
    // Has to come after the two columns and the two sums exist, since it writes through all four
    // pointers; without it the sums would stay without expression or mask.
    Importes("UDS_CDTO", "TT_CDTO_EU");

    // The menu state is held by pointer and read at print time, so it must live at least as long
    // as this report.
    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu](report::Report& r) { cash::AntesDeImprimir(r, QRImage1, *menu, "VENDARX.JPG"); };
}

// Column and sum change together, so that the total at the end always adds the field printed above
// it: "UDS_CDTO" gives the expression "SUM(UDS_CDTO)". The names are copied into strings, so the
// arguments need not outlive the call. Both must be fields of the report's source.
void Tprn_z2::Importes(const char* unidades, const char* importe)
{
    QRDBText5->field = QString::fromLatin1(unidades);
    TT_CDTO->field = QString::fromLatin1(importe);
    QUDS_CDTO->setExpression(QStringLiteral("SUM(%1)").arg(QString::fromLatin1(unidades)));
    QTT_CDTO->setExpression(QStringLiteral("SUM(%1)").arg(QString::fromLatin1(importe)));
    for (report::DataField* d : {QRDBText5, TT_CDTO}) d->mask = kMascara;
    for (report::ExprField* e : {QUDS_CDTO, QTT_CDTO}) e->mask = kMascara;
}

}  // namespace statistics::forms
