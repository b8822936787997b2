#pragma once
// Table creation and record values: writing a new, empty table file with its empty memo
// file, and translating between a table's raw record bytes and the typed value buffer
// (TDbfValues) that a work area keeps for its current record.
//
// TDbfValues layout (what callers may bind as their own buffer, ValuesSize bytes):
// byte 0 is 1 for a deleted record, else 0; then one slot per field in field order:
//   C      length byte (the field length) + the field's characters     length + 1 bytes
//   D      length byte + the date text in the current date style       length + 3 bytes
//   N, F   decimals > 0: 8-byte double; 0 decimals: 32-bit integer      8 or 4 bytes
//   L      1 byte, 1 = true                                              1 byte
//   M      32-bit integer, the memo's first block (0 when none)         4 bytes
// Numbers are in the machine's byte order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dvdbflow.h"

namespace engine {

constexpr std::uint8_t kNewTableVersion = 0x03;
constexpr std::uint8_t kNewMemoTableVersion = 0x8B;
constexpr std::uint16_t kNewMemoBlockSize = 512;

// Writes a new table file from the field definitions (updated in place with the trimmed
// name, upper-case type, length and decimals) and, when a field is a memo type (B, G, M,
// P), its empty memo file beside it. The table record is cleared and left closed.
void CreateDbf(TDbfTable& table, const std::string& fileName, std::vector<TDbfField>& fields);
// Writes a new, empty memo file for a table of the given version.
void CreateMemoFile(const std::string& fileName, std::uint8_t version, std::uint16_t blockSize,
                    const std::string& routineTag);

// --- Typed value buffer ------------------------------------------------------------------
std::uint16_t ValueSlotSize(const TDbfField& field);
std::uint16_t ValuesSize(const TDbfTable& table);
// Offset of field n's slot (1-based; 0 is the delete-flag byte).
std::size_t ValueSlotOffset(const TDbfTable& table, int fieldNumber);

// Decodes the table's record buffer into the value buffer. Never fails.
void RecordToValues(const TDbfTable& table, std::uint8_t* values);
// Decodes one field of a record's bytes (delete flag first) into its value slot.
void FieldToValue(const TDbfField& field, const std::uint8_t* record, std::uint8_t* slot);
// Encodes the value buffer into the table's record buffer. A number that does not fit
// its field is refused with error 201 and the record buffer is left as it was (false).
bool ValuesToRecord(TDbfTable& table, const std::uint8_t* values);

// Slot access. Text slots (C, D) hold a length byte and up to `capacity` characters.
std::string SlotText(const std::uint8_t* slot);
void SetSlotText(std::uint8_t* slot, const std::string& text, std::size_t capacity);
double SlotDouble(const std::uint8_t* slot);
void SetSlotDouble(std::uint8_t* slot, double value);
std::int32_t SlotInt(const std::uint8_t* slot);
void SetSlotInt(std::uint8_t* slot, std::int32_t value);

}  // namespace engine
