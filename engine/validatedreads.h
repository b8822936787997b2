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
// Never from memory: a read of an exclusive or virtual table, while this area holds the
// append lock, inside a write section of its semaphore, or in another operation. So
// another desktop's change is seen by the next operation, and every read under a lock is
// the file's. Records read inside a read section are kept too (nobody writes until it
// ends). Two exceptions under a lock, each resting on what the lock keeps others from:
// while this area holds the append lock nobody else can make the file grow, so one size
// check under it serves until this area writes the table; and while it holds a record's
// lock nobody else can write that record, so the record as this area read it from the
// file after taking the lock (or as it wrote it since) serves its later reads of that
// record until the area's locks go, the file is written otherwise (a delete flag, a batch
// append, a zap or a pack), opened or closed. A rewrite under the lock thus reads the
// record once (for its stock, its edit and its old keys) instead of once for each.
//
// What is kept lives in the open table (engine/validatedstate.h) and is dropped when its
// file is written, locked for appending, opened or closed. A table may opt in to keeping
// its records from one operation to the next (validatedstate.h has the states and rules):
// its own writes replace the records they wrote, the append lock keeps them, records it
// reads from the file under the append lock are kept for the reads after the lock, and
// inside an unlocked read that began on an earlier operation's image of the counter its
// kept records are taken on trust until the read's closing read confirms them.
#include <cstdint>

namespace engine {

struct TDbfTable;

// The table a read goes to, as its work area holds it.
struct ValidatedPlace {
    TDbfTable& table;
    bool current = false;       // the area is the current one
    bool exclusive = false;     // the file is open for this process alone
    bool appendLocked = false;  // the area holds the table's append lock
    bool recordLocked = false;  // the area holds the record read locked
};

// Record n put in its table's record buffer from memory, as GetDbfRecord would read it;
// false when it must come from the file.
bool ReadValidatedRecord(const ValidatedPlace& place, std::int32_t n);
// The table's current record, just read from the file as record n.
void NoteRecordRead(const ValidatedPlace& place, std::int32_t n);
// The whole records in the file as a size check of this operation found them.
bool ValidatedRecordCount(const ValidatedPlace& place, std::int64_t& count);
void NoteRecordCount(const ValidatedPlace& place, std::int64_t count);

}  // namespace engine
