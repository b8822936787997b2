#pragma once
// What a bulk command of the purchases does around its writes. It writes with the engine's
// per-record commits off (datamodel::SinCommitPorRegistro), or every commit off for a
// document written whole (datamodel::CommitPorDocumento), and commits the files of the
// tables it wrote once each document is whole; when a write fails it lets go of the
// records left half-edited and tells the user why in words.
#include <exception>
#include <initializer_list>
#include <string>

namespace engine {
class TDvDbf;
}
namespace datamodel {
class TDM_TABLAS;
}

namespace purchasing {

// Commits the files of the open tables among `tablas` (datamodel::ConfirmarTablas); a
// commit the disk refuses raises platform::Exception naming the file.
void ConfirmarTablas(std::initializer_list<engine::TDvDbf*> tablas);

// A document written whole with every commit off (datamodel::CommitPorDocumento) committed:
// the files of `tablas` as ConfirmarTablas does, then the stock journal's writes. On disk
// when it returns, so a power cut afterwards loses nothing of the document; a refused
// commit raises as ConfirmarTablas does.
void ConfirmarDocumento(datamodel::TDM_TABLAS& dm, std::initializer_list<engine::TDvDbf*> tablas);

// After a command stopped: commits what it wrote, as ConfirmarTablas does; the reason the
// disk refused it (UTF-8), or empty, for the command's own message.
std::string ConfirmarTrasFallo(std::initializer_list<engine::TDvDbf*> tablas);

// Cancels the record being edited or inserted in each open table among `tablas`.
void CancelarEdiciones(std::initializer_list<engine::TDvDbf*> tablas);

// Why a write failed, for the user (UTF-8): on a full disk platform::kDiskFullStopText
// (the command's message goes on to name what it kept), else the exception's text, or the
// words of a cancelled operation (a refused lock, a record rule's refusal).
std::string MotivoDeFallo(std::exception_ptr error);

}  // namespace purchasing
