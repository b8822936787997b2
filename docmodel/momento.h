#pragma once
// The moments at which a line editor tells what is happening (on a pole display, in its
// status bar): F2, F3 and F4 on a document, and a line passed or deleted.
namespace docmodel {

enum class Momento { Nuevo, Anulando, Modificando, Linea };

}  // namespace docmodel
