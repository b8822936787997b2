#include "engine/reclocks.h"

#include <algorithm>
#include <string>

#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/workarea.h"
#include "platform/core/clock.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"

namespace engine {

namespace {

bool g_reopened = false;  // the last ReopenTable made a table exclusive

std::uint16_t lockRange(bool unlock, TDbfTable& t, std::uint64_t offset, std::uint64_t length)
{
    return DbfLockRange(unlock, t.file, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length));
}

std::uint16_t lockRecord(bool unlock, TDbfTable& t, std::int32_t n)
{
    return lockRange(unlock, t, RecordLockOffset(t.headerLength, t.recordLength, n), t.recordLength);
}

bool refuseVirtual(const TDbfWorkArea& a, const std::string& tag)
{
    if (!a.table.isVirtual) return false;
    SetError(errcode::kLinkedListOperation, tag);
    return true;
}

bool inList(const TDbfWorkArea& a, std::int32_t n)
{
    return std::find(a.lockedRecords.begin(), a.lockedRecords.end(), n) != a.lockedRecords.end();
}

// The area's lock state and its list of held records tell the same story: records are
// listed exactly while the state says records are held, and the append lock excludes them.
[[maybe_unused]] bool lockListAgrees(const TDbfWorkArea& a)
{
    return (a.lockState == LockState::Records) == !a.lockedRecords.empty();
}

// The current record must be locked on a shared table before its delete flag changes.
TDbfWorkArea* flagCommandArea(const std::string& routine, const std::string& lockText)
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck(routine);
    if (!a) return nullptr;
    if (!a->exclusive && !inList(*a, a->table.currentRecord)) {
        SetError(errcode::kRecordNotLocked, a->table.fileName + " " + lockText);
        return nullptr;
    }
    return a;
}

void writeDeleteFlag(TDbfWorkArea& a, bool deleted)
{
    TDbfTable& t = a.table;
    if (t.isVirtual) {
        CallVirtualFileHook(t, deleted ? VirtualOp::Delete : VirtualOp::Recall, t.currentRecord);
        return;
    }
    if (a.values) a.values[0] = deleted ? 1 : 0;
    t.record[0] = deleted ? kDbfDeletedMark : kDbfLiveMark;
    PutDbfDeleteFlag(t, t.currentRecord);
}

}  // namespace

std::uint64_t AppendLockOffset() { return std::uint64_t{kLockBase} + 1; }

std::uint64_t RecordLockOffset(std::uint16_t headerLength, std::uint16_t recordLength, std::int32_t record)
{
    const std::int64_t offset = std::int64_t{kLockBase} + headerLength + (std::int64_t{record} - 1) * recordLength;
    return static_cast<std::uint64_t>(std::max<std::int64_t>(offset, 0));
}

std::uint16_t DbfLockRange(bool unlock, platform::File& file, std::uint32_t offset, std::uint32_t length)
{
    const platform::WinError e = unlock ? file.unlock(offset, length) : file.lock(offset, length);
    return e ? EngineCode(e) : 0;
}

void PumpWaitMessages()
{
    AreaScope waiting;
    platform::processWaitMessages();
}

void PumpWait(unsigned ms)
{
    const std::uint64_t start = platform::tickCountMs();
    for (;;) {
        if (ms > 9) PumpWaitMessages();
        const std::uint64_t now = platform::tickCountMs();
        if (now < start || now - start >= ms || platform::terminateRequested()) return;
        platform::sleepMs(1);
    }
}

bool LockBaseByte()
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a || a->table.isVirtual) return false;
    return lockRange(false, a->table, kLockBase, 1) == 0;
}

void UnlockBaseByte()
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a || a->table.isVirtual) return;
    const std::uint16_t code = lockRange(true, a->table, kLockBase, 1);
    if (code)
        SetError(code,
                 "Error attempting to UNLOCK file " + a->table.fileName + " in Workarea " + std::to_string(CurrentArea()));
}

bool ALock()
{
    TDbfWorkArea* a = AreaCheck("ALock");
    if (!a || refuseVirtual(*a, " [ALock]")) return false;
    ENGINE_CHECK(lockListAgrees(*a), "an area's held record locks match its lock list before ALock");
    if (a->lockState == LockState::Append) return true;
    if (a->lockState == LockState::Records) return false;
    if (!a->exclusive && lockRange(false, a->table, AppendLockOffset(), 1) != 0) return false;
    a->lockState = LockState::Append;
    // What was read before the lock was taken is not what the lock's holder reads.
    a->table.validated.appendLockTaken();
    return true;
}

