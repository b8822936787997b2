#pragma once
// The work-date dialog: a date field with its calendar, accept and leave. Accepting a valid
// date sets the work date, year and month and creates the folders that date needs; the
// main window reloads the year's record after the dialog, however it ended.
#include <QString>

#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

namespace forms {

class TFident : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TFident(TMenuState& state, QWidget* parent = nullptr);

    // Accept: a text that is not a date is refused and the current work date shown again;
    // otherwise the date is set, the folders made and the dialog closes "accepted".
    void Aceptar();
    void MostrarCalendario();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();
    void diaElegido(const QDate& dia);
    void focoCambiado(QWidget* antes, QWidget* ahora);
    void ocultarCalendario();

    TMenuState& state_;
    QLineEdit* Fecha = nullptr;
    QPushButton* btn_calendario = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_salir = nullptr;
    QLabel* imagen_ = nullptr;
    QCalendarWidget* v_calendario = nullptr;
    bool ocultando_ = false;
};

}  // namespace forms

// BTN_12: the dialog shown modally, then the work year's record reloaded (or created) for
// the work date, also when the dialog was left or ended by an error.
void AbrirFechaTrabajo(TMenuState& state, QWidget* parent);

}  // namespace shell
