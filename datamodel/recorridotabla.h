#pragma once
// A whole-table or stretch walk read straight from the engine's work area, for the sums of
// the summaries: the table's own order, its hidden deleted records and its filter as they
// stand, from its first record or from the start of a stretch of its order (a seek key and
// the WHILE condition that ends it), read as one read run without the dataset's window or
// calculated fields. Values come from the area's slots.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class TDvDbf;
}

namespace datamodel {

// A stretch of a table's order: the key sought first and the WHILE condition that ends it.
struct Tramo {
    std::string desde;
    std::string mientras;
};

// The current record's values in the walked table's area.
class Registro {
public:
    // The slot of a field by name; throws platform::Exception when the table lacks it.
    int Campo(const char* nombre) const;
    double Numero(int campo) const;
    std::int64_t Entero(int campo) const;
    std::string Texto(int campo) const;  // ANSI, trailing blanks kept
    long Dia(int campo) const;           // the Julian day of a date, 0 when blank
};

// `empezar` runs before the reads (again when another desktop wrote meanwhile and the run
// is read anew, so the caller starts its sums there); `registro` runs for every record.
// Both may use other tables: the walk's area is selected again after each. The WHILE range is
// cleared afterwards, however the walk ends. Throws platform::Exception on an engine error.
void RecorrerTabla(engine::TDvDbf& t, const std::optional<Tramo>& tramo, const std::function<void()>& empezar,
                   const std::function<void(const Registro&)>& registro);

}  // namespace datamodel
