#pragma once
// The family box of the summaries narrowed to one family: the label "Familia :", an edit
// box that takes digits only (a pasted text is still checked when the computation starts),
// and the speed button of the family search "Busqueda en el Fichero de Familias" on
// "DATOS_F.DBF", which puts the chosen code into the box.
#include <QString>

class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace datamodel::forms {
class TFBusca1;
}

namespace statistics::forms {

struct CajaFamilia {
    explicit CajaFamilia(QWidget* form);
    QLabel* etiqueta;  // "Familia :"
    QLineEdit* fam;
    QToolButton* btn_buscar_familia;
    datamodel::forms::TFBusca1* FBusca1;

    // The search: on an empty families' table the box "Tabla de Familias vacia:..." and
    // nothing else; otherwise the chosen code, when one was chosen, into `fam`.
    void Buscar();
    static QString TextoFamiliasVacia();
};

}  // namespace statistics::forms
