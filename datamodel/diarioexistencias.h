#pragma once
// The stock journal: the moves a line's write owes its articles, recorded before the line
// is written, so that a desktop that dies between the line's write and its articles'
// leaves them for another desktop to complete instead of letting the stock drift.
//
// One file in the data folder, "vendaro_existencias.@D@", shared by every desktop: 64
// slots of 256 bytes, one per desktop that has written a stock-moving line this run. A
// desktop owns its slot while it holds the slot's claim (an exclusive lock on one byte far
// past the data, which the system drops when the process dies).
//
// States of a slot and what a desktop's death leaves in each:
//   free (state byte 0)         -> the owner records a line's moves, synced  -> pending
//   pending, owner alive        -> the owner has written the line and every article
//                                  (or its write failed before the line)    -> free
//   pending, owner alive, owed  -> the line's write or an article's failed after the
//                                  line may have been written (a full disk), or its
//                                  clear was refused: before its next move the owner
//                                  completes it as a dead desktop's is       -> free
//   pending, claim gone (dead)  -> a desktop takes the claim, completes the moves whose
//                                  line is stored, drops the others          -> free
// Dying while free leaves nothing owed. Dying while pending (owed or not) leaves the slot
// for the next desktop that opens a lines table or writes a stock-moving line. A slot is
// never written over while it owes a move: its owner's next line would lose it. Dying while completing
// another's slot leaves it pending and unclaimed again: each move carries the article's
// stock as it stood under its lock before the line was written, so completing twice
// never moves an article twice (a stock equal to that value is moved, one that already
// shows the move is left). An owner holds each article's lock until it has written the
// article's move; so a writer that holds an article a pending slot lists, and finds its
// stock moved from the slot's value, knows the move was made: it marks it made in the
// slot (the mark is the article's code, outside the checksum) before changing the
// article, so that no later stock can be mistaken for one still owed. A completer reads
// that mark again once it holds the article's lock, never from the copy it took the slot
// with: a writer may have marked the move and brought the stock back to the slot's value
// (a line given back) between the two, and the copy would move the article a second
// time. One that finds the
// stock where the slot left it holds an article whose owner died a moment ago: it gives
// its locks up and waits for the slot to be completed.
//
// A slot whose checksum does not match (a power cut inside its write) owes nothing: its
// line was not written yet, as the slot is synced before the line.
//
// A document written whole before its commit (datamodel::CommitPorDocumento: a booking's
// purchase) syncs no slot on its way: the journal is committed with the document's files
// at its end. A desktop's death inside it loses nothing (the writes made are the
// system's); a power cut inside it may lose that document's lines and moves together,
// never those of a document committed before.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/files.h"

namespace datamodel {

// The journal's name in the data folder.
inline constexpr const char* kDiarioExistencias = "vendaro_existencias.@D@";

// One article's move: `cantidad` added to its EXISTENCIA, which stood at `antes` under
// the article's lock before the line was written.
struct MovimientoDiario {
    std::int64_t articulo = 0;
    double cantidad = 0;
    double antes = 0;
    bool hecho = false;  // marked made by a desktop that found the article moved
};

// Marca: a line that keeps its own state in its mark field (NUEVO) is marked; the write
// the slot waits for is that mark (the slot's `documento` holds it) on the line's record.
enum class AccionLinea : std::uint8_t { Alta = 1, Cambio = 2, Baja = 3, Marca = 4 };

// A line's write and the moves it owes. The line is identified by its table (path inside
// the data folder), its record number (0 while a new line's is not known) and what the
// write leaves in it.
struct ApunteDiario {
    AccionLinea accion = AccionLinea::Alta;
    std::string tabla;
    std::int32_t registro = 0;
    std::string documento;  // the line's document number text
    std::int64_t linea = 0;
    std::int64_t codigo = 0;
    double cantidad = 0;
    std::vector<MovimientoDiario> movimientos;
};
inline constexpr std::size_t kMaxMovimientos = 3;

// A slot found pending: whose it is and whether its owner still holds it.
struct PendienteDiario {
    int hueco = 0;
    bool vivo = false;
    ApunteDiario apunte;
};

class DiarioExistencias {
public:
    // The journal of a data folder (created, empty, when missing).
    explicit DiarioExistencias(std::string carpetaDatos);
    ~DiarioExistencias();
    DiarioExistencias(const DiarioExistencias&) = delete;
    DiarioExistencias& operator=(const DiarioExistencias&) = delete;

    const std::string& Carpeta() const { return carpeta_; }

    // Before the line is written: the moves in this desktop's slot, on disk. Raises
    // platform::Exception when the journal cannot be written (nothing is written then).
    // The slot owes nothing (Propio and Completado first).
    void Anotar(const ApunteDiario& apunte);
    // The record number of a new line, known once the lines table's append lock is held;
    // not synced: a slot that lost it to a power cut has its line sought by what it holds.
    void Registro(std::int32_t registro);
    // After the articles were written, or the line's write failed: the slot is free. A
    // clear the disk refuses leaves the slot pending for the next call (or the next line,
    // which replaces it); with `exigido` it raises platform::Exception, else it passes.
    void Saldar(bool exigido = false);

    // This desktop's slot while it is pending from a write that did not reach its end (or
    // whose clear was refused): its number, with `apunte` as the file holds it (empty when
    // torn); -1 when the slot owes nothing.
    int Propio(ApunteDiario& apunte);
    // This desktop's pending slot has been completed: it is cleared, or, when the disk
    // refuses the clear, left for the next line to replace (it owes nothing any more).
    void Completado();

    // The other desktops' pending slots, read in one call.
    std::vector<PendienteDiario> Pendientes();
    // Takes the claim of a dead desktop's slot; false when its owner or another desktop
    // holds it, or it is no longer pending. `apunte` receives it as it stands now.
    bool Tomar(int hueco, ApunteDiario& apunte);
    // Frees a taken slot and gives its claim up.
    void Liberar(int hueco);
    // Gives the claim of a taken slot up leaving it pending (its completion failed).
    void Soltar(int hueco);
    // Marks move `i` of another desktop's slot made (the caller holds its article's lock).
    void MarcarHecho(int hueco, std::size_t i, std::int64_t articulo);
    // Whether move `i` of a slot (another desktop's or this one's) is marked made now, read
    // from the file (the caller holds its article's lock, under which every mark of that
    // article is written).
    bool Marcado(int hueco, std::size_t i, std::int64_t articulo);
    // Commits the writes made while the engine's commits were off (a document written
    // whole before its commit, datamodel::CommitPorDocumento). Raises platform::Exception
    // when the disk refuses it.
    void Confirmar();

private:
    bool abrir();
    bool reclamar();
    void escribir(int hueco, const std::uint8_t* bytes);
    void comprometer();
    [[noreturn]] void fallo() const;

    std::string carpeta_;
    platform::File file_;
    int propio_ = -1;  // this desktop's slot, -1 before its first line
    bool pendiente_ = false;
};

// The bytes of a slot for an apunte, and back (false for a free or torn slot).
std::vector<std::uint8_t> SlotDeApunte(const ApunteDiario& apunte);
bool ApunteDeSlot(const std::uint8_t* slot, ApunteDiario& apunte);

}  // namespace datamodel
