#pragma once
// What the three bulk article tools share: their own table components over the articles
// (and references) files opened when the form is first shown, the read-only grid that
// shows the table being processed (CODIGO, DESCRIPCIO), the picture shown while a run
// goes, the start and leave buttons, and two check boxes that act as one choice
// (checking one unchecks the other; unchecking the checked one leaves both unchecked).
#include <memory>

#include "platform/core/datalink.h"
#include "platform/qt/formbase.h"
#include "shell/menustate.h"
#include "shell/tablaspropias.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace platform::qt {
class TDBGrid;
}

namespace shell::forms {

class TFHerramienta : public platform::qt::TFormBase {
    Q_OBJECT
public:
    // The run of the start button (Enter while the start button shows).
    virtual void Btn_aceptarClick() = 0;
    bool abiertas() const { return abiertas_; }

protected:
    TFHerramienta(TMenuState& state, QWidget* parent, const char* nombre, const QString& titulo, const QString& explicacion,
                  bool referencias, const char* ficheroReferencias = "datos_r.dbf");

    // Two check boxes as one choice, the first checked.
    void crearCasillas(const QString& primera, const QString& segunda);
    // The grid on `tabla`, its first two columns CODIGO and DESCRIPCIO.
    void mostrar(engine::TDvDbf& tabla);
    void empezar();   // picture shown, start button hidden
    void terminar();  // picture hidden
    static void error(const QString& texto);
    // Whether one of the two check boxes is checked; with neither, says so as an error.
    bool casillaElegida() const;
    static void informar(const QString& texto);

    // After the tables opened (a tool binds more controls to them here).
    virtual void alAbrir() {}
    // Whether Enter starts a run now: while the start button shows, unless a tool says so.
    virtual bool enterArranca() const;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

    TMenuState& state_;
    TablasArticulos tablas_;
    QCheckBox* casillaPrimera = nullptr;
    QCheckBox* casillaSegunda = nullptr;
    QPushButton* btn_aceptar = nullptr;
    QPushButton* btn_cancelar = nullptr;

private:
    void crearControles(const QString& explicacion);
    void colocarControles();
    void conectarControles();
    void abrir();

    bool referencias_;
    std::string ficheroReferencias_;
    bool intentado_ = false;
    bool abiertas_ = false;
    platform::DataSource fuente_;
    QLabel* label_ = nullptr;
    QLabel* pn_proceso = nullptr;
    platform::qt::TDBGrid* dbg_tabla = nullptr;
};

}  // namespace shell::forms
