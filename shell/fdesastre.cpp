#include "shell/fdesastre.h"

#include "shell/sincronizacion.h"

namespace shell::forms {

TF_desastre::TF_desastre(TMenuState& state, QWidget* parent)
    : TFHerramienta(state, parent, "TF_desastre", QStringLiteral(" Recuperación de Datos"),
                    QStringLiteral("Este proceso sincroniza los ficheros de artículos (DATOS_A) y de referencias "
                                   "(DATOS_R), que deben estar siempre de acuerdo."),
                    true)
{
}

void TF_desastre::Btn_aceptarClick()
{
    if (!abiertas()) return;
    empezar();
    const ResultadoSincronizacion r = Sincronizar(tablas_.TB_ARTICULOS, tablas_.TB_REFERENCIA);
    informar(QString::fromStdString(TextoSincronizacion(r)));
    terminar();
    close();
}

}  // namespace shell::forms
