/*
 * Computes four totals for a range of dates, draws them as bars and keeps them for the ticket.
 * Preparar zeroes totales_, Calcular fills it, and DatosTicket later reads that same member
 * together with the form's two dates, so the ticket repeats the last totals without adding them up
 * again.
 */
#include "statistics/fcajaf.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "platform/qt/graficobarras.h"
#include "shell/fmenu.h"
#include "statistics/tickettotales.h"

namespace statistics::forms {

Tf_cajaf::Tf_cajaf(QWidget* parent)
    : TResumenTotales(QStringLiteral(" Información de la  Caja entre dos fechas "), "Btn_Imprimir", parent)
{
    setObjectName(QStringLiteral("f_cajaf"));
    Btn_Imprimir = BotonImpresion();
    Chart1 = new platform::qt::TGraficoBarras(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->SetMarcas(true);
    lb_total = EtiquetaTotal();
    Cuerpo()->addWidget(Chart1, 1);
    Cuerpo()->addWidget(lb_total);
    if (datamodel::DM_TABLAS) {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        Tablas({&dm.TB_PAGOS, &dm.TB_IMPAGADOS, &dm.TB_CTDO_CAB, &dm.TB_CDTO_CAB});
    }
    VigilarTeclas();
}

bool Tf_cajaf::Preparar()
{
    // A refused range leaves zeros: a ticket printed then shows them.
    totales_ = TotalesCaja();
    return true;
}

bool Tf_cajaf::Calcular(platform::DateTime desde, platform::DateTime hasta)
{
    // Computed into a local first: if it throws, totales_, the bars and the label are left alone.
    const TotalesCaja t = CalcularTotalesCaja(*datamodel::DM_TABLAS, desde, hasta);
    totales_ = t;
    Chart1->SetBarras({{QStringLiteral("Fact.Simp."), t.contado.toDouble(), QColor(0xFF0000)},
                       {QStringLiteral("Albaranes"), t.credito.toDouble(), QColor(0x0000FF)},
                       {QStringLiteral("Pendientes de Pago"), t.pendiente.toDouble(), QColor(0x00FFFF)},
                       {QStringLiteral("Pagos Caja"), t.pagosCaja.toDouble(), QColor(0x00FF00)}});
    QString texto;
    // The label adds only the two sale totals: with contado 100, credito 50 and pendiente 20 it
    // shows 150. Without the main menu, or when TextoCajaTotal answers false, the earlier text
    // stays.
    if (shell::fMenu &&
        TextoCajaTotal(t.contado + t.credito, shell::fMenu->OpcionesGenerales.En(datamodel::Opcion::Moneda), texto))
        lb_total->setText(texto);
    return true;
}

cash::MiembroTicket Tf_cajaf::Miembro() const { return cash::MiembroCajaFechas(); }

cash::TicketDatos Tf_cajaf::DatosTicket() const { return DatosTicketCaja(totales_, FechaInicial(), FechaFinal()); }

}  // namespace statistics::forms
