#pragma once
// The notice the entry forms show over themselves when a typed reference is not in
// the file: a panel with the text, shown with ten tones of 900 Hz; Esc hides it.
class QLineEdit;
class QWidget;
namespace engine {
class TDvDbf;
}

namespace documents::forms {

// The panel, hidden, named `nombre` ("PN_AVISO", "pn_Ref"), with its form's own words
// (UTF-8) or the common ones.
QWidget* CrearAvisoReferencia(QWidget* form, const char* nombre, const char* texto = nullptr);
// Shown over the middle of the form, painted at once, and the ten tones.
void MostrarAvisoReferencia(QWidget* aviso, QWidget* form);
// A typed reference not found, from the box's leave: the notice, the line's REFERENCIA and
// the box cleared, and the focus back in the box once the leave is over.
void ReferenciaNoHallada(QWidget* aviso, QWidget* form, engine::TDvDbf& lineas, QLineEdit* caja);

}  // namespace documents::forms
