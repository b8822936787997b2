#pragma once
// DocumentoEnCurso: the document an editor is typing, below its form: a header table and the
// lines table of the header shown, the editor's mode and the acts a person at the counter
// runs on them, each with the rule that holds when the tables refuse it.
//
// Modes: Consulta (browsing stored documents), Nuevo (a header inserted, its lines typed),
// Modificando (a stored header in edit, its lines typed). nuevo() and modificar() enter a
// typing mode, terminar() and abandonar() leave it; a refused act leaves the mode as it was.
//
// The road of a document: nuevo() or modificar(); the header's boxes; cabeceraLista() stores
// the header and starts a line (the highest shown line typed over, else a new one); per line:
// entrarReferencia(), salirReferencia() (the reference fills the line through the document's
// hook), pasarLinea() (stored, totals, a new line); terminar() stores the header and browses.
//
// What a refusal leaves (each act says it again):
// - a header held by another desktop: the act stops, the engine's reason is reported by the
//   application's handler and the tables stay as they were (modificar stays browsing,
//   borrar() holds the header before the data module deletes any line, so a document another
//   desktop is changing loses no line);
// - the line acts are those of its LineasEnCurso (lineasencurso.h), with their rules: a
//   refused line post keeps the line as typed, a line never stored is not deleted, finishing
//   with a line open stores it when it carries a reference and gives it up otherwise.
//
// What differs from one document to another (which lines belong to the header, a new
// header's values, what a reference fills, the totals) comes in as hooks.
#include <cstdint>
#include <functional>
#include <string>

#include "docmodel/lineasencurso.h"

namespace engine {
class TDvDbf;
}

namespace docmodel {

enum class Modo { Consulta, Nuevo, Modificando };

struct Ganchos {
    // The lines of the current header only (the lines table's range). Required.
    std::function<void()> filtrarLineas;
    // A new header's values (date, operator), set right after its insert.
    std::function<void(engine::TDvDbf& cabecera)> cabeceraNueva;
    // The current line filled from the reference typed (trimmed, ANSI): what was found.
    std::function<Hallazgo(const std::string& referencia)> rellenarLinea;
    // The document's totals written into its header being typed.
    std::function<void()> totales;
    // Every line's description and price are typed (a setting), not only a "*" reference's.
    std::function<bool()> todasLibres;
};

class DocumentoEnCurso {
public:
    DocumentoEnCurso(engine::TDvDbf& cabecera, engine::TDvDbf& lineas, Ganchos ganchos);

    engine::TDvDbf& cabecera() const { return cab_; }
    engine::TDvDbf& lineas() const { return det_; }
    Modo modo() const { return modo_; }
    bool escribiendo() const { return modo_ != Modo::Consulta; }
    bool cabeceraEditando() const;
    bool lineaEditando() const { return lin_.lineaEditando(); }
    bool lineaNueva() const { return lin_.lineaNueva(); }
    bool hayDocumento() const;                           // the header table holds a document
    bool hayLineas() const { return lin_.hayLineas(); }  // the shown document has stored lines
    // The engine's reason for the last Rehusado.
    const std::string& motivo() const { return motivo_; }
    // A line of this reference is free ("*" first, or every line by the setting).
    ClaseLinea claseDe(const std::string& referencia) const { return lin_.claseDe(referencia); }
    // The header's code `campoCodigo` is 0 or names a record (its looked-up name `campoNombre`
    // is not blank); one that cannot be read is not refused.
    bool codigoConocido(const char* campoCodigo, const char* campoNombre) const;
    // The lines of the shown header and their acts.
    LineasEnCurso& lineasEnCurso() { return lin_; }

    // --- Browsing -----------------------------------------------------------------------
    // A header inserted with its values: Nuevo. Refused: the insert given up, still browsing.
    bool nuevo();
    // The shown header into edit: Modificando. No document, or held elsewhere: browsing.
    bool modificar();
    // The shown document and its lines (the data module deletes the lines first): the header
    // is held before anything goes.
    Borrado borrar();
    // The lines of the shown document: -1 prior, 1 next, -2 first, 2 last.
    void navegar(int paso);

    // --- Typing -------------------------------------------------------------------------
    // The header stored and back in edit, then a line started. Refused: the header stays
    // in edit as typed and no line is started.
    bool cabeceraLista();
    // The shown line (the document's highest) typed over; a document without lines starts one.
    void empezarLinea() { lin_.empezarLinea(); }
    // Entering the reference: the line goes into edit; an empty quantity becomes 1 when
    // `cantidadUno` (the field named `cantidad`).
    void entrarReferencia(bool cantidadUno, const char* cantidad = "CANTIDAD")
    {
        lin_.entrarReferencia(cantidadUno, cantidad);
    }
    // Leaving the reference with `texto` typed (ANSI): sought and filled through the hook.
    // Not found: the line's reference is cleared (field `campo`).
    Referencia salirReferencia(const std::string& texto, const char* campo = "REFERENCIA")
    {
        return lin_.salirReferencia(texto, campo);
    }
    // The line stored, the totals worked out, a new line inserted. A refused post leaves the
    // line on screen as typed and returns false.
    bool pasarLinea() { return lin_.pasarLinea(); }
    // The current line deleted, after storing or giving up the line being typed. A new line
    // given up is not there to delete (NoHay). After a delete the totals are worked out.
    Borrado borrarLinea(LineaPendiente pendiente);
    // The line being typed given up and the next (1) or prior (-1) line shown. False with no
    // lines.
    bool mover(int paso) { return lin_.mover(paso); }
    // Leaving the typing: the totals, the header stored, a line still open stored when it
    // carries a reference (field `campo`) and given up otherwise; browsing.
    void terminar(const char* campo = "REFERENCIA");
    // The document given up: the line and the header cancelled (a number taken stays used).
    void abandonar();
    // The line being typed given up (Esc outside the line's boxes).
    void descartarLinea() { lin_.descartarLinea(); }

private:
    void filtrar();
    void totales();
    void cambiarModo(Modo m);

    engine::TDvDbf& cab_;
    engine::TDvDbf& det_;
    Ganchos g_;
    LineasEnCurso lin_;
    Modo modo_ = Modo::Consulta;
    std::string motivo_;
};

}  // namespace docmodel
