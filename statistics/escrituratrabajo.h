#pragma once
// The scratch work tables of the summaries between two dates, written in one go. A
// computation keeps its sums in memory and each row goes into a new file once: straight
// into the work area's value slots and appended by the engine (as the dataset's own post
// would encode it, without the dataset's window of neighbours read around each post), the
// engine's commits off meanwhile. The file gets no index: the table builds its tags in one
// pass when it opens. Also here: what such a computation refuses before it writes (an old
// work file that stays, a sum wider than its field) and the texts it says so with.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "datamodel/udatos_schema.h"

namespace engine {
class AppendRun;
class TDvDbf;
}  // namespace engine
namespace datamodel {
class SinCommitPorRegistro;
}

namespace statistics {

// A computation that cannot go on, with the text the user is shown (UTF-8, as every text
// above the engine).
class ErrorResumen : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The text of a sum that does not fit its field; `de` names the row ("del artículo 101").
std::string TextoSumaAncha(const std::string& campo, const std::string& de);
// The text of an old work file that cannot be removed.
std::string TextoNoSeBorra(const std::string& ruta);

// A work file of the year folder: dirDatos/ano/fichero.
std::string RutaTrabajo(const std::string& dirDatos, int ano, const std::string& fichero);

// One field of a work table's layout, with the class of its field object.
struct CampoTrabajo {
    const char* nombre;
    char tipo;
    int ancho, decimales;
    datamodel::FieldClass clase;
};
// A work table of the year folder: OEM, deleted records shown, created when missing and
// its tags built at every open; `campos` in file order, each with its field object.
datamodel::TableDecl DeclaracionTrabajo(const char* componente, const char* fichero, std::vector<datamodel::TagDecl> tags,
                                        const std::vector<CampoTrabajo>& campos);
// A calculated field object added after the data fields.
void CampoCalculado(datamodel::TableDecl& decl, const char* nombre, datamodel::FieldClass clase, int tamano = 0);

// Removes the .dbf and .mdx of a work table when they exist; false when one of them is
// there and cannot be removed (the new sums would land on its stale rows).
bool BorrarTrabajo(const std::string& ruta);

// Whether a sum of cents fits a field `ancho` wide with two decimals, as a post writes it.
bool CabeEnCampo(std::int64_t centimos, int ancho);

// The rows of a new work file: Fila() starts a blank live row, the setters fill its slots,
// Anadir() appends it. No other table is used between Fila() and Anadir(). The file is
// this desktop's alone while it is written, so the rows are gathered in memory and go to
// it in large blocks (engine/appendrun.h), the same bytes as one write per row. A file
// that could not be written whole is removed: a failure part-way leaves no work file that
// looks complete.
class EscrituraTrabajo {
public:
    // Creates `ruta`, which must not exist, with `decl`'s fields and no tags, open for this
    // process alone.
    EscrituraTrabajo(const std::string& ruta, datamodel::TableDecl decl);
    ~EscrituraTrabajo();
    EscrituraTrabajo(const EscrituraTrabajo&) = delete;
    EscrituraTrabajo& operator=(const EscrituraTrabajo&) = delete;

    // The slot number of a field (0 when the file has none of that name). The setters take
    // only a number Ranura gave: it also finds the slot they write to.
    int Ranura(const char* campo);
    void Fila();
    void Entero(int ranura, std::int64_t valor);
    void Texto(int ranura, const std::string& valor);  // Windows code page, cut to the field
    void Centimos(int ranura, std::int64_t centimos);
    void Fecha(int ranura, const std::string& texto);  // "dd/mm/yyyy"
    // Appends the row; an engine error raises ErrorResumen with its text.
    void Anadir();
    // Writes what is pending and closes the file; a write that fails removes the file and
    // raises ErrorResumen with the engine's text.
    void Cerrar();

private:
    // A field's value slot in the work area, and the text length the slot takes.
    struct Sitio {
        std::uint8_t* direccion = nullptr;
        std::size_t largo = 0;
    };
    // The slot of a field Ranura gave, found once: the area's value buffer stays where it is
    // while the file is open, and every slot is decoded from the blank row Fila() starts.
    const Sitio& sitio(int ranura) const { return sitios_[static_cast<std::size_t>(ranura)]; }
    void Seleccionar();
    // Closes the file and removes it, after a failure.
    void Descartar();
    std::string ruta_;
    std::unique_ptr<engine::TDvDbf> carga_;
    std::unique_ptr<datamodel::SinCommitPorRegistro> sinCommits_;
    std::unique_ptr<engine::AppendRun> filas_;
    std::vector<Sitio> sitios_;  // by slot number
};

}  // namespace statistics
