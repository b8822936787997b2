#pragma once
// A table read straight from its file, record by record, whatever area has it open: for
// checks that must see the bytes a write left (the stock journal's completion) or the
// bytes a file came with (a transfer set from another shop), without the dataset's
// conversions, locks or index. Opened for reading only, shared.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dvdbflow.h"

namespace datamodel {

class TablaEnFichero {
public:
    // `recuento`: the record count taken from the file's size instead of its header.
    explicit TablaEnFichero(const std::string& path, bool recuento = true);
    ~TablaEnFichero();
    TablaEnFichero(const TablaEnFichero&) = delete;
    TablaEnFichero& operator=(const TablaEnFichero&) = delete;

    bool ok() const { return ok_; }
    std::int32_t registros() const { return t_.recordCount; }
    const std::vector<engine::TDbfField>& campos() const { return t_.fields; }

    // Reads record n whole (the delete flag first); false when it cannot be read.
    bool leer(std::int32_t n);
    // The current record's delete flag and a field's bytes as they stand.
    char marca() const { return static_cast<char>(t_.record.at(0)); }
    std::string valor(const engine::TDbfField& f) const
    {
        return {reinterpret_cast<const char*>(t_.record.data()) + f.offset, f.length};
    }

private:
    engine::TDbfTable t_;
    bool ok_ = false;
};

}  // namespace datamodel
