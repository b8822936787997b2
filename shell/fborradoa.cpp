/*
 * Deletes articles by the chosen stock test and then orphan references, all in one call to
 * BorrarArticulos, whose callback moves the display from one table to the other.
 */
#include "shell/fborradoa.h"

#include <QCheckBox>

#include "shell/articulosmasivo.h"

namespace shell::forms {

TF_Borradoa::TF_Borradoa(TMenuState& state, QWidget* parent)
    : TFHerramienta(state, parent, "TF_Borradoa", QStringLiteral("Borrado de Artículos"),
                    QStringLiteral("Este proceso borra los artículos sin existencias y las referencias que quedan sin "
                                   "artículo."),
                    true)
{
    crearCasillas(QStringLiteral("Borrar Artículos con Existencias a cero"),
                  QStringLiteral("Borrar Artículos con Existencias y Stock Inicial a cero"));
}

void TF_Borradoa::Btn_aceptarClick()
{
    if (!casillaElegida() || !abiertas()) return;
    empezar();
    mostrar(tablas_.TB_ARTICULOS);
    // Remembers that the display has moved: the callback can find the article table at Eof again
    // on later calls, and mostrar() must run once.
    bool referencias = false;
    BorrarArticulos(tablas_.TB_ARTICULOS, tablas_.TB_REFERENCIA, casillaSegunda->isChecked(), [&] {
        if (!referencias && tablas_.TB_ARTICULOS.Eof()) {
            referencias = true;
            mostrar(tablas_.TB_REFERENCIA);
        }
    });
    terminar();
}

}  // namespace shell::forms
