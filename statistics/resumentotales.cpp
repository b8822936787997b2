/*
 * Remembers which tables a totals form found closed, closes them again when the form goes, and
 * sends its totals to the summary ticket. Tablas must run before the form opens its tables,
 * because it judges by their state at that moment. The form's own overrides supply the ticket's
 * options and lines, read when F12 prints.
 */
#include "statistics/resumentotales.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

#include "engine/udvfds.h"
#include "platform/core/exceptions.h"
#include "shell/fmenu.h"
#include "statistics/ventanagraficos.h"

namespace statistics::forms {

TResumenTotales::TResumenTotales(const QString& caption, const char* botonImpresion, QWidget* parent)
    : TResumenFechas(caption, parent)
{
    btn_imprimirt->setObjectName(QString::fromLatin1(botonImpresion));
    btn_imprimir->hide();
    resize(kVentanaGraficos);
}

TResumenTotales::~TResumenTotales() { CerrarTablas(); }

void TResumenTotales::Tablas(const std::vector<engine::TDvDbf*>& tablas)
{
    // A table already open here stays out of the list and so outlives the form. One listed twice
    // does no harm, since its second turn in CerrarTablas finds it inactive.
    for (engine::TDvDbf* t : tablas)
        if (!t->Active()) propias_.push_back(t);
}

namespace {
platform::DateTime fecha(const QDateEdit* e)
{
    const QDate d = e->date();
    return platform::encodeDate(d.year(), d.month(), d.day());
}
}  // namespace

QLabel* TResumenTotales::EtiquetaTotal()
{
    auto* l = new QLabel(this);
    l->setObjectName(QStringLiteral("lb_total"));
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    f.setItalic(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    return l;
}

platform::DateTime TResumenTotales::FechaInicial() const { return fecha(Fecha_i); }
platform::DateTime TResumenTotales::FechaFinal() const { return fecha(Fecha_f); }

void TResumenTotales::CerrarTablas()
{
    for (engine::TDvDbf* t : propias_)
        platform::guarded([t] {
            // The list is never emptied, so the destructor running after closeEvent meets the same
            // tables and must skip those already closed.
            if (!t->Active()) return;
            t->SetFilterTo("");
            t->Close();
        });
}

void TResumenTotales::closeEvent(QCloseEvent* e)
{
    TResumenFechas::closeEvent(e);
    // A refused close leaves the form in use, so its tables must stay open.
    if (e->isAccepted()) CerrarTablas();
}

void TResumenTotales::ImprimirTicket()
{
    if (!shell::fMenu) return;
    const cash::TicketDatos datos = DatosTicket();
    cash::TicketResumen(Miembro(), datos, *shell::fMenu);
}

void TResumenTotales::onDrawer()
{
    // isHidden tells whether the button itself was hidden, whatever its parent window shows.
    if (F12SinCalculo() || !btn_imprimirt->isHidden()) platform::guarded([this] { ImprimirTicket(); });
}

}  // namespace statistics::forms
