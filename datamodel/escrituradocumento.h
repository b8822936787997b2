#pragma once
// The writing of a bulk command, as one scope: the engine's commits switched off for as
// long as it lives, the files of the tables it wrote committed when the command says a
// document (or a batch) is whole, and the records it left half-edited let go of at its end.
// A command that writes whole documents (a booking's purchases, an import) turns every
// commit off and commits each document's files and the stock journal's writes once the
// document is whole; one that writes many records of a file as good written again (a
// transfer's lines and stock) turns only the records' commit off and commits its files at
// the end. What is committed stays on disk whatever happens after; what was never posted
// is not written.
#include <exception>
#include <initializer_list>
#include <optional>
#include <vector>

#include "datamodel/sincommit.h"

namespace engine {
class TDvDbf;
}

namespace datamodel {

class TDM_TABLAS;

class EscrituraDocumento {
public:
    enum class Commits {
        // Every commit off, records, index keys and the stock journal's slots
        // (CommitPorDocumento): Confirmar takes the journal's writes with the tables'.
        PorDocumento,
        // The records' commit off (SinCommitPorRegistro): the index keys and the journal
        // commit as they are written, so Confirmar commits the tables' files alone.
        PorLote,
    };

    // `editadas`: the tables whose records the command edits or inserts; one left in an edit
    // at the scope's end (or at Detener) is cancelled, so nothing half-typed is posted later.
    EscrituraDocumento(TDM_TABLAS& dm, Commits commits, std::initializer_list<engine::TDvDbf*> editadas);
    ~EscrituraDocumento();
    EscrituraDocumento(const EscrituraDocumento&) = delete;
    EscrituraDocumento& operator=(const EscrituraDocumento&) = delete;

    // A document or a batch is whole: the files of the open tables among `tablas` are
    // committed (ConfirmarTablas), then, written per document, the stock journal's writes.
    // On disk when it returns; a commit the disk refuses raises platform::Exception naming
    // the file, and what comes after it is not committed.
    void Confirmar(std::initializer_list<engine::TDvDbf*> tablas);

    // After the command stopped: the edits left open are cancelled, then what it wrote of
    // `tablas` is committed as Confirmar does. Never raises: the commit's refusal, or null.
    std::exception_ptr Detener(std::initializer_list<engine::TDvDbf*> tablas);

    // Cancels the record being edited or inserted in each open table of `editadas`.
    void CancelarEdiciones();

private:
    TDM_TABLAS& dm_;
    std::vector<engine::TDvDbf*> editadas_;
    // One of them is set, for the scope's life; the engine's switches go back as they were
    // after the edits were cancelled.
    std::optional<SinCommitPorRegistro> porLote_;
    std::optional<CommitPorDocumento> porDocumento_;
};

}  // namespace datamodel
