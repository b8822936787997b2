#pragma once
// The check of sale headers against their lines ("Revisión de Ventas"), over the data
// module's cash and credit sale tables: a header whose total differs from its lines by
// more than the tolerance, either way, and every line without header, written into the
// memo. It runs once per opening and stays open showing the report.
#include <QString>

#include "platform/qt/formbase.h"
#include "shell/menustate.h"

class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;

namespace shell::forms {

class TFrevision : public platform::qt::TFormBase {
    Q_OBJECT
public:
    explicit TFrevision(TMenuState& state, QWidget* parent = nullptr);
    void btn_aceptarClick();
    // A table did not open: the form closes as soon as it shows.
    bool fallida() const { return fallida_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void crearControles();
    void colocarControles();
    void conectarControles();
    void abrirTablas();
    void cerrarTablas();

    TMenuState& state_;
    bool fallida_ = false;
    bool cerrada_ = false;
    QSpinBox* sp_tolerancia = nullptr;
    QPlainTextEdit* memo_errores = nullptr;
    QProgressBar* LT_CTDO = nullptr;
    QProgressBar* LT_CTDO_D = nullptr;
    QProgressBar* LT_CDTO = nullptr;
    QProgressBar* LT_CDTO_D = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;
};

}  // namespace shell::forms
