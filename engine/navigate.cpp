#include "engine/navigate.h"

#include <cstring>

#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "engine/forwardstep.h"
#include "engine/hooks.h"
#include "engine/reclocks.h"
#include "engine/workarea.h"

namespace engine {

namespace {

// The phantom record past the end: blank buffers, BOF and EOF set.
void goPhantom(TDbfWorkArea& a)
{
    ClearRecordOf(a);
    a.table.currentRecord = a.table.recordCount + 1;
    a.table.bof = a.table.eof = true;
}

void setBof(TDbfWorkArea& a, bool indexed)
{
    a.table.bof = true;
    if (indexed) Indexes().setBof();
}

void setEof(TDbfWorkArea& a, bool indexed)
{
    a.table.eof = true;
    if (indexed) Indexes().setEof();
}

bool onRecord(const TDbfTable& t) { return t.currentRecord >= 1 && t.currentRecord <= t.recordCount; }

// A move that could not reach its record leaves the records altogether: the phantom
// record with BOF and EOF both set, so no walk goes round on the record it could not
// leave. The move's error stays in the slot as it was reported.
void abandonMove(TDbfWorkArea& a, bool indexed)
{
    const std::uint16_t code = ErrorCode();
    const std::string detail = TakeErrorDetail();
    ErrorsKept quiet;
    goPhantom(a);
    if (indexed) {
        Indexes().sync();
        Indexes().setBof();
        Indexes().setEof();
    }
    SetErrorCode(0);
    if (code != 0) SetError(code, detail);  // recorded again, not handled a second time
}

// An index that gave no record, or an entry naming a record the table file does not hold
// (a table cut short, an index of another table): the move is abandoned and the index
// reported as damaged.
void indexFailed(TDbfWorkArea& a, const std::string& detail)
{
    const bool reported = ErrorCode() != 0;
    abandonMove(a, true);
    if (!reported) SetError(errcode::kCorruptedIndex, detail);
}

// The record an index move answered, checked: false (the move abandoned) when the index
// failed or names a record past the end of the table.
bool indexRecordHeld(TDbfWorkArea& a, std::int32_t record, const std::string& tag)
{
    const TDbfTable& t = a.table;
    if (record <= 0) {
        indexFailed(a, "No record from the index of " + Quoted(t.fileName) + " [" + tag + "]");
        return false;
    }
    // The index may lead to records another desktop appended since the count was read.
    if (record > t.recordCount) RefreshRecCount(a);
    if (record <= t.recordCount) return true;
    SetErrorCode(0);  // the entry is the fault, whatever the index left in the slot
    indexFailed(a, "Index entry names record " + std::to_string(record) + ", past the end of " + Quoted(t.fileName) + " (" +
                       std::to_string(t.recordCount) + " records) [" + tag + "]");
    return false;
}

// The record count read again from the file's size, only where it can change what the
// area answers: off the records. On a record, records another desktop appended change no
// end flag, and a table cut short under the record is reported by the next read that
// misses it; a move that goes past the last known record reads the count itself. Each
// size check is a round trip on a network folder, and a walk asks at every step.
void refreshOffTheRecords(TDbfWorkArea& a)
{
    if (!onRecord(a.table)) RefreshRecCount(a);  // an area past the end stays past it
}

// Runs a move as an unlocked read of the area's index when it may (semaphore.h): without
// any section, its result kept when nobody wrote the index or the table meanwhile. When
// that does not hold the area is put back where it stood and the move runs again in a
// read section. Inside the unlocked attempt errors are only kept: what went wrong may
// come of bytes another desktop was writing, so the run in the section reports it.
template <typename Move> void unlockedOrLocked(TDbfWorkArea& a, Move move)
{
    if (!Indexes().beginUnlockedRead()) return move();
    const bool rangeBehind = a.rangeBehind;
    bool keep = false;
    {
        ErrorsKept quiet;
        try {
            move();
            keep = ErrorCode() == 0;
        } catch (...) {
            keep = false;
        }
    }
    if (Indexes().endUnlockedRead(keep)) return;
    if (ErrorCode() != 0) TakeErrorDetail();
    SetErrorCode(0);
    a.rangeBehind = rangeBehind;
    move();
}

// The controlling tag's cursor put on the current record, inside the read bracket.
void syncIndex()
{
    IndexBracket bracket(IndexBracket::Read, true);
    Indexes().sync();
}

// End of file as dEOF and every move see it: past the last record, or the end-of-file
// flag of the order in use. An area past the last record has its controlling tag's cursor
// sent past the last entry too, so that a backward skip starts from the last entry.
bool atEndOfFile(TDbfWorkArea& a)
{
    refreshOffTheRecords(a);
    TDbfTable& t = a.table;
    const bool past = !onRecord(t);
    if (past) t.eof = true;
    if (!IndexActive()) return t.eof;
    if (past && !Indexes().eof() && ErrorCode() == 0) unlockedOrLocked(a, syncIndex);
    return past || Indexes().eof();
}

CompiledExpr* compileCondition(const std::string& text, const std::string& tag)
{
    const ExpressionHooks& h = Expressions();
    if (!h.present || !h.compile) {
        SetError(errcode::kInvalidParameter, "Expression parser not present [" + tag + "]");
        return nullptr;
    }
    return h.compile(text);  // a text that does not compile is reported by the compiler
}

void invalidRecordForGo(TDbfWorkArea& a, std::int32_t n)
{
    SetError(errcode::kRequestBeyondRange,
             "Invalid record number = " + std::to_string(n) + " " + "Database " + Quoted(a.table.fileName) + " [GO]");
}

// The area whose WHILE range must be walked; none when the table is empty or when there
// is no WHILE condition, in which case the plain move has been made.
TDbfWorkArea* areaForWhileWalk(void (*plainMove)())
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return nullptr;
    RefreshRecCount(*a);
    if (a->table.recordCount <= 0) return nullptr;
    if (!a->whileCondition) {
        plainMove();
        return nullptr;
    }
    SetErrorCode(0);
    return a;
}

}  // namespace

