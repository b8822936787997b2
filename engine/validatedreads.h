#pragma once
// Reads of a shared table validated in the current operation of the application
// (platform::currentOperation): a record read inside an unlocked read that stood, and the
// record count a size check gave, are taken from memory by later reads of the same
// operation while the table's change counter, as this area last read it in that
// operation, still shows the value they were read under and this process has begun or
// ended no write section on the table since (engine/semaphore.h). On a network folder
// each of them is a round trip; a scan looks the same article and the same window of its
// sale's lines up several times over.
//
// Never from memory: a read of an exclusive or virtual table, of a record this area holds
// locked or while it holds the append lock, inside a write section of its semaphore, or in
// another operation. So another desktop's change is seen by the next operation, and every
// read under a lock is the file's. Records read inside a read section are kept too (nobody
// writes until it ends). The one exception under a lock is the record count: while this
// area holds the append lock nobody else can make the file grow, so one size check under
// it serves until this area writes the table.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct TDbfTable;
struct TDbfWorkArea;

// What one table keeps (a member of TDbfTable).
struct ValidatedReads {
    std::string fileName;  // the file they were read from
    bool valid = false;
    std::uint64_t operation = 0;
    std::uint16_t counter = 0;
    std::uint64_t ownWrites = 0;
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> records;
    bool countKept = false;
    std::int64_t count = 0;
    // Read inside the unlocked read under way: kept once its closing read shows it stood.
    std::vector<std::pair<std::int32_t, std::vector<std::uint8_t>>> pending;
};

// Record n of the current area put in its table's record buffer from memory, as
// GetDbfRecord would read it; false when it must come from the file.
bool ReadValidatedRecord(TDbfWorkArea& area, std::int32_t n);
// The current record of `area`, just read from the file as record n.
void NoteRecordRead(TDbfWorkArea& area, std::int32_t n);
// The whole records in the file as a size check of this operation found them.
bool ValidatedRecordCount(TDbfWorkArea& area, std::int64_t& count);
void NoteRecordCount(TDbfWorkArea& area, std::int64_t count);
// The current area's unlocked read ended: what it read is kept when it stood, with the
// counter its closing read showed.
void UnlockedReadEnded(TDbfTable& table, bool stood, std::uint16_t counter);
// The table's file was written, opened or closed through this area.
void ForgetValidatedReads(TDbfTable& table);

}  // namespace engine
