#pragma once
// What a bulk command of the purchases tells when its writing stops. The writing itself
// (the engine's commits off, each document committed once whole, the records left
// half-edited let go of) is datamodel::EscrituraDocumento.
#include <exception>
#include <string>

namespace purchasing {

// Why a write failed, for the user (UTF-8): on a full disk platform::kDiskFullStopText
// (the command's message goes on to name what it kept), else the exception's text, or the
// words of a cancelled operation (a refused lock, a record rule's refusal). Empty for no
// error (a commit after a stop that the disk took).
std::string MotivoDeFallo(std::exception_ptr error);

}  // namespace purchasing
