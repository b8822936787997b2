#pragma once
// Ctrl+Del on a line of the sale being entered: the question asked, and what becomes of the
// line being typed before the current line goes.
#include <QString>

#include "platform/core/dataset.h"

namespace sales {

// The article's description under "Esta seguro de Borrar el ...", the word the kind's own
// when the key is pressed in the reference box (`palabraReferencia`), else "Articulo".
QString PreguntaBorradoLinea(bool desdeReferencia, const QString& palabraReferencia, const QString& articulo);

// In this order; each step only when it is true.
struct PasosBorrado {
    bool guardar;   // the line typed is posted (a new line with no reference is refused: nothing goes)
    bool cancelar;  // what is typed is given up
    bool borrar;    // the current line is deleted
};

// The reference box, and a kind that stores the line (`guardaLinea`), post what is typed and
// delete the line stored. Otherwise (the credit screen's line boxes) what is typed is given
// up: a new line is only dropped, a stored line is deleted as stored, its stock back as it
// took it. `estado`: the lines table's, before any step.
PasosBorrado PasosBorradoLinea(bool desdeReferencia, bool guardaLinea, platform::DataSetState estado);

}  // namespace sales
