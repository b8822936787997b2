#pragma once
// The forms the main window opens, by section (1-12) and sub-button (1-8). Each subsystem
// registers its openers at program start; an opener creates its form, shows it modally
// and frees it. The main window's access and network checks run before the opener, and
// the main window's own steps around some of them (the customer display paused around
// the sale screens, the statistics context, the reload after the parameters) run there
// too, so an opener only opens its form.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QWidget;

namespace engine {
class TDvDbf;
}

namespace shell {

using FormOpener = std::function<void()>;

void RegisterForm(int seccion, int boton, FormOpener opener);
// The opener of a section's sub-button, or nullptr when nothing is registered there.
const FormOpener* FormFor(int seccion, int boton);
// Every (section, sub-button) with a form registered, in order.
std::vector<std::pair<int, int>> RegisteredForms();
// Every registration dropped (tests).
void ClearForms();

// The windows that forms open from inside themselves (print options, printer choice, the
// search and preview windows, small pickers), each made ready to show but not shown, over
// `padre`, with the content its callers give it. The registry knows every window of the
// program through these and the forms above: a check over all of them (that each fits the
// screen) finds them here.
using VentanaFactory = std::function<std::unique_ptr<QWidget>(QWidget* padre)>;
void RegisterVentana(const std::string& nombre, VentanaFactory crear);
// In registration order.
const std::vector<std::pair<std::string, VentanaFactory>>& RegisteredVentanas();

// Runs the opener registered there; with none, tells the user plainly that the function
// named `nombre` is not available yet and returns false.
bool OpenForm(int seccion, int boton, const std::string& nombre);
// The notice shown for a function with nothing registered.
std::string NoDisponibleText(const std::string& nombre);

// Forms opened from the main window outside the section table, under section 0.
namespace extra {
inline constexpr int kSeccion = 0;
inline constexpr int kNotaCopias = 1;           // information note of the status pictures
inline constexpr int kAvisoEtiquetas = 2;       // notice when the label program is missing
inline constexpr int kNovedades = 3;            // version history
inline constexpr int kImportacionXls = 4;       // the modeless article import ("fxls")
inline constexpr int kCuadreCaja = 5;           // fills the cash-count panel, when it has one
inline constexpr int kListadoContado = 6;       // sales listing of the cash sales (TF_IMP_ACTDO)
inline constexpr int kListadoCredito = 7;       // sales listing of the credit sales (TF_IMP_ACDTO)
inline constexpr int kListadoPtesFacturar = 8;  // credit notes pending invoicing (TF_IMP_ACDTO1)
}  // namespace extra

// Services of other units that the start-up and the main window call by name. Each does
// nothing until its unit registers it.
// CopiaDiaria writes the day's automatic copy to `archivo` (full path of the .zip).
void RegisterCopiaDiaria(std::function<void(const std::string& archivo)> copia);
void RunCopiaDiaria(const std::string& archivo);
// MostrarVisorReposo writes the next pair of idle texts to the customer display.
void RegisterVisorReposo(std::function<void()> visor);
void RunVisorReposo();
// EtiquetasImportacion prints the labels of the reviewed import lines held in `detalle`
// (the wholesaler review's work table, left open). With nothing registered the user is
// told that the function is not available yet; returns whether a printer ran.
void RegisterEtiquetasImportacion(std::function<void(engine::TDvDbf& detalle)> etiquetas);
bool RunEtiquetasImportacion(engine::TDvDbf& detalle);
// The sort form (Tf_sort) is the form of section 9, sub-button 1.
inline constexpr int kSeccionOrdenar = 9;
inline constexpr int kBotonOrdenar = 1;

}  // namespace shell
