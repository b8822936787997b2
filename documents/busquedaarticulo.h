#pragma once
// The look-ups a document line shares with the other entry forms: an article through one
// of its references (the reference row found exactly, then its article by code) and the
// search windows, the article one listing the references as the options ask. Each leaves
// the tables on what it found, for the caller to copy into its record.
#include <QString>
#include <string>
#include <vector>

namespace datamodel::forms {
class TFBusca1;
}

namespace documents {

enum class ArticuloHallado { NoReferencia, SinArticulo, Hallado };

// Seeks `referencia` (ANSI, as typed) in TB_REFERENCIA and its CODIGO in TB_ARTICULOS;
// on Hallado both stand on the rows found.
ArticuloHallado ArticuloDeReferencia(const std::string& referencia);

// A column of a search window: its title, field, tag ("" when it is not searchable),
// kind ("C", "N", "D", "R") and width ("" for the default).
struct ColumnaBusqueda {
    QString titulo, campo, indice, tipo, ancho;
};

// Runs the search window over `tabla` (with its ".MDX") in `carpeta`, returning the field
// `retorno` or, when that is empty, the record number. Answers the first line of the
// choice, trimmed; empty when none was chosen.
QString Buscar(datamodel::forms::TFBusca1& busca, const std::string& carpeta, const QString& titulo, const QString& tabla,
               const QString& retorno, const std::vector<ColumnaBusqueda>& columnas);

// The search window of a master of names and codes in the data folder (`tabla`, with its
// ".DBF"): the name's column (`titulo` over `campo` on tag `indiceNombre`, `ancho` wide), then
// the numeric code on `indiceCodigo`. Answers the chosen row's field `retorno` (empty: its
// record number), trimmed; empty when none was chosen.
QString ElegirMaestro(datamodel::forms::TFBusca1& busca, const QString& ventana, const QString& tabla, const QString& titulo,
                      const QString& campo, const QString& indiceNombre, const QString& indiceCodigo,
                      const QString& ancho = QStringLiteral("617"), const QString& retorno = {});
// The clients' window of names and codes, titled `ventana`: the chosen client's field
// `retorno`, trimmed; empty when none was chosen (the raw choice stays in busca.Registro).
QString ElegirCliente(datamodel::forms::TFBusca1& busca, const QString& ventana, const QString& retorno);
// The same, 617 wide: the chosen record number, 0 when none was chosen.
int BuscarMaestro(datamodel::forms::TFBusca1& busca, const QString& ventana, const QString& tabla, const QString& titulo,
                  const QString& campo, const QString& indiceNombre, const QString& indiceCodigo);

// The widths a screen gives the article search's columns, and whether the code is shown.
struct AnchosReferencia {
    QString descripcion = QStringLiteral("517");
    QString descripcionConTallas = QStringLiteral("390");
    QString talla = QStringLiteral("57");
    bool codigo = true;
};

// The article search's columns over the references: the reference first when option 3
// is "R", sizes and colours under option 14 "S", the code last.
std::vector<ColumnaBusqueda> ColumnasReferencia(const AnchosReferencia& anchos = {});

// The article search window over the references ("DATOS_R.DBF") with those columns.
// Answers the chosen REFERENCIA, empty when none was chosen.
QString BuscarReferencia(datamodel::forms::TFBusca1& busca, const AnchosReferencia& anchos = {});

}  // namespace documents