ReadBatch::ReadBatch() : area_(CurrentArea()), open_(IndexActive())
{
    if (open_) Indexes().readBracket(true);
}

ReadBatch::~ReadBatch()
{
    if (!open_) return;
    AreaScope keep;
    SetCurrentAreaDirect(area_);
    try {
        Indexes().readBracket(false);
    } catch (...) {
        // Already leaving on an error; the first one is the one reported.
    }
}

void ReadRun(const std::function<void()>& work)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return work();
    const int area = CurrentArea();
    unlockedOrLocked(*a, [&work, area] {
        // Run again after an unlocked attempt, the batch is the area's whichever area the
        // attempt left current.
        SetCurrentAreaDirect(area);
        ReadBatch batch;
        work();
    });
}

bool ConditionHolds(CompiledExpr* condition)
{
    if (!condition) return true;
    const ExpressionHooks& h = Expressions();
    if (!h.evaluate) return false;
    const void* result = nullptr;
    {
        AreaScope keep;  // functions of the expression may visit other areas
        result = h.evaluate(condition);
    }
    if (!result || (h.resultType && h.resultType(condition) != 'L')) return false;
    std::int32_t value = 0;
    std::memcpy(&value, result, sizeof value);
    return value != 0;
}

bool RecordVisible(TDbfWorkArea& area)
{
    const TDbfTable& t = area.table;
    if (area.hideDeleted && !t.record.empty()) {
        const std::uint8_t flag = t.record[0];
        if (t.isVirtual ? flag != 0 : flag == kDbfDeletedMark) return false;
    }
    return ConditionHolds(area.filter);
}

bool RecordInRange(TDbfWorkArea& area) { return ConditionHolds(area.whileCondition); }

bool OnShownRecord()
{
    TDbfWorkArea* a = CurrentWorkArea();
    return a && onRecord(a->table) && RecordVisible(*a) && RecordInRange(*a);
}

