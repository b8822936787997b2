#include "platform/qt/calendario.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

namespace platform::qt {

TCalendarioEmergente::TCalendarioEmergente(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setObjectName(QStringLiteral("Calendario"));
    setFrameShape(QFrame::Box);
    calendar_ = new QCalendarWidget(this);
    calendar_->setObjectName(QStringLiteral("MonthCalendar1"));
    // Day and month names are Spanish whatever the machine's locale.
    calendar_->setLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->addWidget(calendar_);
    // activated: a double click on a day or Enter on it.
    connect(calendar_, &QCalendarWidget::activated, this, &TCalendarioEmergente::elegir);
    calendar_->installEventFilter(this);
}

void TCalendarioEmergente::Mostrar(QWidget* anchor, QDate day)
{
    calendar_->setSelectedDate(day.isValid() ? day : QDate::currentDate());
    if (anchor) move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    adjustSize();
    show();
    calendar_->setFocus();
}

void TCalendarioEmergente::elegir(QDate day)
{
    hide();
    emit elegido(day);
}

bool TCalendarioEmergente::eventFilter(QObject* watched, QEvent* e)
{
    // Esc leaves the calendar as leaving it any other way does: nothing chosen.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        hide();
        return true;
    }
    return QFrame::eventFilter(watched, e);
}

}  // namespace platform::qt
