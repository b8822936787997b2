#include "engine/semaphore.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/check.h"
#include "engine/dvcommon.h"
#include "engine/dvutils.h"
#include "platform/core/clock.h"
#include "platform/core/events.h"
#include "platform/core/exceptions.h"
#include "platform/core/filecalls.h"

namespace engine {

namespace {

constexpr std::uint64_t kHeaderLockOffset = 0x40000000u;  // the table's base byte
constexpr int kLockTries = 10001;
constexpr unsigned kLockStepMs = 100;
constexpr unsigned kLoginSettleMs = 50;
constexpr std::uint16_t kCounterLimit = 65535;  // never stored: the counter goes from 65,534 to 0
constexpr std::uint8_t kMaxReaders = 127;

struct SemaphoreState {
    platform::File file;
    std::array<std::uint8_t, 4> image{};  // the record as last read or written
    std::uint8_t loginNumber = 0;
    std::uint16_t seenCounter = 0;
    // When the seen counter was last found on the file (the image's tick then): an equal
    // counter tells that nobody wrote since only within ValidatedReads::kCarryMs of it.
    std::uint64_t seenTick = 0;
    bool regionLocked = false;
    bool reader = false;
    std::int32_t readNesting = 0;
    std::int32_t lockNesting = 0;
    // An unlocked read in progress, begun when the record showed this counter.
    bool unlocked = false;
    std::uint16_t unlockedCounter = 0;
    // When the image was last read or written: an image that showed no reader and no
    // writer may stand for the opening read of an unlocked read for a short while.
    std::uint64_t imageTick = 0;
    // The next change check answers true whatever the counter shows: an unlocked read
    // did not stand, and what it read may not be the file's.
    bool renewPending = false;
    // The operation of the application in which the image was last read or written, and
    // the file calls made before the unlocked read under way began to read.
    std::uint64_t imageOperation = 0;
    long unlockedCalls = 0;

