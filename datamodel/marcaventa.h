#pragma once
// The mark of a sale a till is selling, so that other desktops can tell it from a sale a
// till left half-done. A till writes each line as it is sold and the header's totals only
// when the sale ends; in between, every desktop sees the header behind its lines. The mark
// says which of the two it is looking at.
//
// The mark of sale N is an exclusive lock on byte kMarcaBase + N of the sale's header
// file, held by an open of that file of its own (not the table's): far below the engine's
// record and append locks, so it never meets them. States of sale N:
//   free     nobody holds the byte: no till is selling N. A header behind its lines is
//            then a sale whose till died mid-sale.
//   selling  a till's mark holds it, from the moment the sale is in edit on its screen
//            until it is finished, given up or the screen closes.
//   checked  a desktop putting the header right holds it for the write, so no till
//            takes the sale meanwhile and no two desktops write it at once.
// A desktop that dies holding the mark loses its open and with it the lock: the sale
// goes back to free. Taking never waits; a refusal means the sale is somebody else's.
#include <cstdint>
#include <string>

#include "platform/core/files.h"

namespace datamodel {

class MarcaVenta {
public:
    MarcaVenta() = default;
    ~MarcaVenta() { Soltar(); }
    MarcaVenta(const MarcaVenta&) = delete;
    MarcaVenta& operator=(const MarcaVenta&) = delete;

    // Takes the mark of sale `numero` of the header file `cabeceras`, dropping the one held
    // before. True when it is held now (also when this mark already held it); false when
    // another holds it or the file cannot be opened.
    bool Tomar(const std::string& cabeceras, std::int64_t numero);
    // Drops the mark held, if any.
    void Soltar();
    // The sale whose mark is held; 0 when none.
    std::int64_t Tomada() const { return numero_; }

private:
    platform::File file_;
    std::string cabeceras_;
    std::int64_t numero_ = 0;
};

}  // namespace datamodel
