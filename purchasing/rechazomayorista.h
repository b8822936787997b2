#pragma once
// Why a wholesaler's file is refused: a line that cannot be booked, or the file as a whole.
// Both the text readers and the row checks raise them; the import shows their message.
#include <cstddef>
#include <stdexcept>
#include <string>

namespace purchasing {

// A line of the file that cannot be booked: the whole file is refused.
class LineaErronea : public std::runtime_error {
public:
    LineaErronea(std::size_t linea, const std::string& motivo);
    std::size_t linea;
    std::string motivo;
};

// A file refused as a whole before any line was read (missing, unreadable, too large).
class FicheroRechazado : public std::runtime_error {
public:
    explicit FicheroRechazado(const std::string& motivo) : std::runtime_error(motivo) {}
};

}  // namespace purchasing
