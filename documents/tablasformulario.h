#pragma once
// What the document editors do alike with their tables: open them at start in their order
// (deleted records hidden, each on its tag) or one when it is closed, close them again,
// limit a lines table to the lines of its header, and take the articles table back to its
// code tag after the nested article form.
#include <QString>
#include <string>
#include <vector>

namespace engine {
class TDvDbf;
}

namespace documents::forms {

struct TablaFormulario {
    engine::TDvDbf* tabla;
    const char* tag;      // nullptr: no tag set
    const char* fichero;  // how the error names it ("Clientes")
};

// Opens each table in order; the first that does not open is reported as "Se ha producido
// un Error :\rNo se puede abrir el Fichero de " + its name + "." and the rest are left.
// Answers that table's position, or -1 when all opened.
int AbrirTablasFormulario(const std::vector<TablaFormulario>& tablas);

// `tabla` opened with its deleted records hidden when it is closed; an open one is left as
// it stands (its record, order and range).
void AbrirOculta(engine::TDvDbf& tabla);

// The lines of the header's document only (`lineas`' WHILE range on `campoLinea`), found
// through the header's key text of `campoCabecera`; nothing when the lines table is empty.
void FiltrarLineas(engine::TDvDbf& cabecera, const char* campoCabecera, engine::TDvDbf& lineas, const char* campoLinea);
// That range, of the lines whose `campoLinea` holds the header's key text `clave`.
std::string RangoDeDocumento(const char* campoLinea, const std::string& clave);

// The shared articles table opened again on its code tag ("Datos_a1").
void ReabrirArticulos();

}  // namespace documents::forms
