#include "reports/impresora.h"

#include <utility>

#include "cash/antesimprimir.h"
#include "masters/menu.h"
#include "platform/qt/printers.h"
#include "platform/qt/report.h"

namespace reports {

void AntesDeImprimir(report::Report& listado, report::ImageElement* logo, const char* imagen)
{
    cash::AntesDeImprimir(listado, logo, masters::Menu(), imagen);
    if (listado.printerIndex < -1 || listado.printerIndex >= static_cast<int>(platform::qt::InstalledPrinters().size()))
        listado.printerIndex = -1;
}

report::ImageElement* PaginaListado(report::Report& listado, bool apaisado, double altura)
{
    listado.page.setPaper(report::Paper::Letter);
    listado.page.landscape = apaisado;
    listado.page.setMargins(10, 10, 10, 10);
    listado.pageHeaderOnFirstPage = true;
    listado.footerMode = report::FooterMode::LastPageOnly;
    listado.printIfEmpty = false;
    report::Band& h = listado.pageHeader();
    h.name = QStringLiteral("PageHeaderBand1");
    h.height = altura;
    auto* logo = &h.add<report::ImageElement>(QStringLiteral("QRImage1"), 1.7, 1.3, 30.1, 17.9);
    logo->stretch = true;
    FechaYPagina(h, AnchoListado(apaisado));
    return logo;
}

double AnchoListado(bool apaisado) { return apaisado ? 259.4 : 195.9; }

void FechaYPagina(report::Band& cabecera, double derecha)
{
    const std::pair<const char*, report::SystemData::Kind> datos[] = {{"QRSysData1", report::SystemData::Date},
                                                                      {"QRSysData2", report::SystemData::PageNumber}};
    double top = 1.3;
    for (const auto& [nombre, tipo] : datos) {
        auto& d = cabecera.add<report::SystemData>(
            QString::fromLatin1(nombre), derecha - 50.0, top, 50.0, 3.6, tipo,
            tipo == report::SystemData::Date ? QStringLiteral("Fecha Emisión :") : QStringLiteral("Página "));
        d.font.bold = true;
        d.align = report::Align::Right;
        top += 4.0;
    }
}

}  // namespace reports
