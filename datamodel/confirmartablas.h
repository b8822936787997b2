#pragma once
// The commit of tables a bulk command wrote with the engine's commits off
// (datamodel::SinCommitPorRegistro, CommitPorDocumento): once a document, or a batch of
// items, is whole, the files of every table it wrote go to the disk together, their
// headers brought up to the records added.
#include <initializer_list>

namespace engine {
class TDvDbf;
}

namespace datamodel {

// Commits the data files of the open tables among `tablas`, their headers brought up to the
// records added, and their index files when the index flush is off (with it on, their
// index writes are committed as they are made). Holds no record lock of these tables when
// called: the header is written under the whole table's lock. A commit the disk refuses
// raises platform::Exception naming the file; the tables after it are not committed.
void ConfirmarTablas(std::initializer_list<engine::TDvDbf*> tablas);

}  // namespace datamodel