bool RLock()
{
    TDbfWorkArea* a = AreaCheck("RLock");
    if (!a || refuseVirtual(*a, " [RLock]")) return false;
    ENGINE_CHECK(lockListAgrees(*a), "an area's held record locks match its lock list before RLock");
    const std::int32_t n = a->table.currentRecord;
    if (a->lockState == LockState::Records && inList(*a, n)) return true;
    if (a->lockState == LockState::Append) return false;
    if (!a->exclusive && lockRecord(false, a->table, n) != 0) return false;
    a->lockedRecords.insert(a->lockedRecords.begin(), n);
    a->lockState = LockState::Records;
    // Taken only when not listed: each held record is listed once.
    ENGINE_CHECK(std::count(a->lockedRecords.begin(), a->lockedRecords.end(), n) == 1,
                 "a record lock is listed once in its area's lock list");
    return true;
}

bool IsLocked(std::int32_t record)
{
    TDbfWorkArea* a = AreaCheck("IsLocked");
    if (!a || refuseVirtual(*a, "[IsLocked]")) return false;
    ENGINE_CHECK(lockListAgrees(*a), "an area's held record locks match its lock list");
    return inList(*a, record);
}

void Unlock()
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("Unlock");
    if (!a || a->table.isVirtual || a->lockState == LockState::None) return;
    std::uint16_t lastFailure = 0;
    if (a->lockState == LockState::Records) {
        while (!a->lockedRecords.empty()) {
            const std::int32_t n = a->lockedRecords.front();
            if (!a->exclusive) {
                if (std::uint16_t code = lockRecord(true, a->table, n)) lastFailure = code;
            }
            a->lockedRecords.erase(a->lockedRecords.begin());
        }
    } else if (!a->exclusive) {
        lastFailure = lockRange(true, a->table, AppendLockOffset(), 1);
    }
    a->lockState = LockState::None;
    a->table.validated.dropHeld();  // others may write the records from now on
    ENGINE_CHECK(lockListAgrees(*a), "an area's lock list is empty once Unlock has released its locks");
    if (lastFailure) SetErrorCode(lastFailure);  // left for the caller, not reported
}

std::uint16_t ReopenTable(bool exclusive)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return errcode::kNoDatabaseInUse;
    if (a->exclusive && !g_reopened) return errcode::kAccessDenied;  // opened with EXCLUSIVE: stays so
    TDbfTable& t = a->table;
    // Records another desktop appended while the table was shared belong to the table
    // from now on too: take them into the count before it stops being refreshed.
    RefreshRecCount(*a);
    // Locks belong to the handle: closing it releases them, so none is held any more.
    t.file.close();
    // While the file is held alone it changes outside any write section (a zap, a pack):
    // the change counter would not tell what was read before from what is there after.
    t.validated.forget();
    a->lockedRecords.clear();
    a->lockState = LockState::None;
    const int mode = exclusive ? platform::fmode::kExclusiveReadWrite : platform::fmode::kSharedReadWrite;
    const platform::WinError e = t.file.open(t.fileName, mode);
    if (e) return EngineCode(e);
    t.openMode = mode;
    g_reopened = exclusive;
    if (exclusive) {
        // No desktop can append any more: the count from the file is final for this use.
        a->exclusive = false;
        RefreshRecCount(*a);
    }
    a->exclusive = exclusive;
    return 0;
}

void DeleteRec()
{
    TDbfWorkArea* a = flagCommandArea("DeleteRec", "Record not locked [DeleteRec]");
    if (!a) return;
    const std::int32_t n = a->table.currentRecord;
    if (n >= 1 && n <= a->table.recordCount) writeDeleteFlag(*a, true);
}

void RecallRec()
{
    TDbfWorkArea* a = flagCommandArea("RecallRec", "Record not locked [RecallRec]");
    if (!a) return;
    RefreshRecCount(*a);
    const std::int32_t n = a->table.currentRecord;
    if (n >= 1 && n <= a->table.recordCount) writeDeleteFlag(*a, false);
    else SetError(errcode::kInvalidOperation, a->table.fileName + " at EOF [RecallRec]");
}

}  // namespace engine
