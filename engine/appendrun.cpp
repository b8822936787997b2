/*
 * Collects appended records as one run of raw bytes and writes them with a single positioned
 * write. Add raises the table's record count before anything is on disk, while countOnDisk_ keeps
 * what the file really holds; a failed write, or destruction with bytes pending, sets the count
 * back to it. Callers therefore need a successful Flush before the object goes away.
 */
#include "engine/appendrun.h"

#include <cstdint>
#include <string>

#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/dvutils.h"
#include "engine/workarea.h"

namespace engine {

AppendRun::AppendRun() : area_(CurrentArea())
{
    const TDbfWorkArea* a = CurrentWorkArea();
    buffered_ = a && a->exclusive && !IndexActive() && !a->table.memo && !a->table.isVirtual;
    if (buffered_) countOnDisk_ = a->table.recordCount;
}

AppendRun::~AppendRun() { dropPending(); }

void AppendRun::dropPending()
{
    if (pending_.empty()) return;
    pending_.clear();
    TDbfWorkArea* a = WorkAreaAt(area_);
    // With the area gone or its file closed there is no count left to put back.
    if (!a || !a->table.file.isOpen()) return;
    a->table.recordCount = countOnDisk_;
    a->table.currentRecord = countOnDisk_;
}

void AppendRun::Add()
{
    if (!buffered_) {
        Append();
        return;
    }
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("Append");
    if (!a) return;
    TDbfTable& t = a->table;
    if (t.recordCount < 0 || t.recordCount >= INT32_MAX - 1) {
        Append();  // refused there, with its own text
        return;
    }
    if (!EncodeRecord(*a)) return;
    const std::int32_t target = t.recordCount + 1;
    // Only the first pending record fixes the offset; the later ones follow it without gaps, so
    // one write places them all.
    if (pending_.empty()) pendingAt_ = DbfRecordOffset(t, target);
    // As the single write: the record in the file's code page goes out, the buffer comes
    // back in the program's.
    TranslateRecords(Translate::Write, t, t.record.data(), t.record.size());
    pending_.insert(pending_.end(), t.record.begin(), t.record.end());
    TranslateRecords(Translate::Read, t, t.record.data(), t.record.size());
    t.block.clear();
    t.sizeTakenInBlocks = false;
    t.validated.forget();
    t.recordCount = t.currentRecord = target;
    t.state = DbfState::Appended;
    t.endMarkedAt = -1;
    DecodeRecord(*a);
    t.bof = t.eof = false;
    // A failure here drops the whole block, not just the record added last.
    if (pending_.size() >= kBlockBytes) Flush();
}

bool AppendRun::Flush()
{
    if (pending_.empty()) return true;
    TDbfWorkArea* a = WorkAreaAt(area_);
    if (!a) {
        dropPending();
        SetError(errcode::kInvalidOperation, "No database in use [Append]");
        return false;
    }
    TDbfTable& t = a->table;
    const platform::WinError e = t.file.writeAt(pendingAt_, pending_.data(), pending_.size());
    if (e) {
        dropPending();
        SetError(EngineCode(e), "File:  " + t.fileName + " [Replace/Append/PutDbfRecord]");
        return false;
    }
    pending_.clear();
    countOnDisk_ = t.recordCount;
    return true;
}

}  // namespace engine
