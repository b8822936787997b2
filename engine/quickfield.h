#pragma once
// A field of a dataset read on a long walk (a summary over a year of sale lines reads a few
// numbers of every record): numbers, dates and texts are taken straight from the bytes the
// last move left in the dataset's active record, without building the field's value on each
// read. The answer is the one the field's own AsFloat, AsInteger, AsDateTime or AsString
// gives; every case the quick road does not cover (a dataset not browsing, a value already
// decoded or edited, a column of another shape, a text outside the plain number forms, a
// date not met on the record before) is read through the field itself.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/decoderapido.h"
#include "platform/core/values.h"

namespace platform {
class Field;
}

namespace engine {

class TDvDataSet;

class QuickField {
public:
    QuickField(TDvDataSet& dataset, platform::Field& field) : dataset_(dataset), field_(field) {}

    double AsFloat() const;
    std::int64_t AsInteger() const;
    // Walks in date order meet the same date on many records in a row: it is decoded once.
    platform::DateTime AsDateTime() const;
    // A text column: its bytes (already in the program's code page) without trailing blanks.
    std::string AsString() const;

private:
    // The field's bytes in the active record while they still stand for its value (null
    // bytes otherwise), with the column's type, length and decimals.
    struct Stored {
        const std::uint8_t* bytes = nullptr;
        char type = 0;
        std::size_t length = 0;
        int decimals = 0;
    };
    Stored Bytes() const;

    TDvDataSet& dataset_;
    platform::Field& field_;
    mutable DateMemo dates_;
};

}  // namespace engine
