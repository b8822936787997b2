#pragma once
// What the lines-only editors share (the transfer, the stock count): the settings their
// descriptions start from, the keys of the not-found notice, a caption between the boxes,
// the reference box of a bar-code reader and the quantity box by the decimals setting.
#include <functional>
#include <vector>

#include <QString>

#include "docmodel/lineasencurso.h"
#include "documents/descripcioneditor.h"

namespace datamodel::forms {
class TCDBEdit;
}

class QWidget;

namespace documents::forms {

// No header, number nor totals; the caption as given; the form's own keys only; the buttons
// at their size; the not-found notice panel; the reference and the line's last box left by
// the mouse act as Enter; no quantity made 1; every line priced from its article; the grid
// named "DBGrid1".
DescripcionEditor DescripcionDeLineas();

// The keys of the not-found notice over the reference box `caja`: nothing is typed over it,
// and Esc takes it away (`ocultar`). An editor without the notice (`aviso` null) lets them go.
std::vector<Tecla> TeclasAviso(const char* caja, std::function<QWidget*()> aviso, std::function<void()> ocultar);

// A line deleted from the keys (Ctrl+Del) after the line being typed is stored or given up
// (`pendiente`); a refusal's reason goes to the application's handler, as any refused write's.
void BorrarLineaTecleada(docmodel::LineasEnCurso& lineas, docmodel::LineaPendiente pendiente);

// A caption standing between the boxes, at its own width.
PiezaLinea EtiquetaLinea(const QString& texto);

// A reference typed or read: the reader's "W" prefix dropped, at most 13 characters, and the
// keys it takes as its tooltip.
void CajaReferenciaLeida(datamodel::forms::TCDBEdit* caja, const QString& ayuda);
// The line panel's reference box `nombre` on REFERENCIA, 120 wide, read as above.
PiezaLinea PiezaReferenciaLeida(const char* nombre, const QString& ayuda);

// A quantity: digits, "-" and, with decimal quantities, ","; at most 7 characters with
// decimals, else 4.
void CajaCantidad(datamodel::forms::TCDBEdit* caja);

}  // namespace documents::forms