namespace {

void goTop(TDbfWorkArea* a)
{
    SetErrorCode(0);
    a->rangeBehind = false;
    TDbfTable& t = a->table;
    RefreshRecCount(*a);  // records another desktop appended are part of the table too
    if (t.recordCount <= 0) return;
    const bool indexed = IndexActive();
    IndexBracket bracket(IndexBracket::Read, indexed);
    std::int32_t n = 1;
    if (indexed) {
        n = Indexes().goTop();
        if (n == t.recordCount + 1 && Indexes().eof()) {  // no entry at all
            goPhantom(*a);
            return;
        }
        if (!indexRecordHeld(*a, n, "GoTop")) return;
    }
    ReadRecord(*a, n);
    if (ErrorCode() != 0) return abandonMove(*a, indexed);
    while (!RecordVisible(*a) && !t.eof) {
        std::int32_t next = t.currentRecord + 1;
        if (indexed) {
            next = Indexes().skipNext();
            if (Indexes().eof()) next = t.recordCount + 1;
            else if (!indexRecordHeld(*a, next, "GoTop")) return;
        }
        if (next > t.recordCount) {
            goPhantom(*a);
            if (indexed) Indexes().sync();
        } else {
            ReadRecord(*a, next);
            if (ErrorCode() != 0) return abandonMove(*a, indexed);
        }
    }
    if (indexed) Indexes().refreshKey();
}

void goBottom(TDbfWorkArea* a)
{
    SetErrorCode(0);
    a->rangeBehind = false;
    TDbfTable& t = a->table;
    RefreshRecCount(*a);
    if (t.recordCount <= 0) return;
    const bool indexed = IndexActive();
    IndexBracket bracket(IndexBracket::Read, indexed);
    std::int32_t n = t.recordCount;
    if (indexed) {
        n = Indexes().goBottom();
        if (n == t.recordCount + 1 && Indexes().eof()) {  // no entry at all
            goPhantom(*a);
            return;
        }
        if (!indexRecordHeld(*a, n, "GoBottom")) return;
    }
    ReadRecord(*a, n);
    if (ErrorCode() != 0) return abandonMove(*a, indexed);
    while (!RecordVisible(*a)) {
        std::int32_t prior = t.currentRecord - 1;
        bool atBof = t.bof;
        if (indexed) {
            prior = Indexes().skipPrior();
            atBof = Indexes().bof();
            if (!atBof && !indexRecordHeld(*a, prior, "GoBottom")) return;
        }
        if (prior < 1 || atBof) {
            goPhantom(*a);
            if (indexed) {
                Indexes().sync();
                Indexes().setBof();
                Indexes().setEof();
            }
            return;
        }
        ReadRecord(*a, prior);
        if (ErrorCode() != 0) return abandonMove(*a, indexed);
    }
    if (indexed) Indexes().refreshKey();
}

}  // namespace

void GoTop()
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("GoTop");
    if (!a) return;
    unlockedOrLocked(*a, [a] { goTop(a); });
}

void GoBottom()
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("GoBottom");
    if (!a) return;
    unlockedOrLocked(*a, [a] { goBottom(a); });
}

// The walks to the ends of a WHILE range are one unlocked read each, as a single move is:
// when it does not stand the walk starts again from where the area stood, in one read
// batch.
void GoTopWhile()
{
    TDbfWorkArea* a = areaForWhileWalk(GoTop);
    if (!a) return;
    unlockedOrLocked(*a, [a] {
        ReadBatch batch;
        while (!dBOF() && ErrorCode() == 0) Skip(-1);
        if (ErrorCode() != 0) return;
        // No record inside the range: the table reads as empty.
        if (!onRecord(a->table)) goPhantom(*a);
        else Skip(0);
    });
}

void GoBottomWhile()
{
    TDbfWorkArea* a = areaForWhileWalk(GoBottom);
    if (!a) return;
    unlockedOrLocked(*a, [a] {
        ReadBatch batch;
        while (!dEOF() && ErrorCode() == 0) Skip(1);
        if (ErrorCode() != 0) return;
        Skip(-1);
        if (ErrorCode() == 0 && !onRecord(a->table)) goPhantom(*a);
    });
}

