/*
 * Supplies lines-only editors with a starting description, key handlers and ready-made boxes. The
 * box functions set up filters and limits on an existing TCDBEdit; PiezaReferenciaLeida defers
 * that work through preparar. BorrarLineaTecleada passes a refused deletion on as an exception
 * object.
 */
#include "documents/piezaslinea.h"

#include <QLabel>
#include <QWidget>

#include "datamodel/cdbedit.h"
#include "masters/filtros.h"
#include "masters/menu.h"
#include "platform/core/exceptions.h"
#include "shell/opciones.h"

namespace documents::forms {

DescripcionEditor DescripcionDeLineas()
{
    // Designated initialisers must follow the members' declaration order, and members not named
    // here keep their defaults.
    return {.rejilla = "DBGrid1",
            .cantidadUno = false,
            .avisoPanel = true,
            .salirAlPerderFoco = true,
            .sinTotales = true,
            .tituloTal = true,
            .ganchos = {.todasLibres = [] { return false; }},
            .sinTeclasComunes = true,
            .botonesASuMedida = true};
}

std::vector<Tecla> TeclasAviso(const char* caja, std::function<QWidget*()> aviso, std::function<void()> ocultar)
{
    // The panel is asked for at each key rather than once, so one created later is still found; a
    // null one counts as not visible.
    const auto visible = [aviso] {
        const QWidget* a = aviso();
        return a && a->isVisible();
    };
    // Escape is listed ahead of the entry with key 0, which returns true while the notice shows
    // but does not hide it.
    return {{caja, Qt::Key_Escape, Qt::NoModifier,
             [visible, ocultar](QObject*) {
                 if (!visible()) return false;
                 ocultar();
                 return true;
             }},
            {caja, 0, Qt::NoModifier, [visible](QObject*) { return visible(); }}};
}

void BorrarLineaTecleada(docmodel::LineasEnCurso& lineas, docmodel::LineaPendiente pendiente)
{
    // A refusal without a reason stays silent; otherwise the exception is wrapped for the handler
    // without being thrown here.
    if (lineas.borrarLinea(pendiente) == docmodel::Borrado::Rehusado && !lineas.motivo().empty())
        platform::handleException(std::make_exception_ptr(platform::Exception(lineas.motivo())));
}

PiezaLinea EtiquetaLinea(const QString& texto)
{
    return {.nombre = "", .rol = RolLinea::Otra, .ancho = -1, .widget = new QLabel(texto)};
}

void CajaReferenciaLeida(datamodel::forms::TCDBEdit* caja, const QString& ayuda)
{
    caja->setToolTip(ayuda);
    new masters::forms::TFiltroExcluye(caja, [] { return QStringLiteral("Ww"); });
    new masters::forms::TLimiteCaracteres(caja, 13);
}

PiezaLinea PiezaReferenciaLeida(const char* nombre, const QString& ayuda)
{
    // The lambda keeps its own copy of ayuda, since preparar can run after this function has
    // returned.
    return {.nombre = nombre,
            .rol = RolLinea::Referencia,
            .campo = "REFERENCIA",
            .ancho = 120,
            .propia = true,
            .preparar = [ayuda](datamodel::forms::TCDBEdit* c) { CajaReferenciaLeida(c, ayuda); }};
}

void CajaCantidad(datamodel::forms::TCDBEdit* caja)
{
    const bool decimales = masters::Menu().OpcionesGenerales.Si(shell::Opcion::DecimalesCantidad);
    new masters::forms::TFiltroImporte(caja, decimales);
    // The filter and the limit follow the same setting: seven characters hold "1234,56", four hold
    // "1234".
    new masters::forms::TLimiteCaracteres(caja, decimales ? 7 : 4);
}

}  // namespace documents::forms
