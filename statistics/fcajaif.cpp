/*
 * Shows the net base and the tax of four tax slots over a range of dates as two bar charts with a
 * total line, and supplies the same figures for a ticket. The constructor builds the widgets and
 * hands the tables to the base form. Calcular reads the sales picked by the radio buttons and
 * keeps the result in totales_, from which DatosTicket builds the ticket without a new
 * computation. Rates and option letters are read from the main menu object at each use, with zeros
 * when there is none.
 */
#include "statistics/fcajaif.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "datamodel/udatos.h"
#include "documents/etiquetasimpuesto.h"
#include "engine/udvfds.h"
#include "platform/qt/graficobarras.h"
#include "platform/qt/messagebox.h"
#include "shell/fmenu.h"
#include "statistics/resumenarticulos.h"
#include "statistics/tickettotales.h"

namespace statistics::forms {

namespace {

// Indexed by tax slot and shared by both charts, so the base and the tax of one slot have the same
// colour.
const QColor kColores[4] = {QColor(0xFF0000), QColor(0x0000FF), QColor(0x00FFFF), QColor(0x008000)};

// Without the main menu object the four rates are zero, so the callers need no null test of their
// own.
std::array<std::int64_t, 4> tasas() { return shell::fMenu ? shell::fMenu->TiposIva : std::array<std::int64_t, 4>{}; }

char opcion(datamodel::Opcion o) { return shell::fMenu ? shell::fMenu->OpcionesGenerales.En(o) : '\0'; }

}  // namespace

Tf_cajaif::Tf_cajaif(QWidget* parent)
    : TResumenTotales(QStringLiteral(" Información de la  Caja entre Fechas por Impuestos"), "Btn_Imprimir", parent)
{
    setObjectName(QStringLiteral("f_cajaif"));
    Btn_Imprimir = BotonImpresion();
    Fecha_i->setObjectName(QStringLiteral("fecha_i"));
    Fecha_f->setObjectName(QStringLiteral("fecha_f"));
    for (QWidget* w : {static_cast<QWidget*>(Fecha_i), static_cast<QWidget*>(Fecha_f)})
        w->setToolTip(QStringLiteral("Selección de la Fecha a consultar"));

    Seleccion = new QGroupBox(this);
    Seleccion->setObjectName(QStringLiteral("Seleccion"));
    Seleccion->setToolTip(QStringLiteral("Seleccion de la estadistica según el tipo de Venta"));
    auto* grupo = new QButtonGroup(Seleccion);
    auto* fila = new QHBoxLayout(Seleccion);
    // The group is exclusive, so checking one button clears the others. Elegida tests the buttons
    // themselves and does not use the ids.
    auto opcionVenta = [&](const char* nombre, const char* texto, int id) {
        auto* b = new QRadioButton(QString::fromUtf8(texto), Seleccion);
        b->setObjectName(QString::fromLatin1(nombre));
        grupo->addButton(b, id);
        fila->addWidget(b);
        return b;
    };
    Seleccion_Todas = opcionVenta("Seleccion_Todas", "Todas", 0);
    Seleccion_Contado = opcionVenta("Seleccion_Contado", "Fact.Simp.", 1);
    Seleccion_Credito = opcionVenta("Seleccion_Credito", "Albaranes", 2);
    fila->addStretch();
    Seleccion_Todas->setChecked(true);

    Chart1 = new platform::qt::TGraficoBarras(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart2 = new platform::qt::TGraficoBarras(this);
    Chart2->setObjectName(QStringLiteral("Chart2"));
    lb_total = EtiquetaTotal();
    auto* graficos = new QHBoxLayout;
    graficos->addWidget(Chart1);
    graficos->addWidget(Chart2);
    Cuerpo()->addWidget(Seleccion);
    Cuerpo()->addLayout(graficos, 1);
    Cuerpo()->addWidget(lb_total);

    if (datamodel::DM_TABLAS) {
        datamodel::TDM_TABLAS& dm = *datamodel::DM_TABLAS;
        Tablas({&dm.TB_CTDO_CAB, &dm.TB_CDTO_CAB, &dm.TB_CONTROL});
        // The company head of the tickets; the form opens all the same without it.
        try {
            dm.TB_CONTROL.SetHideDeletedRecs(true);
            if (!dm.TB_CONTROL.Active()) dm.TB_CONTROL.Open();
        } catch (...) {
        }
        // An exception swallowed above and an open that leaves the table closed both end here, in
        // one error message, and construction goes on.
        if (!dm.TB_CONTROL.Active())
            platform::qt::MD()->MessageDlg(TResumenArticulos::TextoSinParametros(), platform::qt::mtError,
                                           platform::qt::mbOK);
    }
    VigilarTeclas();
}

// Falls back to all the sales when neither of the two specific buttons is checked.
SeleccionVentas Tf_cajaif::Elegida() const
{
    if (Seleccion_Contado->isChecked()) return SeleccionVentas::Contado;
    if (Seleccion_Credito->isChecked()) return SeleccionVentas::Credito;
    return SeleccionVentas::Todas;
}

QString Tf_cajaif::MensajeFechaMal() const
{
    return QStringLiteral("Error de Fecha :\rLa fecha inicial no puede ser mayor que la final.");
}

// Drops the stored result, so that if CalcularImpuestos then throws, the ticket cannot carry the
// figures of an earlier range.
bool Tf_cajaif::Preparar()
{
    totales_ = TotalesImpuestos();
    return true;
}

bool Tf_cajaif::Calcular(platform::DateTime desde, platform::DateTime hasta)
{
    const TotalesImpuestos t = CalcularImpuestos(*datamodel::DM_TABLAS, desde, hasta, Elegida());
    totales_ = t;
    const auto k = tasas();
    const QString nombre = NombreImpuestoGrafico(opcion(datamodel::Opcion::Impuesto));
    std::vector<platform::qt::BarraGrafico> bases, impuestos;
    // Index i ties rate, base, tax and colour together: for i = 2, Chart1 gets neto[2] and Chart2
    // gets iva[2], both labelled with the rate k[2].
    for (std::size_t i = 0; i < 4; ++i) {
        const QString tasa = documents::TextoTasa(k[i]);
        bases.push_back({QStringLiteral("Neto ") + tasa, t.neto[i].toDouble(), kColores[i]});
        impuestos.push_back({nombre + tasa, t.iva[i].toDouble(), kColores[i]});
    }
    Chart1->SetBarras(std::move(bases));
    QString texto;
    // When TextoCajaTotal returns false, the label keeps the text it already had.
    if (TextoCajaTotal(t.caja, opcion(datamodel::Opcion::Moneda), texto)) lb_total->setText(texto);
    Chart2->SetBarras(std::move(impuestos));
    return true;
}

cash::MiembroTicket Tf_cajaif::Miembro() const { return cash::MiembroImpuestosFechas(); }

cash::TicketDatos Tf_cajaif::DatosTicket() const
{
    return DatosTicketImpuestos(totales_, tasas(), opcion(datamodel::Opcion::Impuesto), FechaInicial(), FechaFinal());
}

}  // namespace statistics::forms
