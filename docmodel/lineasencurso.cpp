#include "docmodel/lineasencurso.h"

#include <utility>
#include <vector>

#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"
#include "platform/core/values.h"

namespace docmodel {

using platform::DataSetState;
using platform::guarded;

namespace {

bool editando(const engine::TDvDbf& t) { return t.Active() && platform::isEditState(t.State()); }

std::string sinBlancos(const std::string& s)
{
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

LineasEnCurso::LineasEnCurso(engine::TDvDbf& lineas, GanchosLineas ganchos, bool deUnaCabecera)
    : det_(lineas), g_(std::move(ganchos)), deUnaCabecera_(deUnaCabecera)
{
}

bool LineasEnCurso::lineaEditando() const { return editando(det_); }
bool LineasEnCurso::lineaNueva() const { return det_.Active() && det_.State() == DataSetState::Insert; }

bool LineasEnCurso::hayLineas() const
{
    bool hay = false;
    guarded([&] { hay = det_.Active() && (!deUnaCabecera_ || !det_.WhileText().empty()) && !det_.IsEmpty(); });
    return hay;
}

ClaseLinea LineasEnCurso::claseDe(const std::string& referencia) const
{
    const bool libre = (!referencia.empty() && referencia.front() == '*') || (g_.todasLibres && g_.todasLibres());
    return libre ? ClaseLinea::Libre : ClaseLinea::Articulo;
}

void LineasEnCurso::filtrar()
{
    if (!det_.Active() || !g_.filtrarLineas) return;
    guarded([&] { g_.filtrarLineas(); });
}

void LineasEnCurso::totales()
{
    if (g_.totales) guarded([&] { g_.totales(); });
}

// A document's lines are kept newest first and a new one goes before the shown one; a table
// of lines alone keeps them in the order typed, a new one after the last.
void LineasEnCurso::nuevaLinea()
{
    if (deUnaCabecera_) det_.Insert();
    else det_.Append();
}

void LineasEnCurso::navegar(int paso)
{
    if (hayLineas()) Navegar(det_, paso);
}

void Navegar(engine::TDvDbf& tabla, int paso)
{
    guarded([&] {
        if (paso == -1) tabla.Prior();
        else if (paso == 1) tabla.Next();
        else if (paso == -2) tabla.First();
        else tabla.Last();
    });
}

void LineasEnCurso::empezarLinea()
{
    guarded([&] {
        if ((deUnaCabecera_ && det_.WhileText().empty()) || det_.IsEmpty()) nuevaLinea();
        else det_.Edit();
    });
}

void LineasEnCurso::entrarReferencia(bool cantidadUno, const char* cantidad)
{
    if (!det_.Active() || !escribiendo_) return;
    guarded([&] {
        // A table of lines alone without any gets a new one: there is none to put into edit.
        // A document's lines were started by its header (empezarLinea).
        if (!lineaEditando()) {
            if (deUnaCabecera_ || hayLineas()) det_.Edit();
            else nuevaLinea();
        }
        if (cantidadUno && det_.FieldByName(cantidad).AsFloat() == 0) det_.FieldByName(cantidad).SetAsFloat(1);
    });
}

Referencia LineasEnCurso::salirReferencia(const std::string& texto, const char* campo)
{
    Referencia r;
    r.clase = claseDe(texto);
    const std::string referencia = sinBlancos(texto);
    if (!lineaEditando() || referencia.empty()) return r;
    r.hallazgo = Hallazgo::NoReferencia;
    guarded([&] { r.hallazgo = g_.rellenarLinea(referencia); });
    if (r.hallazgo == Hallazgo::NoReferencia)
        guarded([&] {
            if (lineaEditando()) det_.FieldByName(campo).SetAsString("");
        });
    return r;
}

bool LineasEnCurso::pasarLinea()
{
    // A line the data module refuses stays on screen as typed.
    // A post that returns with the line still in edit was refused too.
    if (lineaEditando() && (!guarded([&] { det_.Post(); }) || lineaEditando())) return false;
    filtrar();
    totales();
    filtrar();
    guarded([&] { nuevaLinea(); });
    return true;
}

Borrado LineasEnCurso::borrarLinea(LineaPendiente pendiente)
{
    motivo_.clear();
    auto intentar = [this](auto&& paso) {
        try {
            paso();
            return true;
        } catch (const platform::EAbort&) {
        } catch (const std::exception& e) {
            motivo_ = platform::failureText(e);
        }
        return false;
    };
    if (lineaEditando()) {
        if (pendiente == LineaPendiente::Guardar) {
            if (!intentar([&] { det_.Post(); })) return Borrado::Rehusado;
        } else {
            // Given up as typed: a line never stored leaves nothing to delete.
            const bool nueva = lineaNueva();
            guarded([&] { det_.Cancel(); });
            if (nueva) return Borrado::NoHay;
        }
    }
    if (!hayLineas()) return Borrado::NoHay;
    if (!intentar([&] { det_.Delete(); })) return Borrado::Rehusado;
    filtrar();
    totales();
    filtrar();
    return Borrado::Hecho;
}

bool LineasEnCurso::mover(int paso) { return hayLineas() && MoverLinea(det_, paso); }

bool MoverLinea(engine::TDvDbf& lineas, int paso, int trasNueva)
{
    bool hay = false;
    guarded([&] {
        if (!lineas.Active() || lineas.IsEmpty()) return;
        hay = true;
        const bool nueva = lineas.State() == DataSetState::Insert;
        if (editando(lineas)) lineas.Cancel();
        if (nueva && trasNueva < 0) lineas.First();
        else if (nueva && trasNueva > 0) lineas.Last();
        else if (paso < 0) lineas.Prior();
        else lineas.Next();
    });
    return hay;
}

void PasarReponiendo(engine::TDvDbf& lineas, const std::function<void()>& pasar, const std::function<bool()>& retirada)
{
    const bool nueva = lineas.State() == DataSetState::Insert;
    std::vector<platform::Variant> tecleada;
    if (nueva)
        for (int i = 0; i < lineas.FieldCount(); ++i) tecleada.push_back(lineas.GetField(i).Value());
    try {
        pasar();
    } catch (...) {
        if (nueva && !editando(lineas) && retirada())
            guarded([&] {
                // Told to the grid and the boxes once, as typed.
                lineas.DisableControls();
                try {
                    lineas.Append();
                    for (int i = 0; i < lineas.FieldCount(); ++i)
                        if (lineas.GetField(i).IsDataField()) lineas.GetField(i).SetValue(tecleada[i]);
                } catch (...) {
                    lineas.EnableControls();
                    throw;
                }
                lineas.EnableControls();
            });
        throw;
    }
}

void LineasEnCurso::cerrarLinea(const char* campo)
{
    if (!lineaEditando()) return;
    bool conReferencia = false;
    guarded([&] { conReferencia = !sinBlancos(det_.FieldByName(campo).AsString()).empty(); });
    // An empty line is given up, never left in insert behind a browsing editor.
    if (!conReferencia || !guarded([&] { det_.Post(); })) guarded([&] { det_.Cancel(); });
}

void LineasEnCurso::descartarLinea()
{
    if (lineaEditando()) guarded([&] { det_.Cancel(); });
}

}  // namespace docmodel
