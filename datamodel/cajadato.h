#pragma once
// A box bound to one field of a data source, as the document and purchasing editors lay
// out their headers and line panels.
#include "datamodel/cdbedit.h"

class QWidget;

namespace platform {
class DataSource;
}

namespace datamodel::forms {

// A new box under `padre`, named `nombre`, showing and editing `campo` of `fuente`.
TCDBEdit* CajaDato(QWidget* padre, platform::DataSource* fuente, const char* nombre, const char* campo);

// The same box made to show its field only: nothing can be typed and the focus passes it by.
TCDBEdit* SoloLectura(TCDBEdit* caja);

}  // namespace datamodel::forms