namespace {

void skipBy(TDbfWorkArea* a, std::int32_t count)
{
    SetErrorCode(0);
    TDbfTable& t = a->table;
    // From the last record it knows a forward skip asks for the records another desktop
    // appended since, before any order looks for the next one.
    if (count > 0 && t.currentRecord == t.recordCount) RefreshRecCount(*a);
    if (atEndOfFile(*a) && count > 0) {
        SetError(errcode::kRequestBeyondRange, "Database " + Quoted(t.fileName) + " is past EOF." + " [SKIP]");
        return;
    }
    if (t.recordCount <= 0) {
        t.bof = t.eof = true;
        SetError(errcode::kRequestBeyondRange, "Database " + Quoted(t.fileName) + " is empty." + " [SKIP]");
        return;
    }
    if (count < 0 && dBOF()) return;
    const bool backward = count < 0;
    // Back from an end of file a forward skip reached inside the range: records other
    // desktops appended beyond the range since are passed over on the way back into it.
    bool entering = backward && a->rangeBehind && a->whileCondition;
    a->rangeBehind = false;
    const bool startedInRange = onRecord(t) && RecordInRange(*a);
    std::int32_t top = t.recordCount + 1;
    t.bof = t.eof = false;
    std::int32_t cur = t.currentRecord;
    const bool indexed = IndexActive();
    IndexBracket bracket(IndexBracket::Read, indexed);
    std::int32_t moved = 0;
    bool atEnd = false;
    bool inRange = true;
    do {
        std::int32_t r = 0;
        if (backward) {
            if (RecordVisible(*a) && RecordInRange(*a)) top = t.currentRecord;
            if (indexed) {
                r = Indexes().skipPrior();
                // The index tells the first entry by its BOF flag: a record of a unique
                // tag's repeated key does not stand on the entry it steps from.
                atEnd = r == cur || Indexes().bof();
                if (!atEnd && !indexRecordHeld(*a, r, "SKIP")) return;
            } else {
                r = t.currentRecord - 1;
                if (r <= 0) {
                    atEnd = true;
                    r = 1;
                }
            }
        } else {
            if (indexed) {
                r = Indexes().skipNext();
                atEnd = r == cur || Indexes().eof();
                if (!atEnd && !indexRecordHeld(*a, r, "SKIP")) return;
            } else {
                r = t.currentRecord + 1;
                if (r > t.recordCount) RefreshRecCount(*a);  // another desktop may have appended
            }
            if (r > t.recordCount) {
                atEnd = true;
                r = t.recordCount;
            }
        }
        ReadRecord(*a, r);
        if (ErrorCode() != 0) return abandonMove(*a, indexed);
        inRange = RecordInRange(*a);
        cur = r;
        if (entering && !inRange) continue;
        entering = false;
        if (RecordVisible(*a)) moved += backward ? -1 : 1;
    } while (moved != count && !atEnd && (inRange || entering));
    const bool leftRange = !backward && (atEnd || !inRange) && startedInRange && a->whileCondition;

    if (atEnd && !backward) {
        t.currentRecord = t.recordCount + 1;
        t.eof = true;
        ClearRecordOf(*a);
        if (indexed) Indexes().sync();
    } else if (atEnd && a->whileCondition && top <= t.recordCount) {
        // The first entry of the index, reached inside a WHILE range: the range begins
        // at the record stood on. The index's first entry may already be another
        // desktop's newer record, outside the range.
        ReadRecord(*a, top);
        if (ErrorCode() != 0) return;
        t.bof = true;
        if (indexed) {
            Indexes().sync();
            Indexes().setBof();
        }
    } else if (atEnd) {
        bracket.close();  // GoTop opens its own
        GoTop();
        setBof(*a, indexed);
        if (!onRecord(t)) ClearRecordOf(*a);
    } else if (!inRange && !backward) {
        setEof(*a, indexed);  // on the first record beyond the range
    } else if (!inRange) {
        if (top > t.recordCount) {
            t.currentRecord = t.recordCount + 1;
            ClearRecordOf(*a);
            t.bof = true;
            if (indexed) {
                Indexes().sync();
                Indexes().setBof();
            }
        } else {
            ReadRecord(*a, top);
            if (ErrorCode() != 0) return abandonMove(*a, indexed);
            t.bof = true;
            if (indexed) {
                Indexes().sync();
                Indexes().setBof();
            }
        }
    }
    if (indexed) {
        bracket.close();
        Indexes().refreshKey();
    }
    a->rangeBehind = leftRange;  // after the moves above, which clear it
}

void goTo(TDbfWorkArea* a, std::int32_t record)
{
    SetErrorCode(0);
    a->rangeBehind = false;
    TDbfTable& t = a->table;
    if (record > t.recordCount) RefreshRecCount(*a);
    if (t.recordCount <= 0) {
        t.bof = t.eof = true;
        ClearRecordOf(*a);
        invalidRecordForGo(*a, record);
        return;
    }
    t.bof = t.eof = false;
    if (record >= 1 && record <= t.recordCount) {
        const bool indexed = IndexActive();
        IndexBracket bracket(IndexBracket::Read, indexed);
        ReadRecord(*a, record);
        if (indexed && ErrorCode() == 0) {
            Indexes().sync();
            Indexes().refreshKey();
        }
        bracket.close();
        HandlePendingError();
        return;
    }
    t.currentRecord = t.recordCount + 1;  // the buffers keep what they held
    t.eof = true;
    invalidRecordForGo(*a, record);
}

}  // namespace

void Skip(std::int32_t count)
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("SKIP()");
    if (!a) return;
    TDbfTable& t = a->table;
    if (count == 0) {
        // Re-reads the record another desktop may have changed; off the records the
        // buffers are blank.
        if (t.recordCount <= 0 || t.eof || !onRecord(t)) ClearRecordOf(*a);
        else ReadRecord(*a, t.currentRecord);
        return;
    }
    // Inside a run of reads most steps stay inside the leaf the cursor holds; hidden records
    // are stepped over there too, and where the leaf ends the general skip goes on from the
    // record the area stands on, as it would from a hidden record it had stepped onto.
    if (count == 1 && IndexActive()) {
        for (;;) {
            const ForwardStep step = StepForwardInLeaf(*a);
            if (step == ForwardStep::NotTaken) break;
            if (step == ForwardStep::ReadFailed) return abandonMove(*a, true);
            if (RecordVisible(*a)) {
                Indexes().refreshKey();  // the record's own key, as the general skip leaves it
                return;
            }
        }
    }
    unlockedOrLocked(*a, [a, count] { skipBy(a, count); });
}

