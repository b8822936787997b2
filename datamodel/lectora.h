#pragma once
// The bar-code reader's prefix: the character it sends before a code, by the separator setting.
#include <QString>

#include "datamodel/opciones.h"

namespace datamodel {

// '1': "W" in either case, '2': "|", otherwise none. The code that follows it is a reference,
// and the prefix itself never reaches a reference box.
QString PrefijoLectora(const TOpciones& opciones);

}  // namespace datamodel
