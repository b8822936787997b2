// Reads validated in the current operation (see validatedreads.h).
#include "engine/validatedreads.h"

#include <algorithm>
#include <map>

#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/semaphore.h"
#include "engine/workarea.h"
#include "platform/core/events.h"

namespace engine {

namespace {

// Enough for a sale's window of lines and the few articles of a scan; a walk past it
// reads from the file as ever.
constexpr std::size_t kMaxRecords = 64;

// The mark reads of this area are checked against now: false when nothing may come from
// memory at all (see the header).
struct Mark {
    std::uint64_t operation = 0;
    std::uint16_t counter = 0;
    std::uint64_t ownWrites = 0;
};

bool sharedArea(const TDbfWorkArea& area)
{
    const TDbfTable& t = area.table;
    return CurrentWorkArea() == &area && !area.exclusive && !t.isVirtual && t.file.isOpen() && t.recordLength > 0;
}

bool currentMark(TDbfWorkArea& area, Mark& mark, bool& inReadSection)
{
    if (!sharedArea(area) || area.lockState == LockState::Append) return false;
    if (!CounterReadThisOperation(mark.counter, inReadSection)) return false;
    mark.operation = platform::currentOperation();
    mark.ownWrites = OwnWriteSections();
    return true;
}

// The record count a size check took while this process holds a table's append lock:
// nobody else appends meanwhile, so it stands until this process writes the table or
// takes the lock again (the lock's holder knows of no other way the file grows).
std::map<const TDbfTable*, std::int64_t>& countsUnderAppendLock()
{
    static std::map<const TDbfTable*, std::int64_t> counts;
    return counts;
}

bool stands(const ValidatedReads& v, const TDbfTable& t, const Mark& m)
{
    return v.valid && v.fileName == t.fileName && v.operation == m.operation && v.counter == m.counter &&
           v.ownWrites == m.ownWrites;
}

// The kept reads made to stand for `m`: those of another mark are dropped.
ValidatedReads& renewed(TDbfTable& t, const Mark& m)
{
    ValidatedReads& v = t.validated;
    if (stands(v, t, m)) return v;
    v.fileName = t.fileName;
    v.valid = true;
    v.operation = m.operation;
    v.counter = m.counter;
    v.ownWrites = m.ownWrites;
    v.records.clear();
    v.countKept = false;
    return v;
}

void keep(ValidatedReads& v, std::int32_t n, const std::vector<std::uint8_t>& bytes)
{
    auto same = std::find_if(v.records.begin(), v.records.end(), [n](const auto& r) { return r.first == n; });
    if (same != v.records.end()) same->second = bytes;
    else if (v.records.size() < kMaxRecords) v.records.emplace_back(n, bytes);
}

bool lockedHere(const TDbfWorkArea& area, std::int32_t n)
{
    return area.lockState == LockState::Records &&
           std::find(area.lockedRecords.begin(), area.lockedRecords.end(), n) != area.lockedRecords.end();
}

}  // namespace

bool ReadValidatedRecord(TDbfWorkArea& area, std::int32_t n)
{
    TDbfTable& t = area.table;
    Mark m;
    bool inReadSection = false;
    if (n < 1 || n > t.recordCount || lockedHere(area, n) || !currentMark(area, m, inReadSection) ||
        !stands(t.validated, t, m))
        return false;
    for (const auto& [record, bytes] : t.validated.records) {
        if (record != n || bytes.size() != t.record.size()) continue;
        SetErrorCode(0);
        t.bof = t.eof = false;
        t.record = bytes;
        t.currentRecord = n;
        return true;
    }
    return false;
}

void NoteRecordRead(TDbfWorkArea& area, std::int32_t n)
{
    TDbfTable& t = area.table;
    if (lockedHere(area, n)) return;
    if (UnlockedReadOpen()) {
        if (sharedArea(area) && area.lockState != LockState::Append && t.validated.pending.size() < kMaxRecords)
            t.validated.pending.emplace_back(n, t.record);
        return;
    }
    // Read inside a read section: the file's as it stands until somebody writes it.
    Mark m;
    bool inReadSection = false;
    if (!currentMark(area, m, inReadSection) || !inReadSection) return;
    keep(renewed(t, m), n, t.record);
}

void UnlockedReadEnded(TDbfTable& table, bool stood, std::uint16_t counter)
{
    ValidatedReads& v = table.validated;
    if (!stood || v.pending.empty()) {
        v.pending.clear();
        return;
    }
    const std::uint64_t operation = platform::currentOperation();
    if (operation == 0) {
        v.pending.clear();
        return;
    }
    ValidatedReads& kept = renewed(table, Mark{operation, counter, OwnWriteSections()});
    for (const auto& [n, bytes] : kept.pending) keep(kept, n, bytes);
    kept.pending.clear();
}

bool ValidatedRecordCount(TDbfWorkArea& area, std::int64_t& count)
{
    TDbfTable& t = area.table;
    if (area.lockState == LockState::Append) {
        if (!sharedArea(area)) return false;
        const auto kept = countsUnderAppendLock().find(&t);
        if (kept == countsUnderAppendLock().end()) return false;
        count = kept->second;
        return true;
    }
    Mark m;
    bool inReadSection = false;
    if (!currentMark(area, m, inReadSection) || !stands(t.validated, t, m) || !t.validated.countKept) return false;
    count = t.validated.count;
    return true;
}

void NoteRecordCount(TDbfWorkArea& area, std::int64_t count)
{
    if (area.lockState == LockState::Append) {
        if (sharedArea(area)) countsUnderAppendLock()[&area.table] = count;
        return;
    }
    Mark m;
    bool inReadSection = false;
    if (!currentMark(area, m, inReadSection)) return;
    ValidatedReads& v = renewed(area.table, m);
    v.countKept = true;
    v.count = count;
}

void ForgetValidatedReads(TDbfTable& table)
{
    countsUnderAppendLock().erase(&table);
    table.validated.valid = false;
    table.validated.records.clear();
    table.validated.pending.clear();
    table.validated.countKept = false;
}

}  // namespace engine
