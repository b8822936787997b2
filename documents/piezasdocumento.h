#pragma once
// What the descriptions of the document editors share (the quote, the client and the supplier
// orders): the tables a document opens beside its own, the button row around the document's
// own keys, the header's state labels and the search of the orders.
#include <vector>

#include <QString>

#include "documents/descripcioneditor.h"

namespace documents::forms {

// The tables of a document whose party is `tercero` (the clients, the suppliers), in their
// opening order: the parameters, the payment methods, the party, the families, the references
// and the articles, then the description's lines and header, named `lineas` and `cabecera`
// when they fail to open. The party, the payment methods, the articles, the references and
// the families are closed before the document's own.
void TablasDocumento(DescripcionEditor& d, DescripcionEditor::Tabla tercero, const char* lineas, const char* cabecera);

// The button row: F2 Nuevo, F3 Borrar, F4 Modificar, `trasModificar`, F8 Artículos,
// `trasArticulos`, the search captioned `buscar`, `trasBuscar`, F11 Imprimir, F12 Cajón and
// Esc Salir (F2 to F4, the search and the print hidden while a document is typed).
std::vector<BotonBarra> BotonesDocumento(const std::vector<BotonBarra>& trasModificar,
                                         const std::vector<BotonBarra>& trasArticulos, const QString& buscar,
                                         const std::vector<BotonBarra>& trasBuscar);

// A label of the header strip that the editor shows or hides by the document's state, found
// by its objectName `nombre`; `marco`: framed.
PiezaCabecera EtiquetaEstado(const char* nombre, const QString& texto, bool marco = false);

// The search of an order file (`tabla`, in the work year's folder) under `titulo`: its number,
// date, party (captioned `tercero`, its name in `campoTercero`), amount and received flag.
DescripcionEditor::Busqueda BusquedaPedidos(const QString& titulo, const QString& tabla, const QString& tercero,
                                            const QString& campoTercero);

}  // namespace documents::forms
