/*
 * Puts article and reference descriptions through the same capitals routine, one table after the
 * other, then reports and closes; there is no choice to make first.
 */
#include "shell/fborradob.h"

#include "shell/articulosmasivo.h"

namespace shell::forms {

TF_Borradob::TF_Borradob(TMenuState& state, QWidget* parent)
    : TFHerramienta(state, parent, "TF_Borradob", QStringLiteral("Actualización de Descripciones"),
                    QStringLiteral("Este proceso pasa a mayúsculas las descripciones de todos los artículos y de sus "
                                   "referencias."),
                    true, "datos_R.dbf")
{
    tablas_.TB_REFERENCIA.SetName("tb_referencias");
}

void TF_Borradob::Btn_aceptarClick()
{
    if (!abiertas()) return;
    empezar();
    // Each table is handed to mostrar() just before its own pass, so keep these calls in pairs.
    mostrar(tablas_.TB_ARTICULOS);
    DescripcionesAMayusculas(tablas_.TB_ARTICULOS);
    mostrar(tablas_.TB_REFERENCIA);
    DescripcionesAMayusculas(tablas_.TB_REFERENCIA);
    informar(QStringLiteral("Proceso finalizado:\rHemos completado el proceso actual."));
    terminar();
    close();
}

}  // namespace shell::forms
