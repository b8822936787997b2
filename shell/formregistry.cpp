/*
 * Keeps process-wide tables of callbacks, so that code opening a form or using a service does not
 * depend on the unit that provides it. The Register functions fill the tables; OpenForm and the
 * Run functions look the callback up at the moment of the call, so registration has to come first.
 * A missing form or label printer is reported to the user, while a missing daily copy or idle
 * display is skipped silently. Nothing here locks, so calls must not overlap between threads.
 */
#include "shell/formregistry.h"

#include <QString>
#include <QWidget>
#include <map>
#include <utility>

#include "platform/qt/messagebox.h"

namespace shell {

namespace {
// A function-local static is built on first use, so a registration made during another unit's
// static initialisation still finds its table.
std::map<std::pair<int, int>, FormOpener>& registry()
{
    static std::map<std::pair<int, int>, FormOpener> forms;
    return forms;
}
std::vector<std::pair<std::string, VentanaFactory>>& ventanas()
{
    static std::vector<std::pair<std::string, VentanaFactory>> v;
    return v;
}
std::function<void(const std::string&)>& copiaDiaria()
{
    static std::function<void(const std::string&)> hook;
    return hook;
}
std::function<void()>& visorReposo()
{
    static std::function<void()> hook;
    return hook;
}
std::function<void(engine::TDvDbf&)>& etiquetasImportacion()
{
    static std::function<void(engine::TDvDbf&)> hook;
    return hook;
}
}  // namespace

void RegisterForm(int seccion, int boton, FormOpener opener) { registry()[{seccion, boton}] = std::move(opener); }

// The result points into the map: ClearForms invalidates it, and a later RegisterForm for the same
// pair changes the opener it points to.
const FormOpener* FormFor(int seccion, int boton)
{
    auto it = registry().find({seccion, boton});
    return it == registry().end() ? nullptr : &it->second;
}

std::vector<std::pair<int, int>> RegisteredForms()
{
    std::vector<std::pair<int, int>> r;
    // The map's order sorts by section, then button: (1, 2), (1, 8), (2, 1). An empty opener is
    // left out, as OpenForm treats it as missing too.
    for (const auto& [clave, opener] : registry())
        if (opener) r.push_back(clave);
    return r;
}

void RegisterVentana(const std::string& nombre, VentanaFactory crear)
{
    // A known name keeps its place and gets the new factory: registering A, B, A leaves A, B.
    for (auto& [n, f] : ventanas())
        if (n == nombre) {
            f = std::move(crear);
            return;
        }
    ventanas().emplace_back(nombre, std::move(crear));
}

const std::vector<std::pair<std::string, VentanaFactory>>& RegisteredVentanas() { return ventanas(); }

void ClearForms()
{
    registry().clear();
    ventanas().clear();
    copiaDiaria() = nullptr;
    visorReposo() = nullptr;
    etiquetasImportacion() = nullptr;
}

std::string NoDisponibleText(const std::string& nombre)
{
    return "La función \"" + nombre + "\" no está disponible todavía.";
}

bool OpenForm(int seccion, int boton, const std::string& nombre)
{
    const FormOpener* opener = FormFor(seccion, boton);
    if (!opener || !*opener) {
        platform::qt::MD()->Inform(QString::fromStdString(NoDisponibleText(nombre)));
        return false;
    }
    // A copy: the opener may register or clear forms while its form is open.
    FormOpener run = *opener;
    run();
    return true;
}

void RegisterCopiaDiaria(std::function<void(const std::string&)> copia) { copiaDiaria() = std::move(copia); }
void RunCopiaDiaria(const std::string& archivo)
{
    // Runs the stored hook itself, not a copy, so the hook must not replace or clear itself while
    // it runs.
    if (copiaDiaria()) copiaDiaria()(archivo);
}
void RegisterVisorReposo(std::function<void()> visor) { visorReposo() = std::move(visor); }
void RunVisorReposo()
{
    if (visorReposo()) visorReposo()();
}

}  // namespace shell

namespace shell {

void RegisterEtiquetasImportacion(std::function<void(engine::TDvDbf&)> etiquetas)
{
    etiquetasImportacion() = std::move(etiquetas);
}
bool RunEtiquetasImportacion(engine::TDvDbf& detalle)
{
    if (!etiquetasImportacion()) {
        platform::qt::MD()->Inform(QString::fromStdString(NoDisponibleText("Etiquetas de la importación")));
        return false;
    }
    // A copy: the printer may register or clear services while it runs.
    auto run = etiquetasImportacion();
    run(detalle);
    return true;
}

}  // namespace shell