    std::uint8_t& logins() { return image[0]; }
    std::uint8_t& readers() { return image[1]; }
    std::uint16_t counter() const { return static_cast<std::uint16_t>(image[2] | (image[3] << 8)); }
    void setCounter(std::uint16_t c)
    {
        image[2] = static_cast<std::uint8_t>(c & 0xFF);
        image[3] = static_cast<std::uint8_t>(c >> 8);
    }
};

// Room for every numbered work area (1 .. 35); only 1 .. 34 ever log in.
constexpr std::size_t kSlots = 36;

struct SemaphoreTable {
    std::array<std::unique_ptr<SemaphoreState>, kSlots> states;
    std::array<std::int32_t, kSlots> readBrackets{};
    std::array<std::int32_t, kSlots> lockBrackets{};
    int timeoutSeconds = kSemaphoreDefaultTimeout;
};

// Write sections this process began or ended, by semaphore file (see OwnWriteSections).
std::map<std::string, std::uint64_t>& ownWriteSections()
{
    static std::map<std::string, std::uint64_t> counts;
    return counts;
}

SemaphoreTable& table()
{
    static SemaphoreTable t;
    return t;
}

std::size_t slotOf(int area) { return area > 0 && static_cast<std::size_t>(area) < kSlots ? area : 0; }

// The image's counter taken as what this area has seen of the file.
void see(SemaphoreState& s)
{
    s.seenCounter = s.counter();
    s.seenTick = s.imageTick;
}

// Whether the image shows no write section ended since this area last saw the counter:
// the same value, found again within the window in which it cannot have gone round
// (every section of any desktop moves it by one, and after 65,534 comes 0), and nothing
// read meanwhile left in doubt.
bool seenStands(const SemaphoreState& s)
{
    return !s.renewPending && s.seenCounter == s.counter() && s.imageTick >= s.seenTick &&
           s.imageTick - s.seenTick <= ValidatedReads::kCarryMs;
}

[[noreturn]] void raise(std::uint16_t code, const std::string& detail)
{
    // Raised like HandleError in raise mode: the code stays current, the detail goes.
    SetErrorCode(code);
    throw EDorvoError(ErrorText(code) + "\r\n" + detail);
}

void waitMessages()
{
    if (Semaphores().waitMessages) Semaphores().waitMessages();
    else platform::processWaitMessages();
}

// A 100 ms wait between lock tries: the application's messages run meanwhile (user
// input held back), and the wait ends early when the program is ending.
void stepWait(unsigned ms)
{
    const std::uint64_t start = platform::tickCountMs();
    for (;;) {
        if (ms > 9) waitMessages();
        if (platform::terminateRequested()) return;
        const std::uint64_t now = platform::tickCountMs();
        if (now < start || now - start >= ms) return;
        platform::sleepMs(static_cast<unsigned>(std::min<std::uint64_t>(10, ms - (now - start))));
    }
}

// The short pause of a writer waiting for another desktop's section to end: the
// application's messages run every so often meanwhile (user input held back), as in every
// engine wait, and a program that is ending stops waiting.
class SectionWait {
public:
    bool pause()
    {
        platform::sleepMs(1);
        const std::uint64_t now = platform::tickCountMs();
        if (now < lastPump_ || now - lastPump_ >= kPumpEveryMs) {
            waitMessages();
            lastPump_ = platform::tickCountMs();
        }
        return !platform::terminateRequested();
    }

private:
    static constexpr std::uint64_t kPumpEveryMs = 20;
    std::uint64_t lastPump_ = platform::tickCountMs();
};

bool lockHeader(const SemaphoreAreaView& area)
{
    if (auto hook = Semaphores().lockBaseByte) return hook();
    return area.table->file.lock(kHeaderLockOffset, 1) == 0;
}

void unlockHeader(const SemaphoreAreaView& area)
{
    if (auto hook = Semaphores().unlockBaseByte) return hook();
    area.table->file.unlock(kHeaderLockOffset, 1);
}

// One action on one work area.
class Action {
public:
    Action(const SemaphoreAreaView& area, int action)
        : area_(area), action_(action), name_(SemaphoreActionName(action)), file_(SemaphoreFileName(area.table->fileName))
    {
    }

    void run();

private:
    SemaphoreState& state() { return *table().states[slotOf(area_.number)]; }
    void releaseState() { table().states[slotOf(area_.number)].reset(); }

    void login();
    void logout();
    void incRead();
    void decRead();
    void lockSemaphore();
    void enterWriteSection();  // waits for the region and the readers to leave
    void unlockSemaphore();

    void takeHeaderLock();
    void lockRegion();
    void unlockRegion();
    void unlockRegionAndMark();
    // The region as the file layer sees it; releases quietly on the error paths.
    void dropRegion();
    platform::WinError readRecord();
    platform::WinError writeRecord();
    // The same, raising on failure after giving the region up.
    void readOrFail();
    void writeOrFail(bool newFileStep = false);
    // Counts this area in (or out of) the readers byte.
    void countReader(bool enter);
    // Another work area or desktop holds the shared lock on a mark byte.
    bool othersBehind(std::uint64_t mark);
    // With the region held and the record just read: readers counted with nobody behind
    // the reader mark are gone. One such count may be a writer that died inside its
    // section: the section is taken over and the index mended. Answers whether it was.
    bool clearDeadCounts(bool writer);
    void takeOverDeadSection();
    [[noreturn]] void timeout();
    // An I/O failure: the engine's code for it and the text with the file and action.
    [[noreturn]] void ioError(platform::WinError e, const std::string& what, bool newFileStep = false);

