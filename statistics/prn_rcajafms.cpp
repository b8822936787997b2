/*
 * Builds the whole page in the constructor but leaves it without data: the detail fields have no
 * source and the three totals have no expression. Enlazar then supplies both, along with the masks
 * and the section's title, so it has to run before the report prints. It overwrites everything it
 * sets, so one report object can be bound again to another section. The member pointers refer to
 * elements created inside the bands, which is how Enlazar reaches them later.
 */
#include "statistics/prn_rcajafms.h"

#include "cash/antesimprimir.h"
#include "reports/formatotienda.h"
#include "shell/menustate.h"
#include "statistics/estilolistado.h"

namespace statistics::forms {

namespace {

// Evaluated once at program start and shared by the detail amounts and the totals, so both print
// in the same format.
const QString kMascara = reports::MascaraImporte();

}  // namespace

Tprn_rcajafms::Tprn_rcajafms(const shell::TMenuState& estado) : Report(QStringLiteral("Resumen por Familias"))
{
    PaginaCarta(*this, true);

    report::Band& cabecera = pageHeader();
    cabecera.name = QStringLiteral("PageHeaderBand1");
    cabecera.height = 39.7;
    QRImage1 = &cabecera.add<report::ImageElement>(QStringLiteral("QRImage1"), 1.6, 0, 30.2, 18.0);
    lb_3 = &estilo(cabecera.add<report::Label>(QStringLiteral("lb_3"), 91.0, 4, 75.4, 6,
                                               QStringLiteral("RESUMEN DE CAJAS POR FAMILIAS")),
                   12, true);
    lb_3->font.underline = true;
    QRLabel6 = &estilo(cabecera.add<report::Label>(QStringLiteral("QRLabel6"), 108.1, 12, 46.0, 6,
                                                   QStringLiteral("Facturas Simplificadas")),
                       12, true);
    QRLabel6->font.underline = true;
    // The issue date ends where its box ends: written from the box's left edge it ran past
    // the right margin, where a printer may cut it.
    FechaYPagina(cabecera, "fecha", 225.9, 31.1, 235.8, 21.5, report::Align::Right);
    TitulosColumnas(cabecera, 32, 45, 12,
                    {{"QRLabel1", 2.6, "Fam."},
                     {"QRLabel2", 19.8, "Descripción Familia"},
                     {"QRLabel3", 161.4, "Costo"},
                     {"QRLabel4", 188.8, "Venta"},
                     {"QRLabel5", 216.0, "Benef."},
                     {"QRLabel7", 244.7, "Uds."}});

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 6.6;
    // The element's name doubles as its first field name. FAMILIA and D_FAMILIA keep it; Enlazar
    // points the other four at their real columns, so COSTO_CTDO ends up reading COSTO_EU.
    auto dato = [&](const char* nombre, double izquierda, double ancho, bool derecha) {
        auto& d = detalle.add<report::DataField>(QString::fromLatin1(nombre), izquierda, 1, ancho, 5, nullptr,
                                                 QString::fromLatin1(nombre));
        d.autoSize = false;
        return &estilo(d, 10, false, derecha ? report::Align::Right : report::Align::Left);
    };
    FAMILIA = dato("FAMILIA", 1.8, 13.7, false);
    D_FAMILIA = dato("D_FAMILIA", 19.5, 126.3, false);
    COSTO_CTDO = dato("COSTO_CTDO", 149.5, 25.5, true);
    VENTAS_CTDO = dato("VENTAS_CTDO", 176.9, 25.5, true);
    BENEFIC_CTDO = dato("BENEFIC_CTDO", 204.1, 25.5, true);
    UDS = dato("UDS", 231.5, 25.5, true);

    report::Band& sumas = summary();
    sumas.name = QStringLiteral("SummaryBand1");
    sumas.height = 6.3;
    // Each total is right-aligned and ends within 0.7 of its column's right edge (cost: 147.8 +
    // 26.5 = 174.3 against 149.5 + 25.5 = 175.0). A column that moves needs its total moved too.
    auto suma = [&](const char* nombre, double izquierda) {
        auto& e = sumas.add<report::ExprField>(QString::fromLatin1(nombre), izquierda, 1, 26.5, 5);
        e.autoSize = false;
        return &estilo(e, 10, false, report::Align::Right);
    };
    CTDO_COSTO = suma("CTDO_COSTO", 147.8);
    CTDO_VENTAS = suma("CTDO_VENTAS", 175.3);
    CTDO_BENEFIC = suma("CTDO_BENEFIC", 202.4);

    // The hook runs at print time and keeps the address of `estado` and of this report, so both
    // must still exist, at the same place, when it prints.
    const shell::TMenuState* menu = &estado;
    beforePrint = [this, menu](report::Report& r) { cash::AntesDeImprimir(r, QRImage1, *menu); };
}

void Tprn_rcajafms::Enlazar(report::RecordSource* tabla, const QString& seccion, const TotalesFamilias& totales)
{
    // Replaces the placeholder title set in the constructor.
    QRLabel6->caption = seccion;
    setSource(tabla);
    for (report::DataField* d : {FAMILIA, D_FAMILIA, COSTO_CTDO, VENTAS_CTDO, BENEFIC_CTDO, UDS}) d->source = tabla;
    UDS->field = QStringLiteral("UDS");
    BENEFIC_CTDO->field = QStringLiteral("BENEFIC_EU");
    COSTO_CTDO->field = QStringLiteral("COSTO_EU");
    VENTAS_CTDO->field = QStringLiteral("VENTAS_EU");
    // The units too keep their two decimals, as the grid shows them.
    for (report::DataField* d : {COSTO_CTDO, VENTAS_CTDO, BENEFIC_CTDO, UDS}) d->mask = kMascara;
    // Each total is paired with its own element, so the order of the pairs does not matter.
    const std::pair<report::ExprField*, platform::Money> sumas[] = {
        {CTDO_BENEFIC, totales.beneficio}, {CTDO_COSTO, totales.costo}, {CTDO_VENTAS, totales.ventas}};
    for (const auto& [e, total] : sumas) {
        // The expression is the finished amount as text, not a sum over a field, so the rows of
        // the table do not affect it.
        e->setExpression(QString::fromStdString(total.toText()));
        e->mask = kMascara;
    }
}

}  // namespace statistics::forms
