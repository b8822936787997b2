/*
 * Fills the engine's hook tables and access interfaces with small adapters over the work areas.
 * The Register functions only store pointers; the adapters look up the work area when they are
 * called, so one registration serves whichever area is current later. A memo file belongs to the
 * MemoFileState held by its area: memoOpen attaches it, the other memo adapters borrow it and
 * memoClose drops it. Opening, packing and recreating hand back an error code, while reading,
 * copying and adding answer false or block 0 when there is no memo.
 */
#include "engine/enginelinks.h"

#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvparser.h"
#include "engine/dvutils.h"
#include "engine/hooks.h"
#include "engine/memo.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/semaphore.h"
#include "engine/workarea.h"

#include <utility>

namespace engine {

// The memo layer's state kept in a work area.
struct MemoFileState {
    std::unique_ptr<TMemoFile> file;
};

namespace {

// Borrowed pointer, null without an area or a memo. The area is handed out through areaOut even
// then, so callers test the memo before they use the area.
TMemoFile* currentMemo(TDbfWorkArea** areaOut = nullptr)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (areaOut) *areaOut = a;
    return a && a->memo ? a->memo->file.get() : nullptr;
}

// Runs a memo routine with errors kept in the slot, and answers the code it left with
// the error's text in `detail`; the work-area layer and the table commands report it in
// their own words, once they have put the work area in order.
template <class F> std::uint16_t keepingDetail(std::string& detail, F&& f)
{
    // The flag goes back to what it was at the end, so nested calls keep the outer setting. The
    // code is cleared first so that an old error is not taken for one of f.
    const bool prev = SetImmediateErrors(false);
    SetErrorCode(0);
    f();
    const std::uint16_t code = ErrorCode();
    detail = code ? TakeErrorDetail() : std::string();
    SetImmediateErrors(prev);
    return code;
}

template <class F> std::uint16_t quietly(F&& f)
{
    std::string detail;
    return keepingDetail(detail, std::forward<F>(f));
}

// The new state is attached only when the open left code 0 and a file, so a failed open leaves the
// area's memo pointer as it was. Code 0 with no memo attached to the area is reported as
// kNoDatabaseInUse.
std::uint16_t memoOpen(const std::string& baseName)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a) return errcode::kNoDatabaseInUse;
    auto state = std::make_shared<MemoFileState>();
    const std::uint16_t code = quietly(
        [&] { OpenMemofile(a->table, state->file, baseName, a->exclusive, OpenModeOverride()); });
    if (code == 0 && state->file) a->memo = std::move(state);
    return code ? code : (a->memo ? 0 : errcode::kNoDatabaseInUse);
}

void memoClose()
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (a && a->memo) {
        CloseMemofile(a->memo->file);
        a->memo.reset();
    }
}

// An area without a memo counts as success and leaves detail as the caller passed it.
std::uint16_t memoPack(std::string& detail)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a || !a->memo) return 0;
    return keepingDetail(detail, [&] { PackMemofile(a->table, a->memo->file); });
}

std::uint16_t memoRecreate(const std::string& routineTag, std::string& detail)
{
    TDbfWorkArea* a = CurrentWorkArea();
    if (!a || !a->memo) return 0;
    return keepingDetail(detail, [&] { RecreateMemofile(a->table, a->memo->file, routineTag); });
}

// Reads from the current area only, so a caller that wants another area must switch first, as
// MemoLines does. Text is converted only after a successful read.
bool memoReadText(std::int32_t block, std::string& text)
{
    TDbfWorkArea* a = nullptr;
    TMemoFile* memo = currentMemo(&a);
    if (!memo) return false;
    if (!ReadMemoText(a->table, *memo, block, text, "MemoRead()")) return false;
    if (a->table.oem) text = StrOemToAnsi(text);  // the work areas speak ANSI
    return true;
}

// The target is the current area and fromArea is the source; the answer is 0 when either has no
// open memo.
std::int32_t memoCopy(int fromArea, std::int32_t block)
{
    TDbfWorkArea* target = nullptr;
    TMemoFile* targetMemo = currentMemo(&target);
    TDbfWorkArea* source = WorkAreaAt(fromArea);
    if (!targetMemo || !source || !source->memo || !source->memo->file) return 0;
    return CopyMemo(source->table, *source->memo->file, block, target->table, *targetMemo);
}

std::int32_t memoAdd(const std::string& text)
{
    TDbfWorkArea* a = nullptr;
    TMemoFile* memo = currentMemo(&a);
    if (!memo) return 0;
    // The reverse of the conversion in memoReadText, so text added to an OEM table is read back as
    // ANSI.
    return AddMemo(a->table, *memo, a->table.oem ? StrAnsiToOem(text) : text);
}

