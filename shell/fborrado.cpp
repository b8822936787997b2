/*
 * Clears stock in one run over the article table, with the second box passed on as the choice to
 * clear initial stock too, then reports and closes the form.
 */
#include "shell/fborrado.h"

#include <QCheckBox>

#include "shell/articulosmasivo.h"

namespace shell::forms {

TF_Borrado::TF_Borrado(TMenuState& state, QWidget* parent)
    : TFHerramienta(state, parent, "TF_Borrado", QStringLiteral("Borrado de Stock"),
                    QStringLiteral("Este proceso pone a cero el stock actual de todos los artículos y, si se elige, "
                                   "también su stock inicial."),
                    false)
{
    crearCasillas(QStringLiteral("Borrar solo Stock actual"), QStringLiteral("Borrar  Stock actual y Inicial"));
}

void TF_Borrado::Btn_aceptarClick()
{
    // The choice is tested first, so a false casillaElegida() ends the click before abiertas() is
    // called.
    if (!casillaElegida() || !abiertas()) return;
    empezar();
    mostrar(tablas_.TB_ARTICULOS);
    BorrarStock(tablas_.TB_ARTICULOS, casillaSegunda->isChecked());
    informar(QStringLiteral("Proceso finalizado:\rHemos completado la puesta a cero de stock."));
    terminar();
    close();
}

}  // namespace shell::forms