void Go(std::int32_t record)
{
    SetErrorCode(0);
    TDbfWorkArea* a = AreaCheck("GO()");
    if (!a) return;
    unlockedOrLocked(*a, [a, record] { goTo(a, record); });
}

bool GoIfValid(std::int32_t record)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return false;
    RefreshRecCount(*a);
    if (record < 1 || record > a->table.recordCount) return false;
    Go(record);
    return true;
}

void Dbf4RawGoEnd()
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return;
    a->rangeBehind = false;
    RefreshRecCount(*a);
    a->table.currentRecord = a->table.recordCount + 1;
    a->table.eof = true;
    ClearRecordOf(*a);
}

void Dbf4RawGo(std::int32_t record)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return;
    a->rangeBehind = false;
    TDbfTable& t = a->table;
    // An index may name records another desktop appended since the count was read.
    if (record > t.recordCount) RefreshRecCount(*a);
    if (record > t.recordCount) {
        t.currentRecord = t.recordCount + 1;
        t.eof = true;
        ClearRecordOf(*a);
    } else if (record <= 0) {
        SetError(errcode::kRequestBeyondRange, "Invalid record number = " + std::to_string(record) + " [Dbf4RawGo]");
    } else {
        ReadRecord(*a, record);
    }
}

bool dEOF()
{
    TDbfWorkArea* a = AreaCheck("dEOF");
    return !a || atEndOfFile(*a);
}

bool dBOF()
{
    TDbfWorkArea* a = AreaCheck("dBOF");
    if (!a) return true;
    refreshOffTheRecords(*a);
    if (a->table.recordCount <= 0) return a->table.bof = true;  // no record: at both ends
    return IndexActive() ? Indexes().bof() : a->table.bof;
}

void Set_Filter_To(const std::string& condition)
{
    TDbfWorkArea* a = AreaCheck("Set_Filter_To");
    if (!a) return;
    ReleaseCondition(a->filter);
    const std::string text = TrimTrailing(condition);
    if (!text.empty()) a->filter = compileCondition(text, "Set_Filter_To");
}

void Set_While_To(const std::string& condition)
{
    TDbfWorkArea* a = AreaCheck("Set_While_To");
    if (!a) return;
    a->rangeBehind = false;
    TDbfTable& t = a->table;
    ReleaseCondition(a->whileCondition);
    const bool wasEof = t.eof;
    t.eof = t.currentRecord == 0 || t.currentRecord > t.recordCount;
    if (wasEof && !t.eof) Dbf4RawGo(t.currentRecord);  // the record beyond the old range shows again
    t.bof = false;
    if (IndexActive() && !t.eof) unlockedOrLocked(*a, syncIndex);
    const std::string text = TrimTrailing(condition);
    if (!text.empty()) a->whileCondition = compileCondition(text, "Set_While_To");
}

bool IsWhileOn()
{
    const TDbfWorkArea* a = AreaCheck("IsWhileOn");
    return a && a->whileCondition != nullptr;
}

bool FilterHolds()
{
    const TDbfWorkArea* a = CurrentWorkArea();
    return !a || ConditionHolds(a->filter);
}

int SetIgnoreDel(int hideDeleted)
{
    TDbfWorkArea* a = AreaCheck("SetIgnoreDel");
    if (!a) return 0;
    const int previous = a->hideDeleted ? 1 : 0;
    a->hideDeleted = hideDeleted != 0;
    Skip(0);
    return previous;
}

bool MarkEmptyFromTop()
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return false;
    TDbfTable& t = a->table;
    // A WHILE range ends its backward skips on a flag of its own: left to the skip.
    if (a->whileCondition || !(t.bof && t.eof && t.currentRecord == t.recordCount + 1)) return false;
    const bool indexed = IndexActive();
    setBof(*a, indexed);
    if (indexed) Indexes().refreshKey();
    return true;
}

bool MoveOffHidden()
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return false;
    if (RecordVisible(*a) && RecordInRange(*a)) return false;
    Unlock();
    const std::int32_t remembered = a->table.currentRecord;
    if (!a->table.eof) Skip(1);  // already past the end: no "past EOF" error, look back
    if (dEOF()) {
        GoIfValid(remembered);
        Skip(-1);
    }
    return true;
}

}  // namespace engine
