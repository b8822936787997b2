#pragma once
// The month calendar that F10 pops up under a date box: it takes the focus, a double
// click on a day (or Enter on it) hands that day back and hides it, and leaving it hides
// it with nothing chosen.
#include <QDate>
#include <QFrame>

class QCalendarWidget;

namespace platform::qt {

class TCalendarioEmergente : public QFrame {
    Q_OBJECT
public:
    explicit TCalendarioEmergente(QWidget* parent = nullptr);

    // Shows the calendar under `anchor` on `day` (today when invalid) and gives it the focus.
    void Mostrar(QWidget* anchor, QDate day);
    QCalendarWidget* calendario() const { return calendar_; }

signals:
    void elegido(QDate day);  // after it hid itself

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void elegir(QDate day);
    QCalendarWidget* calendar_;
};

}  // namespace platform::qt