// The work areas as the expression compiler reads them.
class WorkAreaAccess : public ExprAreaAccess {
public:
    int CurrentArea() const override { return engine::CurrentArea(); }
    std::string Alias(int area) const override
    {
        const TDbfWorkArea* a = WorkAreaAt(area);
        return a ? a->alias : std::string();
    }
    const TDbfTable* Table(int area) const override
    {
        const TDbfWorkArea* a = WorkAreaAt(area);
        return a ? &a->table : nullptr;
    }
    const std::uint8_t* RecordBuffer(int area) const override
    {
        TDbfWorkArea* a = WorkAreaAt(area);
        if (!a) return nullptr;
        return a->table.isVirtual ? a->values : a->table.record.data();
    }
    std::int32_t RecordNumber(int area) const override
    {
        const TDbfWorkArea* a = WorkAreaAt(area);
        return a ? a->table.currentRecord : 0;
    }
    // memoReadText works on the current area, so the area is switched for the read and then put
    // back. Text "a\r\nb\r\n" gives "a", "b" and an empty last line; an empty memo gives one empty
    // line, a failed read none.
    std::vector<std::string> MemoLines(int area, std::int32_t block) override
    {
        const int previous = engine::CurrentArea();
        SetCurrentAreaDirect(area);
        std::vector<std::string> lines;
        std::string text;
        if (memoReadText(block, text)) {
            std::size_t start = 0;
            for (;;) {
                std::size_t end = text.find("\r\n", start);
                lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
                if (end == std::string::npos) break;
                start = end + 2;
            }
        }
        SetCurrentAreaDirect(previous);
        return lines;
    }
};

// The index layer moves and reopens only the current area's table.
class WorkAreaIndexAccess : public IndexAreaAccess {
public:
    int CurrentArea() const override { return engine::CurrentArea(); }
    TDbfTable* Table(int area) override
    {
        TDbfWorkArea* a = WorkAreaAt(area);
        return a ? &a->table : nullptr;
    }
    // A request for an area that is not current is ignored without an error, so MakeCurrent has to
    // come first.
    void Go(int area, std::int32_t record) override
    {
        if (area == engine::CurrentArea()) Dbf4RawGo(record);
    }
    void GoEndOfFile(int area) override
    {
        if (area == engine::CurrentArea()) Dbf4RawGoEnd();
    }
    bool Hidden(int area) override
    {
        TDbfWorkArea* a = WorkAreaAt(area);
        return a && !RecordVisible(*a);
    }
    std::uint16_t Reopen(int area, bool exclusive) override
    {
        return area == engine::CurrentArea() ? ReopenTable(exclusive) : errcode::kNoDatabaseInUse;
    }
    void MakeCurrent(int area) override { SetCurrentAreaDirect(area); }
    void RecordRestored(int area) override
    {
        if (TDbfWorkArea* a = WorkAreaAt(area)) DecodeRecord(*a);
    }
};

SemaphoreAreaView semaphoreArea()
{
    SemaphoreAreaView v;
    v.number = engine::CurrentArea();
    if (TDbfWorkArea* a = CurrentWorkArea()) {
        // A virtual table is not offered, which leaves v.table at its default, though the area's
        // exclusive flag is still passed on.
        if (!a->table.isVirtual) v.table = &a->table;
        v.exclusive = a->exclusive;
    }
    return v;
}

// Logging in is for tables open for reading and writing by everybody: the open-mode
// override, when set, must allow both.
void semaphoreLogin(bool in)
{
    if (!in) {
        HandleSemafore(kSemLogout);
        return;
    }
    const int mode = OpenModeOverride();
    // -1 stands for no override. Both bits of 0x42 must be set: 0x42 logs in, while 0x40 stays
    // 0x40 under the mask and does not. Logging out, above, does not depend on the mode.
    if (mode == -1 || (mode & 0x42) == 0x42) HandleSemafore(kSemLogin);
}

}  // namespace

void RegisterSemaphoreLinks()
{
    SemaphoreHooks& h = Semaphores();
    h.currentArea = semaphoreArea;
    h.lockBaseByte = LockBaseByte;
    h.unlockBaseByte = UnlockBaseByte;
    h.mendIndex = MendAreaIndex;
    h.waitMessages = PumpWaitMessages;
    IndexSemaphoreSlot& s = IndexSemaphore();
    s.readBracket = SetReadSemaphoreProc;
    s.lockBracket = SetLockSemaphoreProc;
    s.changedElsewhere = IndexChangedElsewhere;
    s.login = semaphoreLogin;
    s.writeSection = SemaphoreWriteSection;
    s.inSection = SemaphoreSection;
    s.beginUnlockedRead = BeginUnlockedRead;
    s.endUnlockedRead = EndUnlockedRead;
}

TMemoFile* CurrentMemoFile() { return currentMemo(); }

void RegisterMemoHooks()
{
    MemoHooks& m = Memos();
    m.open = memoOpen;
    m.close = memoClose;
    m.pack = memoPack;
    m.recreate = memoRecreate;
    m.readText = memoReadText;
    m.copyMemo = memoCopy;
    m.addMemo = memoAdd;
}

void RegisterWorkAreaExprAccess()
{
    // Static because SetExprAreaAccess is given its address, which has to stay valid after this
    // function returns.
    static WorkAreaAccess access;
    SetExprAreaAccess(&access);
}

void RegisterWorkAreaIndexAccess()
{
    static WorkAreaIndexAccess access;
    SetIndexAreaAccess(&access);
}

void RegisterAreaCommandLinks()
{
    AreaCommandHooks& h = AreaCommands();
    h.goTop = GoTop;
    h.isLocked = IsLocked;
    h.unlock = Unlock;
}

}  // namespace engine
