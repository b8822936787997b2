#pragma once
// What the descriptions of the document editors share (the quote, the client and the supplier
// orders): the tables a document opens beside its own, the button row around the document's
// own keys, the header's state labels and the search of the orders.
#include <functional>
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

// The price of a document's line: its field with taxes and its net field (the shop's price
// mode chooses), its grid title ("(Neto)" added to the net one) and its width.
struct PrecioLinea {
    const char* conImpuesto;
    const char* neto;
    QString titulo;
    int ancho;
};

// The line panel of a document priced line by line, in its order: the quantity, the reference
// and the article search's button `buscar` (acting `alBuscar`), the description, the price
// and the calculator's button `calcular` captioned `textoCalcular` (acting `alCalcular`),
// and the amount in the price mode's field.
std::vector<PiezaLinea> LineaDocumento(const char* buscar, const std::function<void()>& alBuscar, const PrecioLinea& precio,
                                       const char* calcular, const QString& textoCalcular,
                                       const std::function<void()>& alCalcular);

// The grid's columns of such a document: the quantity, the reference, the article
// (`anchoArticulo` wide), the price and the amount ("Total", net "Total(Neto)").
std::vector<platform::qt::TDBGridColumn> ColumnasDocumento(int anchoArticulo, const PrecioLinea& precio);

// A label of the header strip that the editor shows or hides by the document's state, found
// by its objectName `nombre`; `marco`: framed.
PiezaCabecera EtiquetaEstado(const char* nombre, const QString& texto, bool marco = false);

// A header code box's search (CodigoCabecera::buscar) in a master of names and codes: the
// window `ventana` over the master's file `tabla` (BuscarMaestro).
std::function<int(datamodel::forms::TFBusca1&)> BusquedaMaestro(const QString& ventana, const QString& tabla,
                                                                const QString& titulo, const QString& campo,
                                                                const QString& indiceNombre, const QString& indiceCodigo);

// The search of an order file (`tabla`, in the work year's folder) under `titulo`: its number,
// date, party (captioned `tercero`, its name in `campoTercero`), amount and received flag.
DescripcionEditor::Busqueda BusquedaPedidos(const QString& titulo, const QString& tabla, const QString& tercero,
                                            const QString& campoTercero);

}  // namespace documents::forms
