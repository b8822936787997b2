#pragma once
// LineasEnCurso: the lines a person at the counter is typing, below the form, over a lines
// table alone: a document's lines (a DocumentoEnCurso holds one over the lines of its shown
// header) or a table of lines without a header (a transfer's, a count's). It keeps whether
// the lines are being typed and runs the line acts, each with the rule that holds when the
// table refuses it.
//
// The road of a line: empezarLinea() (the highest shown line typed over, else a new one);
// entrarReferencia(); salirReferencia() (the reference fills the line through the hook);
// pasarLinea() (stored, totals, a new line); cerrarLinea() when the typing ends.
//
// What a refusal leaves (each act says it again):
// - a line whose post is refused stays in the lines table as typed, still in insert or edit;
// - a delete of a line that is not stored (a new line, or none) deletes nothing;
// - closing with a line still open stores it when it carries a reference, else gives it up,
//   so no line is ever left in insert behind a browsing editor;
// - a line held by another desktop: the act stops, the engine's reason is reported by the
//   application's handler (or kept in motivo() for a delete) and the table stays as it was.
//
// What differs from one editor to another (which lines are shown, what a reference fills,
// the totals) comes in as hooks.
#include <functional>
#include <string>

namespace engine {
class TDvDbf;
}

namespace docmodel {

// A line priced from its article, or a free line whose description and price are typed.
enum class ClaseLinea { Articulo, Libre };

// What a reference typed into a line found.
enum class Hallazgo {
    Nada,          // no line being typed, or a blank reference: nothing was sought
    Hallado,       // the reference and its article: the line is filled
    NoReferencia,  // no such reference: the line's reference is cleared
    SinArticulo,   // the reference is there, its article is not: nothing is filled
};

struct Referencia {
    Hallazgo hallazgo = Hallazgo::Nada;
    ClaseLinea clase = ClaseLinea::Articulo;
};

// How a line delete or a document delete ended.
enum class Borrado {
    Hecho,
    NoHay,      // nothing stored to delete (an empty document, a line never stored)
    Bloqueado,  // the header is held by another desktop: nothing deleted
    Rehusado,   // the engine refused: motivo() says why, the tables are as it left them
};

// What to do with the line being typed before the current line is deleted.
enum class LineaPendiente { Guardar, Descartar };

struct GanchosLineas {
    // The lines shown (a header's range). Empty: the whole table.
    std::function<void()> filtrarLineas;
    // The current line filled from the reference typed (trimmed, ANSI): what was found.
    std::function<Hallazgo(const std::string& referencia)> rellenarLinea;
    // The totals worked out after a line is passed or deleted. Empty: none.
    std::function<void()> totales;
    // Every line's description and price are typed (a setting), not only a "*" reference's.
    std::function<bool()> todasLibres;
};

class LineasEnCurso {
public:
    // `deUnaCabecera`: the lines are a header's range, none shown until the range is set.
    LineasEnCurso(engine::TDvDbf& lineas, GanchosLineas ganchos, bool deUnaCabecera = false);

    engine::TDvDbf& lineas() const { return det_; }
    // Lines are being typed: the reference's acts run only then.
    bool escribiendo() const { return escribiendo_; }
    void escribir(bool si) { escribiendo_ = si; }
    bool lineaEditando() const;
    bool lineaNueva() const;
    bool hayLineas() const;  // stored lines are shown
    // The engine's reason for the last Rehusado.
    const std::string& motivo() const { return motivo_; }
    // A line of this reference is free ("*" first, or every line by the setting).
    ClaseLinea claseDe(const std::string& referencia) const;

    // The lines shown: -1 prior, 1 next, -2 first, 2 last.
    void navegar(int paso);
    // The shown line (the highest) typed over; without lines a new one is started.
    void empezarLinea();
    // Entering the reference: the line goes into edit (a table of lines alone without any
    // starts one); an empty quantity becomes 1 when
    // `cantidadUno` (the field named `cantidad`).
    void entrarReferencia(bool cantidadUno, const char* cantidad = "CANTIDAD");
    // Leaving the reference with `texto` typed (ANSI): sought and filled through the hook.
    // Not found: the line's reference is cleared (field `campo`).
    Referencia salirReferencia(const std::string& texto, const char* campo = "REFERENCIA");
    // The line stored, the totals worked out, a new line inserted. A refused post leaves the
    // line on screen as typed and returns false.
    bool pasarLinea();
    // The current line deleted, after storing or giving up the line being typed. A new line
    // given up is not there to delete (NoHay). After a delete the totals are worked out.
    Borrado borrarLinea(LineaPendiente pendiente);
    // The line being typed given up and the next (1) or prior (-1) line shown. False with no
    // lines.
    bool mover(int paso);
    // The typing ends: a line still open is stored when it carries a reference (field
    // `campo`) and given up otherwise.
    void cerrarLinea(const char* campo = "REFERENCIA");
    // The line being typed given up (Esc outside the line's boxes).
    void descartarLinea();

private:
    void filtrar();
    void totales();
    void nuevaLinea();

    engine::TDvDbf& det_;
    GanchosLineas g_;
    bool deUnaCabecera_;
    bool escribiendo_ = false;
    std::string motivo_;
};

// The table's current record moved, the engine's refusal reported by the application's
// handler: -1 prior, 1 next, -2 first, 2 last.
void Navegar(engine::TDvDbf& tabla, int paso);

// A table of lines alone (a transfer's, a count's): the line being typed given up and the
// next (1) or prior (-1) line shown. False with no lines.
// `trasNueva`, when not 0: a new line given up shows the first (-2) or the last (2) line
// instead, the one beside it in a grid that shows the newest line first or last.
bool MoverLinea(engine::TDvDbf& lineas, int paso, int trasNueva = 0);

// The line being typed written by `pasar` (its post and what the editor does after it). A
// new line whose write fails after the table took it, and that the table then gave up again
// (`retirada` says so), is put back in insert as it was typed: the table shows stored lines
// only and the next post stores the line once. The failure goes on to the caller.
void PasarReponiendo(engine::TDvDbf& lineas, const std::function<void()>& pasar, const std::function<bool()>& retirada);

}  // namespace docmodel
