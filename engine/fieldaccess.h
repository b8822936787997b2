#pragma once
// Direct field access and record search on the current work area.
//
// Peek and Poke read and write the stored bytes of one field of any record straight in
// the table file, without moving the record position and without touching the buffers,
// the header or the indexes (field 0 is the delete flag).
//
// Locate scans the records in natural order, comparing one field's stored text with the
// search text; Continue repeats the last search from the next record; LocateFields finds
// the first record where several fields all match. Text is compared in the program's
// code page: the stored bytes of a table kept in OEM are read back as ANSI first, so a
// search for "ñ" finds the "ñ" the program stored.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/values.h"

namespace engine {

std::string Peek(int field, std::int32_t record);
void Poke(const std::string& text, int field, std::int32_t record);

bool Locate(const std::string& fieldName, const platform::Variant& value, bool noCase, std::int32_t firstRecord, bool exact);
void Continue();
// Fields separated by ";" and one value per field (values[i] for field i).
bool LocateFields(const std::string& fieldList, const std::vector<platform::Variant>& values, bool noCase, bool stayOnMatch,
                  bool exact);

}  // namespace engine
