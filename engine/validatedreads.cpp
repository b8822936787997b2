// Reads validated in the current operation (see validatedreads.h).
#include "engine/validatedreads.h"

#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/semaphore.h"
#include "platform/core/events.h"

namespace engine {

namespace {

bool sharedPlace(const ValidatedPlace& p)
{
    const TDbfTable& t = p.table;
    return p.current && !p.exclusive && !t.isVirtual && t.file.isOpen() && t.recordLength > 0;
}

// The mark reads of this place are checked against now: false when nothing may come from
// memory at all (see the header).
bool currentMark(const ValidatedPlace& p, ValidatedMark& mark, bool& inReadSection)
{
    if (!sharedPlace(p) || p.appendLocked) return false;
    if (!CounterReadThisOperation(mark.counter, inReadSection)) return false;
    mark.operation = platform::currentOperation();
    mark.ownWrites = OwnWriteSections();
    return mark.operation != 0;
}

}  // namespace

bool ReadValidatedRecord(const ValidatedPlace& p, std::int32_t n)
{
    TDbfTable& t = p.table;
    ValidatedMark m;
    bool inReadSection = false;
    if (n < 1 || n > t.recordCount) return false;
    const std::vector<std::uint8_t>* bytes = nullptr;
    if (p.recordLocked) {
        // Read from the file once under this area's lock: nobody else writes it meanwhile.
        if (sharedPlace(p)) bytes = t.validated.held(n);
    } else if (currentMark(p, m, inReadSection)) {
        bytes = t.validated.record(m, n);
    }
    // No counter of this operation yet: inside an unlocked read, a table that carries its
    // records over takes them on trust, and the read's closing read confirms them.
    else if (sharedPlace(p) && !p.appendLocked && platform::currentOperation() != 0 && UnlockedReadOpen())
        bytes = t.validated.provisional(n);
    if (!bytes || bytes->size() != t.record.size()) return false;
    SetErrorCode(0);
    t.bof = t.eof = false;
    t.record = *bytes;
    t.currentRecord = n;
    return true;
}

void NoteRecordRead(const ValidatedPlace& p, std::int32_t n)
{
    TDbfTable& t = p.table;
    if (p.recordLocked) {
        if (sharedPlace(p)) t.validated.keepHeld(n, t.record);
        return;
    }
    if (UnlockedReadOpen()) {
        // Read from the file under the append lock, which keeps nobody from changing the
        // records already there: the closing read validates it all the same, and a table
        // that carries its records over keeps it for the reads after the lock.
        if (sharedPlace(p) && (!p.appendLocked || t.validated.carriesOver())) t.validated.notePending(n, t.record);
        return;
    }
    // Read inside a read section: the file's as it stands until somebody writes it.
    ValidatedMark m;
    bool inReadSection = false;
    if (!currentMark(p, m, inReadSection) || !inReadSection) return;
    t.validated.keepRecord(m, n, t.record);
}

bool ValidatedRecordCount(const ValidatedPlace& p, std::int64_t& count)
{
    if (p.appendLocked) return sharedPlace(p) && p.table.validated.countUnderAppendLock(count);
    ValidatedMark m;
    bool inReadSection = false;
    return currentMark(p, m, inReadSection) && p.table.validated.count(m, count);
}

void NoteRecordCount(const ValidatedPlace& p, std::int64_t count)
{
    if (p.appendLocked) {
        if (sharedPlace(p)) p.table.validated.keepCountUnderAppendLock(count);
        return;
    }
    ValidatedMark m;
    bool inReadSection = false;
    if (currentMark(p, m, inReadSection)) p.table.validated.keepCount(m, count);
}

}  // namespace engine
