/*
 * Prepares listings in two stages: PaginaListado lays out the page and its header while the report
 * is built, and AntesDeImprimir settles logo and printer just before printing.
 */
#include "reports/impresora.h"

#include "cash/antesimprimir.h"
#include "masters/menu.h"
#include "platform/qt/cabeceralistado.h"
#include "platform/qt/printers.h"
#include "platform/qt/report.h"

namespace reports {

void AntesDeImprimir(report::Report& listado, report::ImageElement* logo, const char* imagen)
{
    // Runs before the range check, so that a printer position set here is checked too.
    cash::AntesDeImprimir(listado, logo, masters::Menu(), imagen);
    // With two printers installed, 0 and 1 stand and 2 becomes -1, the default queue.
    if (listado.printerIndex < -1 || listado.printerIndex >= static_cast<int>(platform::qt::InstalledPrinters().size()))
        listado.printerIndex = -1;
}

report::ImageElement* PaginaListado(report::Report& listado, bool apaisado, double altura)
{
    report::PaginaListado(listado, apaisado);
    listado.footerMode = report::FooterMode::LastPageOnly;
    report::Band& h = listado.pageHeader();
    h.name = QStringLiteral("PageHeaderBand1");
    h.height = altura;
    auto* logo = &h.add<report::ImageElement>(QStringLiteral("QRImage1"), 1.7, 1.3, 30.1, 17.9);
    logo->stretch = true;
    FechaYPagina(h, AnchoListado(apaisado));
    return logo;
}

// Letter less two 10 mm margins: 279.4 - 20 = 259.4 and 215.9 - 20 = 195.9.
double AnchoListado(bool apaisado) { return apaisado ? 259.4 : 195.9; }

void FechaYPagina(report::Band& cabecera, double derecha)
{
    report::FechaYPagina(cabecera, {"QRSysData1", derecha - 50.0, 1.3, 50.0, 3.6}, report::Align::Right,
                         {"QRSysData2", derecha - 50.0, 5.3, 50.0, 3.6}, 8);
}

}  // namespace reports
