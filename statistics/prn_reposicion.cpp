/*
 * Builds a portrait listing that is complete once constructed: the record source comes in as an
 * argument, and each detail field is bound to it as it is created. The closing total is an
 * expression over the same rows, so no separate binding step or precomputed figure is needed.
 */
#include "statistics/prn_reposicion.h"

#include "cash/antesimprimir.h"
#include "shell/menustate.h"
#include "statistics/estilolistado.h"

namespace statistics::forms {

Tprn_reposicion::Tprn_reposicion(report::RecordSource* z, const shell::TMenuState& estado)
    : Report(QStringLiteral("Resumen del Dia (Z"))
{
    // The report walks this source and the detail fields read from it, so `z` must outlive the
    // report.
    setSource(z);
    PaginaCarta(*this, false);

    report::Band& cabecera = pageHeader();
    cabecera.name = QStringLiteral("PageHeaderBand1");
    cabecera.height = 34.2;
    FechaYPagina(cabecera, "fehca", 161.6, 31.2, 171.4, 21.4, report::Align::Right);
    titulo = &estilo(
        cabecera.add<report::Label>(QStringLiteral("titulo"), 7.0, 12, 180.1, 7, QStringLiteral("Reposición de Artículos")),
        14, true, report::Align::Center);
    titulo->font.underline = true;
    TitulosColumnas(cabecera, 28, 20, 10,
                    {{"codigo", 1.5, "Referencia"},
                     {"QRLabel1", 26.1, "Artículo"},
                     {"QRLabel6", 142.3, "Uds."},
                     {"QRLabel7", 158.9, "Costo"},
                     {"QRLabel2", 175.6, "TT.Costo"}});

    report::DataBand& detalle = detail();
    detalle.name = QStringLiteral("DetailBand1");
    detalle.height = 4.2;
    // Takes the element's name and its table field separately, since they differ here (`uds` reads
    // TT_UDS). The text columns pass an empty mask.
    auto dato = [&](const char* nombre, double izquierda, double ancho, const char* campo, bool derecha,
                    const char* mascara) {
        auto& d = detalle.add<report::DataField>(QString::fromLatin1(nombre), izquierda, 0, ancho, 4, z,
                                                 QString::fromLatin1(campo));
        d.autoSize = false;
        d.mask = QString::fromLatin1(mascara);
        return &estilo(d, 8, false, derecha ? report::Align::Right : report::Align::Left);
    };
    QRDBText1 = dato("QRDBText1", 1.1, 23.0, "REFERENCIA", true, "");
    QRDBText2 = dato("QRDBText2", 25.7, 103.9, "DESCRIPCIO", false, "");
    // Units print whole, while both cost columns show two decimals.
    uds = dato("uds", 135.7, 13.8, "TT_UDS", true, "###,##0");
    costo = dato("costo", 155.7, 13.8, "COSTO", true, "###,##0.00");
    tt_costo = dato("tt_costo", 178.4, 13.8, "TT_COSTO", true, "###,##0.00");

    report::Band& sumas = summary();
    sumas.name = QStringLiteral("SummaryBand1");
    sumas.height = 5.3;
    // Shares the left edge, width and mask of `tt_costo` (178.4 and 13.8), so the total falls
    // exactly under the column it adds up. Change them together.
    QTT_COSTO = &estilo(
        sumas.add<report::ExprField>(QStringLiteral("QTT_COSTO"), 178.4, 1, 13.8, 4, QStringLiteral("SUM(TT_COSTO)")), 8,
        true, report::Align::Right);
    QTT_COSTO->autoSize = false;
    QTT_COSTO->mask = QStringLiteral("###,##0.00");

    // Only the printer step of what the listings do before they print: no logo.
    const shell::TMenuState* menu = &estado;
    // Captures the pointer to the menu state by value, so `estado` must still exist when the
    // report prints.
    beforePrint = [menu](report::Report& r) { cash::AntesDeImprimir(r, nullptr, *menu); };
}

}  // namespace statistics::forms