    SemaphoreAreaView area_;
    int action_;
    std::string name_;
    std::string file_;
};

void Action::run()
{
    switch (action_) {
    case kSemLogin: login(); break;
    case kSemLogout: logout(); break;
    case kSemIncRead: incRead(); break;
    case kSemDecRead: decRead(); break;
    case kSemLockSemaphore: lockSemaphore(); break;
    case kSemUnlockSemaphore: unlockSemaphore(); break;
    default: break;
    }
}

void Action::ioError(platform::WinError e, const std::string& what, bool newFileStep)
{
    raise(EngineCode(e), what + file_ + (newFileStep ? " Action=" + name_ + " [Database Semaphore]" : " " + name_));
}

void Action::timeout()
{
    raise(errcode::kSemaphoreFileError, std::to_string(table().timeoutSeconds) + " second timeout, cannot read: " + file_ +
                                            "\r\n" + "Possible cause: Other user's program has terminated abnormally." +
                                            "\r\n" + "Cure: Log all users of this application off the network," + "\r\n" +
                                            "then delete " + file_);
}

void Action::takeHeaderLock()
{
    for (int attempt = 1; attempt <= kLockTries; ++attempt) {
        if (lockHeader(area_)) return;
        if (attempt < kLockTries) stepWait(kLockStepMs);
    }
    raise(errcode::kSemaphoreFileError, "Cannot lock database for: " + file_ + " Action=" + name_ + " [Database Semaphore]");
}

void Action::lockRegion()
{
    SemaphoreState& s = state();
    if (s.regionLocked) return;  // this area's own write section already holds it
    platform::WinError e = 0;
    for (int attempt = 1; attempt <= kLockTries; ++attempt) {
        e = s.file.lock(kSemaphoreRegionOffset, kSemaphoreRegionLength);
        if (e == 0) {
            s.regionLocked = true;
            return;
        }
        if (attempt < kLockTries) stepWait(kLockStepMs);
    }
    raise(errcode::kSemaphoreFileError, "10 second timeout: Cannot lock index semaphore file: " + file_ + " " + name_ +
                                            "\r\nPossible cause: Network lock limit exceeded\r\n" +
                                            " Lock result code: " + std::to_string(EngineCode(e)));
}

void Action::unlockRegion()
{
    SemaphoreState& s = state();
    if (!s.regionLocked) return;
    const platform::WinError e = s.file.unlock(kSemaphoreRegionOffset, kSemaphoreRegionLength);
    s.regionLocked = false;
    if (e) raise(EngineCode(e), "Cannot unlock index semaphore file: " + file_ + " " + name_);
}

void Action::dropRegion()
{
    SemaphoreState& s = state();
    if (!s.regionLocked) return;
    s.file.unlock(kSemaphoreRegionOffset, kSemaphoreRegionLength);
    s.regionLocked = false;
}

// Record 0, read and written in one positioned call each.
platform::WinError Action::readRecord()
{
    SemaphoreState& s = state();
    s.imageTick = platform::tickCountMs();
    s.imageOperation = platform::currentOperation();
    return s.file.readAt(0, s.image.data(), s.image.size());
}

platform::WinError Action::writeRecord()
{
    SemaphoreState& s = state();
    s.imageTick = platform::tickCountMs();
    s.imageOperation = platform::currentOperation();
    return s.file.writeAt(0, s.image.data(), s.image.size());
}

void Action::readOrFail()
{
    if (platform::WinError e = readRecord()) {
        dropRegion();
        ioError(e, "Cannot read: ");
    }
}

void Action::writeOrFail(bool newFileStep)
{
    if (platform::WinError e = writeRecord()) {
        dropRegion();
        ioError(e, "Cannot write to: ", newFileStep);
    }
}

// --- LOGIN / LOGOUT ------------------------------------------------------------------

void Action::login()
{
    table().states[slotOf(area_.number)] = std::make_unique<SemaphoreState>();
    try {
        takeHeaderLock();
    } catch (...) {
        releaseState();  // a failed login leaves the area logged out
        throw;
    }
    try {
        SemaphoreState& s = state();
        // Every desktop logged in holds the file open. One that nobody holds was left by
        // desktops that stopped without logging out, whatever its date: after a power cut
        // it may count a reader or a writer that is gone, which would keep every writer
        // waiting. It starts anew.
        platform::File probe;
        platform::WinError result = probe.open(file_, platform::fmode::kExclusiveRead);
        // A lone count left in the readers byte may be a writer that died inside its
        // section, the index short behind it: the count stays for the first section
        // after the index is open, which mends it. More counts are only readers.
        std::uint8_t leftReaders = 0;
        if (result == 0) {
            std::array<std::uint8_t, 4> old{};
            if (probe.readAt(0, old.data(), old.size()) == 0 && old[1] == 1) leftReaders = 1;
        }
        if (result == 0 || result == platform::winerr::kFileNotFound) {
            probe.close();
            result = s.file.create(file_, platform::fmode::kExclusiveReadWrite);
        } else if (IsFileDatedToday(file_)) {
            result = platform::winerr::kAccessDenied;  // in use by desktops at work now
        }
        const std::uint16_t code = EngineCode(result);
        if (code == 0) {
            s.image = {0, leftReaders, 0, 0};
            writeOrFail(true);
            s.file.close();
            if (platform::WinError e = s.file.open(file_, platform::fmode::kSharedReadWrite))
                ioError(e, "Cannot open: ", true);
            lockRegion();
        } else if (code == 3 || code == 5 || code == 32 || code == 150 || code == 162 || code == 163) {
            s.file.close();
            if (platform::WinError e = s.file.open(file_, platform::fmode::kSharedReadWrite)) ioError(e, "Cannot open: ");
            lockRegion();
            stepWait(kLoginSettleMs);
            readOrFail();
        } else {
            raise(code, "Cannot open/create: " + file_ + " " + name_);
        }
        ++s.logins();
        s.loginNumber = s.logins();
        writeOrFail();
        s.file.lockShared(kSemaphoreLoginMark, 1);
        unlockRegion();
        see(s);
    } catch (...) {
        // A failed login leaves the area logged out, so that a later one starts afresh.
        dropRegion();
        releaseState();
        unlockHeader(area_);
        throw;
    }
    unlockHeader(area_);
}

void Action::logout()
{
    try {
        takeHeaderLock();
    } catch (...) {
        releaseState();
        throw;
    }
    try {
        SemaphoreState& s = state();
        const bool ownWriteSection = s.regionLocked;
        lockRegion();
        readOrFail();
        if (s.reader && s.readers() > 0) --s.readers();
        if (ownWriteSection) s.readers() = 0;  // a write section left open ends here
        // Logins of desktops that died stay counted; with nobody else behind the login
        // mark this area is the last one in.
        if (!othersBehind(kSemaphoreLoginMark)) s.logins() = std::min<std::uint8_t>(s.logins(), 1);
        if (s.logins() > 0) --s.logins();
        writeOrFail();
        // A dead writer's count keeps the file: the next login mends the index it left.
        const bool deadWriter = s.readers() == 1 && !othersBehind(kSemaphoreReaderMark);
        unlockRegion();
        const bool last = s.logins() == 0 && !deadWriter;
        s.file.close();
        if (last) EraseFile(file_);  // another desktop logging in meanwhile keeps it
    } catch (...) {
        // The index is closing whatever happens; the file keeps the count and is reset
        // on another day.
        dropRegion();
        releaseState();
        unlockHeader(area_);
        throw;
    }
    releaseState();
    unlockHeader(area_);
}

// --- Read sections ------------------------------------------------------------------

void Action::incRead()
{
    SemaphoreState& s = state();
    // Inside an unlocked read the bracket is counted only: its end validates the read.
    if (s.readNesting > 0 || s.unlocked || s.regionLocked || s.reader) {
        ++s.readNesting;
        return;
    }
    // Counted only once the section is entered: the wait for the region runs the
    // application's events, and a read one of them makes on this area must take a section
    // of its own, not pass as one nested in a section nobody holds yet.
    lockRegion();
    countReader(true);
    ++s.readNesting;
    ENGINE_CHECK(s.reader && s.readNesting == 1, "a read section is counted once its holder is among the readers");
}

void Action::countReader(bool enter)
{
    SemaphoreState& s = state();
    readOrFail();
    if (enter) clearDeadCounts(false);
    s.reader = enter;
    if (enter && s.readers() < kMaxReaders) ++s.readers();
    if (!enter && s.readers() > 0) --s.readers();
    writeOrFail();
    // The mark follows the count in the same turn of the region: taken before the region
    // goes, or given up with it in one call.
    if (enter) {
        s.file.lockShared(kSemaphoreReaderMark, 1);
        unlockRegion();
    } else {
        unlockRegionAndMark();
    }
}

// The region and the reader mark (and nothing else: the login mark lies past them) in
// one call.
static_assert(kSemaphoreRegionOffset + kSemaphoreReaderMark == kSemaphoreLoginMark,
              "the span from the region to the reader mark ends before the login mark");
void Action::unlockRegionAndMark()
{
    SemaphoreState& s = state();
    const platform::WinError e = s.file.unlockSpan(kSemaphoreRegionOffset, kSemaphoreReaderMark);
    s.regionLocked = false;
    if (e) raise(EngineCode(e), "Cannot unlock index semaphore file: " + file_ + " " + name_);
}

bool Action::othersBehind(std::uint64_t mark) { return state().file.isLockedByOther(mark, 1); }

bool Action::clearDeadCounts(bool writer)
{
    SemaphoreState& s = state();
    ENGINE_CHECK(s.regionLocked, "dead counts are cleared only with the semaphore region held");
    // A count of this area's own (a lock bracket inside its read bracket) is alive.
    if (s.reader || s.readers() == 0 || othersBehind(kSemaphoreReaderMark)) return false;
    if (s.readers() == 1) {
        takeOverDeadSection();
        return true;
    }
    // Only readers can have left more than one count (a writer enters when none is in).
    // A reader does not wait for them; the next writer clears them.
    if (writer) {
        s.readers() = 0;
        writeOrFail();
    }
    return false;
}

void Action::takeOverDeadSection()
{
    SemaphoreState& s = state();
    // The count of 1 is now this area's, held with the region like any write section's;
    // dying while mending leaves it for the next desktop to mend again.
    if (auto mend = Semaphores().mendIndex) {
        try {
            mend();
        } catch (...) {
            dropRegion();
            throw;
        }
    }
    ++ownWriteSections()[file_];
    std::uint16_t c = static_cast<std::uint16_t>(s.counter() + 1);
    if (c == kCounterLimit) c = 0;
    s.setCounter(c);
    s.readers() = 0;
    writeOrFail();
    // The seen counter stays behind: this area reads its tag headers again as well.
}

void Action::decRead()
{
    SemaphoreState& s = state();
    if (--s.readNesting < 0) {
        s.readNesting = 0;
        raise(errcode::kInternalError, "Unbalanced IncRead/DecRead for semaphore file: " + file_ + " " + name_);
    }
    if (s.readNesting > 0) return;
    if (s.unlocked || s.regionLocked || !s.reader) return;
    lockRegion();
    countReader(false);
}

// --- Write sections -----------------------------------------------------------------

// The count this area itself keeps in the readers byte. A write inside this area's own
// read section (a batch of moves that writes) waits only for the other readers; its
// count of 1 stands for the reader and the writer at once, and stays the reader's when
// the write ends. Dying inside leaves a lone count nobody is behind: mended as a dead
// writer's.
std::uint8_t ownCount(const SemaphoreState& s) { return s.reader ? 1 : 0; }

void Action::lockSemaphore()
{
    SemaphoreState& s = state();
    ENGINE_CHECK(!s.unlocked, "no write section begins inside an unlocked read, which may be read again");
    if (s.lockNesting > 0 || s.regionLocked) {
        ++s.lockNesting;
        return;
    }
    ++ownWriteSections()[file_];
    area_.table->validated.ownSectionStep();
    // As a read section, counted once entered: a write an event makes on this area during
    // the waits takes the region itself.
    enterWriteSection();
    ++s.lockNesting;
}

void Action::enterWriteSection()
{
    SemaphoreState& s = state();
    const std::uint64_t limit = static_cast<std::uint64_t>(table().timeoutSeconds);
    // Usually nobody else is inside: the region is free and the readers byte 0, and one
    // lock, one read and one write begin the section. Otherwise the waits below.
    if (s.file.lock(kSemaphoreRegionOffset, kSemaphoreRegionLength) == 0) {
        s.regionLocked = true;
        readOrFail();
        clearDeadCounts(true);
        if (s.readers() == ownCount(s)) {
            s.readers() = 1;
            writeOrFail();
            return;
        }
        dropRegion();
    }
    const std::uint64_t t0 = TickSeconds();
    SectionWait wait;
    for (;;) {
        // Another desktop's write section holds the region: its record cannot be read
        // until the section ends.
        const std::uint64_t t1 = TickSeconds();
        while (s.file.isLockedByOther(kSemaphoreRegionOffset, kSemaphoreRegionLength) || readRecord() != 0) {
            if (TickSeconds() - t1 > limit || !wait.pause()) timeout();
        }
        lockRegion();
        readOrFail();
        clearDeadCounts(true);
        if (s.readers() == ownCount(s)) break;
        dropRegion();
        // Readers need a moment to leave.
        if (TickSeconds() - t0 > limit || !wait.pause()) timeout();
    }
    s.readers() = 1;
    writeOrFail();
}

void Action::unlockSemaphore()
{
    SemaphoreState& s = state();
    if (--s.lockNesting < 0) {
        s.lockNesting = 0;
        dropRegion();
        raise(errcode::kInternalError, "Unbalanced Lock/Unlock for semaphore file: " + file_ + " " + name_);
    }
    if (s.lockNesting > 0 || !s.regionLocked) return;
    ++ownWriteSections()[file_];
    area_.table->validated.ownSectionStep();
    // The section's own change is one this area accounts for; a change of another desktop
    // or area that the section found on the record and that no change check took in (a
    // write that did not touch the index) is still to be seen.
    const bool accounted = seenStands(s);
    // The record is not read again: since the section began this area has held the
    // region, and everybody changes the record only while holding it, so the image is
    // what the file holds. A failure ends the write section too: a region left locked
    // would shut every reader out until the program ends.
    std::uint16_t c = static_cast<std::uint16_t>(s.counter() + 1);
    if (c == kCounterLimit) c = 0;
    s.setCounter(c);
    s.readers() = ownCount(s);  // this area's read section goes on
    writeOrFail();
    unlockRegion();
    if (accounted) see(s);
    else s.renewPending = true;
    s.imageOperation = platform::currentOperation();
}

SemaphoreState* currentState()
{
    const SemaphoreAreaView area = Semaphores().currentArea();
    return table().states[slotOf(area.number)].get();
}

// The bracket counters: only the outermost pair performs the action.
void bracket(std::array<std::int32_t, kSlots>& counters, bool enter, int open, int close, const char* routine)
{
    std::int32_t& n = counters[slotOf(Semaphores().currentArea().number)];
    ENGINE_CHECK(n >= 0, "a semaphore bracket's nesting count is never negative");
    if (enter) {
        if (n == 0) HandleSemafore(open);
        ++n;
        return;
    }
    if (--n < 0) {
        n = 0;  // one stray close must not unbalance every later bracket
        raise(errcode::kInternalError, std::string("Non-symmetrical Lock-Unlock [") + routine + "]");
    }
    ENGINE_CHECK(n >= 0, "a semaphore bracket's nesting count is never negative");
    if (n == 0) HandleSemafore(close);
}

}  // namespace

bool OthersInIndex()
{
    const SemaphoreAreaView view = Semaphores().currentArea();
    if (!view.table) return true;
    if (view.exclusive) return false;
    const SemaphoreState* s = table().states[slotOf(view.number)].get();
    if (!s || !s->file.isOpen()) return true;
    return s->file.isLockedByOther(kSemaphoreLoginMark, 1);
}

SemaphoreHooks& Semaphores()
{
    static SemaphoreHooks hooks;
    return hooks;
}

std::string SemaphoreActionName(int action)
{
    static const char* const names[] = {"LOGIN", "LOGOUT", "INCREAD", "DECREAD", "LOCKSEMAPHORE", "UNLOCKSEMAPHORE"};
    if (action < 0 || action > kSemUnlockSemaphore) return {};
    return names[action];
}

std::string SemaphoreFileName(const std::string& tablePath) { return ChangeExtension(tablePath, "@S@"); }

void HandleSemafore(int action)
{
    const SemaphoreAreaView area = Semaphores().currentArea();
    if (area.number > kSemaphoreLastArea)
        raise(errcode::kInternalError, "Work area [" + std::to_string(area.number) + "] out of range. [HandleSemafore]");
    if (!area.table || area.table->state == DbfState::Closed || area.exclusive) return;
    const bool loggedIn = table().states[slotOf(area.number)] != nullptr;
    if (loggedIn == (action == kSemLogin)) return;
    Action(area, action).run();
}

void SetReadSemaphoreProc(bool enter)
{
    bracket(table().readBrackets, enter, kSemIncRead, kSemDecRead, "SetReadSemaphoreProc");
}

void SetLockSemaphoreProc(bool enter)
{
    bracket(table().lockBrackets, enter, kSemLockSemaphore, kSemUnlockSemaphore, "SetLockSemaphoreProc");
}

bool IndexChangedElsewhere()
{
    SemaphoreState* s = currentState();
    if (!s) return false;
    const bool stands = seenStands(*s);
    s->renewPending = false;
    see(*s);
    return !stands;
}

namespace {

// How long an image that showed no reader and no writer stands for the opening read of
// an unlocked read. Bounded so that the counter cannot have gone round to the same
// value in between (65,535 write sections of other desktops).
constexpr std::uint64_t kQuietImageMs = 250;

// The record read outside the region, into the image; false when it cannot be read.
bool readUnlocked(SemaphoreState& s)
{
    s.imageTick = platform::tickCountMs();
    s.imageOperation = platform::currentOperation();
    return s.file.readAt(0, s.image.data(), s.image.size()) == 0;
}

bool imageQuiet(const SemaphoreState& s)
{
    const std::uint64_t now = platform::tickCountMs();
    return s.image[1] == 0 && now >= s.imageTick && now - s.imageTick <= kQuietImageMs;
}

// The current area's state when an unlocked read may begin: logged in, and neither
// inside a section nor inside an unlocked read already.
SemaphoreState* idleState()
{
    const SemaphoreAreaView area = Semaphores().currentArea();
    if (!area.table || area.table->state == DbfState::Closed || area.exclusive) return nullptr;
    SemaphoreState* s = table().states[slotOf(area.number)].get();
    if (!s || s->unlocked || s->regionLocked || s->reader || s->readNesting > 0 || s->lockNesting > 0) return nullptr;
    if (table().readBrackets[slotOf(area.number)] > 0 || table().lockBrackets[slotOf(area.number)] > 0) return nullptr;
    return s;
}

}  // namespace

bool BeginUnlockedRead()
{
    SemaphoreState* s = idleState();
    if (!s) return false;
    // The record as this area last saw it may open the read: at that moment nobody was
    // inside, and the closing read tells whether anybody has been since.
    if (!imageQuiet(*s) && (!readUnlocked(*s) || s->image[1] != 0)) return false;
    s->unlocked = true;
    s->unlockedCounter = s->counter();
    s->unlockedCalls = platform::fileCalls().total();
    // Records read meanwhile come from blocks of neighbours: the closing read that
    // validates everything else read validates them too.
    TDbfTable& t = *Semaphores().currentArea().table;
    SetRecordBlocks(t, true);
    t.validated.unlockedReadBegun();
    return true;
}

bool EndUnlockedRead(bool keep)
{
    SemaphoreState* s = currentState();
    if (!s || !s->unlocked) return false;
    ENGINE_CHECK(s->readNesting == 0 && s->lockNesting == 0,
                 "an unlocked read ends with every read bracket inside it closed and no write section");
    s->unlocked = false;
    TDbfTable* t = Semaphores().currentArea().table;
    if (t) SetRecordBlocks(*t, false);
    // A read that made no file call took everything from memory validated in this
    // operation (the image included): there is nothing for a closing read to confirm.
    const std::uint64_t operation = platform::currentOperation();
    const bool fromMemory = keep && operation != 0 && s->imageOperation == operation && s->image[1] == 0 &&
                            platform::fileCalls().total() == s->unlockedCalls;
    // Nobody inside and no write section finished since the opening read: every byte
    // read in between was the file's as it stood all along.
    bool stands = fromMemory || (keep && readUnlocked(*s) && s->image[1] == 0 && s->counter() == s->unlockedCounter);
    // Records a table kept from an earlier operation, taken before any counter of this one
    // was read, stand only if the closing read carries them over (validatedstate.h).
    if (t && !t->validated.unlockedReadEnded(stands, ValidatedMark{operation, s->counter(), OwnWriteSections()}))
        stands = false;
    if (!stands) s->renewPending = true;
    return stands;
}

bool LastQuietCounter(std::uint16_t& counter)
{
    const SemaphoreState* s = idleState();
    if (!s || s->image[1] != 0) return false;
    counter = s->counter();
    return true;
}

bool ReadQuietCounter(std::uint16_t& counter)
{
    SemaphoreState* s = idleState();
    if (!s || !readUnlocked(*s)) return false;
    return LastQuietCounter(counter);
}

bool CounterReadThisOperation(std::uint16_t& counter, bool& inReadSection)
{
    const SemaphoreAreaView area = Semaphores().currentArea();
    if (!area.table || area.table->state == DbfState::Closed || area.exclusive) return false;
    const SemaphoreState* s = table().states[slotOf(area.number)].get();
    if (!s || s->regionLocked || s->lockNesting > 0 || table().lockBrackets[slotOf(area.number)] > 0) return false;
    const std::uint64_t operation = platform::currentOperation();
    if (operation == 0 || s->imageOperation != operation) return false;
    // Inside a read section the record counts this area among its readers, and nobody
    // writes until the section ends; outside one it must have shown nobody inside.
    inReadSection = s->reader || s->readNesting > 0 || table().readBrackets[slotOf(area.number)] > 0;
    if (!inReadSection && s->image[1] != 0) return false;
    counter = s->counter();
    return true;
}

std::uint64_t OwnWriteSections()
{
    const SemaphoreAreaView area = Semaphores().currentArea();
    if (!area.table) return 0;
    const auto found = ownWriteSections().find(SemaphoreFileName(area.table->fileName));
    return found == ownWriteSections().end() ? 0 : found->second;
}

bool UnlockedReadOpen()
{
    const SemaphoreState* s = currentState();
    return s && s->unlocked;
}

bool SemaphoreLoggedIn() { return currentState() != nullptr; }

bool SemaphoreSection()
{
    const SemaphoreState* s = currentState();
    return s && (s->regionLocked || (s->reader && s->readNesting > 0) || s->unlocked);
}

bool SemaphoreWriteSection()
{
    const SemaphoreState* s = currentState();
    return s && s->regionLocked && s->lockNesting > 0;
}

bool SemaphoreFileInUse(const std::string& tablePath)
{
    const std::string name = SemaphoreFileName(tablePath);
    if (!platform::fileExists(name)) return false;
    if (IsFileDatedToday(name)) return true;
    EraseFiles(name);
    return platform::fileExists(name);
}

int SemaphoreTimeoutSeconds() { return table().timeoutSeconds; }
void SetSemaphoreTimeoutSeconds(int seconds) { table().timeoutSeconds = seconds; }

void ResetSemaphores()
{
    SemaphoreTable& t = table();
    for (auto& s : t.states) s.reset();
    t.readBrackets.fill(0);
    t.lockBrackets.fill(0);
    t.timeoutSeconds = kSemaphoreDefaultTimeout;
}

}  // namespace engine
