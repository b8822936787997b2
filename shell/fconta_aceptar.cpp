// The parameters form's Aceptar and leaving. Aceptar runs the two sides interleaved: the
// option string from the controls, the level and the points mode into the record, the
// configuration file, the record posted, then the main window's settings from both.
#include <QComboBox>
#include <QLineEdit>

#include "datamodel/udatos.h"
#include "datamodel/udatos_campos.h"
#include "platform/qt/dbedit.h"
#include "shell/fconta.h"

namespace shell::forms {

using namespace datamodel::campos;

void TFConta::Aceptar()
{
    engine::TDvDbf& t = datamodel::DM_TABLAS->TB_CONTROL;
    const bool registro = controlAbierto_ && t.Active() && (platform::isEditState(t.State()));
    opcionesDeControles();
    // No master key, no level: whatever was chosen.
    if (ACCESO->text().trimmed().isEmpty()) nivelElegido(0);
    if (registro) {
        SetI(t, "NIVEL", bloqueo->currentIndex());
        const std::string puntos = PUNTOS->text() == QLatin1String("P") ? "P"
                                   : DTOS->text() == QLatin1String("D") ? "D"
                                                                        : "N";
        SetS(t, "PUNTOS", puntos);
    }
    const std::string interruptores = interruptoresTicket();
    state_.FormasCobroVenta = Fcobrov->text().toStdString();
    std::string red = Edit1->text().trimmed().toStdString();
    if (red == "FUNCIONAMIENTO SIN RED") red.clear();
    escribirFichero(interruptores, red);
    guardarEjercicio();
    ajustesTerminal(interruptores, red);
    ajustesDelEjercicio();
    soltarControl();
    accept();
}

void TFConta::Cancelar()
{
    soltarControl();
    close();
}

}  // namespace shell::forms
