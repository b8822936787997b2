/*
 * Runs the life of one document over a header table and its lines table, as a small state machine
 * held in modo_. Acts on the header are done here; acts on lines go to lin_, which shares the
 * lines table and the same hooks. Most table calls run inside guarded, whose false result or
 * untouched default decides whether the act stops. Typing starts from Consulta through nuevo() or
 * modificar() and returns there through terminar() or abandonar().
 */
#include "docmodel/documentoencurso.h"

#include <utility>

#include "engine/dvutils.h"
#include "engine/udvfds.h"
#include "platform/core/dataset.h"
#include "platform/core/diskfull.h"
#include "platform/core/exceptions.h"

namespace docmodel {

using platform::guarded;

namespace {

bool editando(const engine::TDvDbf& t) { return t.Active() && platform::isEditState(t.State()); }

}  // namespace

DocumentoEnCurso::DocumentoEnCurso(engine::TDvDbf& cabecera, engine::TDvDbf& lineas, Ganchos ganchos)
    : cab_(cabecera),
      det_(lineas),
      g_(std::move(ganchos)),
      lin_(lineas,
           GanchosLineas{[this] {
                             // lin_ may filter at any time, but the range depends on a header, so
                             // with that table closed the hook is not run.
                             if (cab_.Active()) g_.filtrarLineas();
                         },
                         g_.rellenarLinea, g_.totales, g_.todasLibres},
           true)
{
}

bool DocumentoEnCurso::cabeceraEditando() const { return editando(cab_); }

bool DocumentoEnCurso::hayDocumento() const
{
    bool hay = false;
    guarded([&] { hay = cab_.Active() && !cab_.IsEmpty(); });
    return hay;
}

bool DocumentoEnCurso::codigoConocido(const char* campoCodigo, const char* campoNombre) const
{
    // Starts true so that a failed read leaves the code accepted.
    bool conocido = true;
    guarded([&] {
        conocido = cab_.FieldByName(campoCodigo).AsInteger() == 0 ||
                   !engine::TrimBoth(cab_.FieldByName(campoNombre).AsString()).empty();
    });
    return conocido;
}

void DocumentoEnCurso::cambiarModo(Modo m)
{
    modo_ = m;
    // Keeps lin_ in step with modo_: entrarReferencia() does nothing unless writing is on.
    lin_.escribir(m != Modo::Consulta);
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
        // The insert may have worked and the hook failed, which leaves a header in edit to cancel.
        if (cabeceraEditando()) guarded([&] { cab_.Cancel(); });
        return false;
    }
    cambiarModo(Modo::Nuevo);
    filtrar();
    return true;
}

bool DocumentoEnCurso::modificar()
{
    if (modo_ != Modo::Consulta || !hayDocumento()) return false;
    if (!guarded([&] { cab_.Edit(); })) return false;
    cambiarModo(Modo::Modificando);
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
    // A lock that throws leaves this false, so it also ends as Bloqueado.
    guarded([&] { bloqueado = cab_.RLock(); });
    if (!bloqueado) return Borrado::Bloqueado;
    Borrado r = Borrado::Hecho;
    // Not guarded, so that the failure's text can be kept in motivo_.
    try {
        cab_.Delete();
    } catch (const platform::EAbort&) {
        r = Borrado::Rehusado;  // the data module said why, or there was nothing to say
    } catch (const std::exception& e) {
        motivo_ = platform::failureText(e);
        r = Borrado::Rehusado;
    }
    if (r == Borrado::Hecho) guarded([&] { cab_.Refresh(); });
    // Released after a refused delete too.
    guarded([&] { cab_.UnLock(); });
    filtrar();
    return r;
}

void DocumentoEnCurso::navegar(int paso)
{
    if (modo_ == Modo::Consulta) lin_.navegar(paso);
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

Borrado DocumentoEnCurso::borrarLinea(LineaPendiente pendiente)
{
    const Borrado r = lin_.borrarLinea(pendiente);
    // Copied even on success, so an older reason does not linger.
    motivo_ = lin_.motivo();
    return r;
}

void DocumentoEnCurso::terminar(const char* campo)
{
    // Before the post, because the hook writes into the header while it is in edit.
    totales();
    if (cabeceraEditando()) guarded([&] { cab_.Post(); });
    lin_.cerrarLinea(campo);
    cambiarModo(Modo::Consulta);
    filtrar();
}

void DocumentoEnCurso::abandonar()
{
    descartarLinea();
    if (cabeceraEditando()) guarded([&] { cab_.Cancel(); });
    cambiarModo(Modo::Consulta);
    filtrar();
}

}  // namespace docmodel
