#include "docmodel/documentoencurso.h"

#include <utility>

#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"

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

DocumentoEnCurso::DocumentoEnCurso(engine::TDvDbf& cabecera, engine::TDvDbf& lineas, Ganchos ganchos)
    : cab_(cabecera), det_(lineas), g_(std::move(ganchos))
{
}

bool DocumentoEnCurso::cabeceraEditando() const { return editando(cab_); }
bool DocumentoEnCurso::lineaEditando() const { return editando(det_); }
bool DocumentoEnCurso::lineaNueva() const { return det_.Active() && det_.State() == DataSetState::Insert; }

bool DocumentoEnCurso::hayDocumento() const
{
    bool hay = false;
    guarded([&] { hay = cab_.Active() && !cab_.IsEmpty(); });
    return hay;
}

bool DocumentoEnCurso::hayLineas() const
{
    bool hay = false;
    guarded([&] { hay = det_.Active() && !det_.WhileText().empty() && !det_.IsEmpty(); });
    return hay;
}

ClaseLinea DocumentoEnCurso::claseDe(const std::string& referencia) const
{
    const bool libre = (!referencia.empty() && referencia.front() == '*') || (g_.todasLibres && g_.todasLibres());
    return libre ? ClaseLinea::Libre : ClaseLinea::Articulo;
}

void DocumentoEnCurso::filtrar()
{
    if (!det_.Active() || !cab_.Active()) return;
    guarded([&] { g_.filtrarLineas(); });
}

void DocumentoEnCurso::totales()
{
    if (g_.totales) guarded([&] { g_.totales(); });
}

// --- Browsing -------------------------------------------------------------------------------

bool DocumentoEnCurso::nuevo()
{
    if (modo_ != Modo::Consulta || !cab_.Active()) return false;
    const bool hecho = guarded([&] {
        cab_.Insert();
        if (g_.cabeceraNueva) g_.cabeceraNueva(cab_);
    });
    if (!hecho) {
        if (cabeceraEditando()) guarded([&] { cab_.Cancel(); });
        return false;
    }
    modo_ = Modo::Nuevo;
    filtrar();
    return true;
}

bool DocumentoEnCurso::modificar()
{
    if (modo_ != Modo::Consulta || !hayDocumento()) return false;
    if (!guarded([&] { cab_.Edit(); })) return false;
    modo_ = Modo::Modificando;
    return true;
}

Borrado DocumentoEnCurso::borrar()
{
    motivo_.clear();
    if (modo_ != Modo::Consulta || !hayDocumento()) return Borrado::NoHay;
    filtrar();
    // The data module deletes the lines before the header: the header is held first, so a
    // document another desktop is changing loses no line and stays whole.
    bool bloqueado = false;
    guarded([&] { bloqueado = cab_.RLock(); });
    if (!bloqueado) return Borrado::Bloqueado;
    Borrado r = Borrado::Hecho;
    try {
        cab_.Delete();
    } catch (const platform::EAbort&) {
        r = Borrado::Rehusado;  // the data module said why, or there was nothing to say
    } catch (const std::exception& e) {
        motivo_ = platform::failureText(e);
        r = Borrado::Rehusado;
    }
    if (r == Borrado::Hecho) guarded([&] { cab_.Refresh(); });
    guarded([&] { cab_.UnLock(); });
    filtrar();
    return r;
}

void DocumentoEnCurso::navegar(int paso)
{
    if (modo_ != Modo::Consulta || !hayLineas()) return;
    guarded([&] {
        if (paso == -1) det_.Prior();
        else if (paso == 1) det_.Next();
        else if (paso == -2) det_.First();
        else det_.Last();
    });
}

// --- Typing ---------------------------------------------------------------------------------

bool DocumentoEnCurso::cabeceraLista()
{
    if (!cabeceraEditando()) return false;
    const bool hecho = guarded([&] {
        cab_.Post();
        cab_.Edit();
    });
    if (!hecho) return false;
    filtrar();
    empezarLinea();
    return true;
}

void DocumentoEnCurso::empezarLinea()
{
    guarded([&] {
        if (det_.WhileText().empty() || det_.IsEmpty()) det_.Insert();
        else det_.Edit();
    });
}

void DocumentoEnCurso::entrarReferencia(bool cantidadUno, const char* cantidad)
{
    if (!det_.Active() || !escribiendo()) return;
    guarded([&] {
        if (!lineaEditando()) det_.Edit();
        if (cantidadUno && det_.FieldByName(cantidad).AsFloat() == 0) det_.FieldByName(cantidad).SetAsFloat(1);
    });
}

Referencia DocumentoEnCurso::salirReferencia(const std::string& texto, const char* campo)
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

bool DocumentoEnCurso::pasarLinea()
{
    // A line the data module refuses stays on screen as typed.
    if (lineaEditando() && !guarded([&] { det_.Post(); })) return false;
    filtrar();
    totales();
    filtrar();
    guarded([&] { det_.Insert(); });
    return true;
}

Borrado DocumentoEnCurso::borrarLinea(LineaPendiente pendiente)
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

bool DocumentoEnCurso::mover(int paso) { return hayLineas() && MoverLinea(det_, paso); }

bool MoverLinea(engine::TDvDbf& lineas, int paso)
{
    bool hay = false;
    guarded([&] {
        if (!lineas.Active() || lineas.IsEmpty()) return;
        hay = true;
        if (editando(lineas)) lineas.Cancel();
        if (paso < 0) lineas.Prior();
        else lineas.Next();
    });
    return hay;
}

void DocumentoEnCurso::terminar(const char* campo)
{
    totales();
    if (cabeceraEditando()) guarded([&] { cab_.Post(); });
    if (lineaEditando()) {
        bool conReferencia = false;
        guarded([&] { conReferencia = !sinBlancos(det_.FieldByName(campo).AsString()).empty(); });
        // An empty line is given up, never left in insert behind a browsing editor.
        if (!conReferencia || !guarded([&] { det_.Post(); })) guarded([&] { det_.Cancel(); });
    }
    modo_ = Modo::Consulta;
    filtrar();
}

void DocumentoEnCurso::abandonar()
{
    descartarLinea();
    if (cabeceraEditando()) guarded([&] { cab_.Cancel(); });
    modo_ = Modo::Consulta;
    filtrar();
}

void DocumentoEnCurso::descartarLinea()
{
    if (lineaEditando()) guarded([&] { det_.Cancel(); });
}

}  // namespace docmodel
