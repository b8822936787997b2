#pragma once
// The status bar of the document forms: the record position on the left, read from a
// hidden record label bound to the form's data source ("%d : %d"), and the mode text on
// the right.
class QHBoxLayout;
class QLabel;
class QWidget;

namespace platform {
class DataSource;
}
namespace datamodel::forms {
class TRecNoLabel;
}

namespace documents::forms {

struct BarraEstado {
    QLabel* izquierda;                        // "StatusIzquierda"
    QLabel* derecha;                          // "StatusDerecha"
    datamodel::forms::TRecNoLabel* posicion;  // "RecNoLabel", hidden
    QHBoxLayout* fila;                        // both labels, for the form's layout
};

BarraEstado CrearBarraEstado(QWidget* form, platform::DataSource* source);

}  // namespace documents::forms
