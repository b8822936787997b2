#pragma once
// What the two sales-summary forms (TF_IMP_ACTDO, TF_IMP_ACDTO) share on screen: the three
// boxes that choose the layout and the logo, the bounds each way of selecting puts in, and
// the key filters of their edit boxes.
#include <QString>

#include "reports/consultaimpresa.h"

class QCheckBox;
class QLineEdit;
class QObject;
class QWidget;

namespace datamodel::forms {
class TFBusca1;
}

namespace reports::forms {

struct Cajas {
    QWidget* panel;
    QCheckBox* desglose;  // ticked
    QCheckBox* fpagos;    // "Desglosar por Forma de &Pago"
    QCheckBox* logotipo;  // "Sin Logotipo"
};
// `textoDesglose`: the tax-breakdown box's caption as each form words it.
Cajas CajasVentas(QWidget* padre, const QString& textoDesglose);

// An item of "Selección" whose bounds no search of the family fills (the forms fill them
// with their own searches, or not at all).
ItemSeleccion ItemVentas(const char* texto, const char* tag, TipoSeleccion tipo, const char* campo, const char* invertido);

// A capitals edit box that takes digits only (and their deletion).
QLineEdit* CajaDigitos(QWidget* padre, const QString& nombre, int longitud);

// Size and key filter of the bounds of one way of selecting; `teclas` the characters a
// bound takes (a regular-expression class, "0-9"), any when empty.
struct Cotas {
    int ancho, longitud;
    QString teclas;
};
// The bounds of `form` as the way of selecting `tipo` leaves them: "0" and "999999" for
// numbers, the work date in both for dates, "A" and 49 blanks and fifty "Z" for names.
void PonerCotas(ConsultaImpresa& form, TipoSeleccion tipo, const Cotas& cotas);

// A search component of these forms on `tabla` and `indice` in `path`, titled `titulo`.
datamodel::forms::TFBusca1* Busqueda(QObject* padre, const char* nombre, const QString& path, const char* tabla,
                                     const char* indice, const char* titulo);
// The clients' search ("FBusca_cli"): names and codes of the data folder's clients.
datamodel::forms::TFBusca1* BusquedaClientes(QObject* padre);
// Runs `busqueda` returning field `retorno`; a value chosen (not blank) goes into `cota`,
// in capitals with `mayusculas`; leaving the search with Esc keeps the bound.
void BuscarEnCota(datamodel::forms::TFBusca1& busqueda, const QString& retorno, QLineEdit* cota, bool mayusculas);

}  // namespace reports::forms
