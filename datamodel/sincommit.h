#pragma once
// A bulk command's switches of the engine's commits: every record written (and every
// index key) is committed at once while the program runs; a command that writes many
// records of a file this desktop alone changes meanwhile (or that is as good written
// again, as a stock set to a count) turns the records' commit off for its duration and
// commits its files itself at the end. A command that writes whole documents (a booking's
// purchases, an import) turns every commit off and commits each document's files, the
// stock journal's too, once the document is whole and before the next one begins. The
// settings as they were are put back on every exit.
#include <utility>

#include "engine/dvcommon.h"

namespace datamodel {

// One switch of the engine set for a scope and put back as it was on every exit.
class InterruptorMientras {
public:
    InterruptorMientras(bool (*leer)(), void (*poner)(bool), bool valor) : poner_(poner), antes_(leer()) { poner_(valor); }
    ~InterruptorMientras() { poner_(antes_); }
    InterruptorMientras(const InterruptorMientras&) = delete;
    InterruptorMientras& operator=(const InterruptorMientras&) = delete;

private:
    void (*poner_)(bool);
    bool antes_;
};

class SinCommitPorRegistro : InterruptorMientras {
public:
    SinCommitPorRegistro() : InterruptorMientras(engine::FlushOnWrite, engine::SetFlushOnWriteState, false) {}
};

// Set while a document is being written whole (CommitPorDocumento).
inline bool& documentoEnCurso()
{
    static bool enCurso = false;
    return enCurso;
}

// No write commits on its way, neither records nor index keys nor the stock journal's
// slots (the journal asks CommitAlEscribir): the command commits each document's files
// itself (EscrituraDocumento::Confirmar, TDM_TABLAS::ConfirmarDiario). Locks are taken
// and given back as with the commits on.
class CommitPorDocumento {
public:
    CommitPorDocumento() : antes_(std::exchange(documentoEnCurso(), true)) {}
    ~CommitPorDocumento() { documentoEnCurso() = antes_; }
    CommitPorDocumento(const CommitPorDocumento&) = delete;
    CommitPorDocumento& operator=(const CommitPorDocumento&) = delete;

private:
    SinCommitPorRegistro registros_;
    InterruptorMientras indices_{engine::IndexFlush, engine::SetIndexFlushState, false};
    bool antes_;
};

// Whether the stock journal commits each write as it is made: always, but inside a
// document written whole, whose commit takes the journal's writes with it.
inline bool CommitAlEscribir() { return !documentoEnCurso(); }

}  // namespace datamodel
