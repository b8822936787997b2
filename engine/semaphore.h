#pragma once
// Index semaphore files. Beside each table shared between desktops lies a small ".@S@"
// file whose one 4-byte record tells everybody who uses the table's index:
//
//   offset 0  1 byte   logins: work areas, over all desktops, that have the index open
//   offset 1  1 byte   readers: work areas inside a read section (at most 127), plus 1
//                      while a writer holds the lock
//   offset 2  2 bytes  change counter (little-endian), increased by every finished write
//                      section; after 65,534 comes 0
//
// Readers bracket every walk of the index with the read bracket (INCREAD / DECREAD);
// writers bracket every record write with the lock bracket (LOCKSEMAPHORE /
// UNLOCKSEMAPHORE), which waits until no reader is inside and then holds a byte-range
// lock on bytes 1..4 that keeps new readers out until the write is done. LOGIN and LOGOUT
// are serialised between desktops by the table's header lock (its base byte).
//
// A bracket nested in one of the same area is counted only, and a bracket counts as open
// only once its section is entered: the waits for the region run the application's events
// (user input held back), and a read or write one of them makes on the same area takes a
// section of its own instead of passing as nested in a section nobody holds yet.
//
// Every error of this unit raises EDorvoError, whatever the engine's exception switches:
// an index must never be walked or changed outside its bracket.
//
// Counts backed by locks the system drops when a desktop dies. The record's bytes are
// the ones above; beside them each work area holds open-file-description locks on bytes
// past the record, so a count whose holder is gone can be told from a live one:
//
//   state of a work area   record                 locks it holds
//   logged in              counted in logins      shared lock on the login mark (17)
//   reading                counted in readers     shared lock on the reader mark (16)
//   writing                readers = 1            the region (1..4), exclusive
//   writing inside its     readers = 1 (its own   the region and the reader mark; the
//   own read section       count stands for both) count goes back to the reader's at the end
//
// Whoever holds the region sees the whole truth: readers and writers change the record
// only while holding it, and take or drop their mark in the same turn. A desktop dying
//   - logged in, outside any section: its login stays counted. The last logout finds
//     nobody else behind the login mark and erases the file all the same.
//   - inside a read section: its reader stays counted. A writer that finds readers
//     counted and nobody behind the reader mark sets the byte to 0 and goes on.
//   - inside a write section: the region goes with it and readers stays 1 while nobody
//     holds the reader mark. It may have died between a record and its keys, or half-way
//     through a node split, so the index may be short. The next read or write section of
//     any desktop (or the next login, when nobody else was in) takes the dead section
//     over: it keeps the region, has the index mended through the mendIndex hook (each
//     tag that differs from a build of it rebuilt) and ends the section as a writer does,
//     counting one change so that every other desktop reads its tag headers again. A lone
//     dead reader looks the same and gets the same check: it is rare, and finds nothing.
//   - while mending: readers is still 1 and the next desktop mends again.
//   - writing inside its own read section: the lone count with nobody behind the reader
//     mark is a dead writer's, and is mended as above.
// Nobody waits on a dead count: a writer makes progress as soon as the dead desktop's
// locks are gone (at once when the system ends the process).
//
// Unlocked reads. A move or seek need not take the read section: it reads the record
// without any lock, and when the readers byte is 0 (no writer holds the region, nobody
// is in a read section) it goes on, and reads the record again at its end. A writer
// sets readers to 1 for its whole section and counts one change when it ends (so does
// a desktop that takes a dead section over), so readers 0 both times with the same
// counter means no write section was open at either read nor ended in between: every
// index node and table record read meanwhile was the file's as it stood. Otherwise the
// result is thrown away and the operation runs again inside a read section (which
// waits for the writer, or mends a dead one's section).
//   state of a work area   record                 locks it holds
//   reading unlocked       counted nowhere        none
// Dying in it leaves nothing behind, and a writer never waits for it. A writer writes
// readers = 1 before its first byte of table or index and the counter after its last,
// so a byte of its write that the reader met is followed, at the closing read, by
// readers 1 or a counter moved on. A dead writer's section shows readers 1 until it is
// mended, and the mend counts a change. The operation may begin without the opening
// read when the record as this area last read or wrote it showed readers 0 (the closing
// read of its last operation, or its own section ending): that image is true of one
// moment, and the same argument runs from that moment to the closing read, so one read
// serves as the end of one operation and the start of the next. Only an image a quarter
// of a second old serves so, so that the counter (65,535 values) cannot have gone round
// to the same value meanwhile.
//
// Runs of reads. A run of moves held together (ReadRun of navigate.h: a grid's window, a
// totals walk, the walk to an end of a WHILE range) is one unlocked read: the read
// bracket of every move inside it is counted only, so the run pays the opening read (or
// none, by the chain above) and one closing read, none per move. While it is open the
// table's records are read in blocks of neighbours, one call each, and later reads inside
// it are copied from them (SetRecordBlocks of dvdbflow.h); the blocks are dropped when it
// ends and at any write of the table. The closing read validates them as it validates the
// index nodes: a block another desktop wrote into after it was read shows the moved
// counter (or readers 1) then. When the run does not stand its caller's work runs again
// from where the area stood, inside a read section, which waits for the writer and shows
// its whole write. A run is an unlocked read in the table above: dying in it leaves
// nothing behind, and no writer waits for it however long it runs.
#include <cstdint>
#include <string>

#include "engine/dvdbflow.h"

namespace engine {

enum SemaphoreAction : int {
    kSemLogin = 0,
    kSemLogout = 1,
    kSemIncRead = 2,
    kSemDecRead = 3,
    kSemLockSemaphore = 4,
    kSemUnlockSemaphore = 5,
};

// "LOGIN", "LOGOUT", "INCREAD", "DECREAD", "LOCKSEMAPHORE", "UNLOCKSEMAPHORE".
std::string SemaphoreActionName(int action);

constexpr int kSemaphoreLastArea = 34;  // the work areas that may keep an index
constexpr std::uint64_t kSemaphoreRegionOffset = 1;
constexpr std::uint64_t kSemaphoreRegionLength = 4;
constexpr int kSemaphoreDefaultTimeout = 100;  // seconds a writer waits for readers
// Bytes past the record, each locked shared by every work area it stands for.
constexpr std::uint64_t kSemaphoreReaderMark = 16;
constexpr std::uint64_t kSemaphoreLoginMark = 17;

// What the semaphore layer needs of the current work area. The work-area layer installs
// its own entries; without them no area holds a table and every action does nothing.
struct SemaphoreAreaView {
    int number = 0;              // the current work area's number
    TDbfTable* table = nullptr;  // its table, none when the area is empty
    bool exclusive = false;      // the table is open for this process alone
};

struct SemaphoreHooks {
    SemaphoreAreaView (*currentArea)() = [] { return SemaphoreAreaView{}; };
    // One attempt at the current table's header lock (its base byte), and its release.
    // While none is installed the base byte is locked on the table's file directly.
    bool (*lockBaseByte)() = nullptr;
    void (*unlockBaseByte)() = nullptr;
    // Makes the current area's index whole after a desktop died inside a write section
    // (called with the region held and nobody else inside); nothing when the area has no
    // index open; raises when it cannot.
    void (*mendIndex)() = nullptr;
    // One turn of the application's messages during a wait, leaving the waiting area
    // current; while none is installed the messages run bare.
    void (*waitMessages)() = nullptr;
};

SemaphoreHooks& Semaphores();

// Whether another work area, of this desktop or another, is logged into the current area's
// index semaphore: true when it cannot be told (the area is not logged in), false for an
// exclusive table. Read with the region held, nobody can log in meanwhile.
bool OthersInIndex();

// The semaphore file of a table: the table's name with the extension ".@S@".
std::string SemaphoreFileName(const std::string& tablePath);

// Performs one action on the current work area.
void HandleSemafore(int action);

// The brackets the index layer opens (true) and closes (false) around its walks and
// writes. They nest per work area: only the outermost pair reaches the semaphore file.
// A read bracket inside the area's own lock bracket costs nothing. A lock bracket must
// not be opened inside a read bracket of the same table: the writer would wait for itself.
void SetReadSemaphoreProc(bool enter);
void SetLockSemaphoreProc(bool enter);

// The change check of the index layer: true when another work area or desktop finished a
// write section since the current area last looked (the index must re-read its tag
// headers and drop the nodes it kept); the area then counts the change as seen. The area's
// own write sections are seen as they end, unless the section found a change nobody had
// checked for. An equal counter found more than ValidatedReads::kCarryMs after the area
// last saw it answers true as well: the counter may have gone round to the same value.
bool IndexChangedElsewhere();

// An unlocked read of the current work area: Begin answers whether one began (the area
// logged in, outside every section and bracket, and nobody inside the record); inside
// it the read bracket is counted but takes no section. End answers whether what was
// read meanwhile stands; when it does not (or `keep` is false: the caller met something
// it cannot trust), the next change check answers true, so the index's headers and
// nodes are read again, and the caller runs the operation again in a read section.
bool BeginUnlockedRead();
bool EndUnlockedRead(bool keep);
bool UnlockedReadOpen();

// What a result kept between operations is checked against (a small table's look-up,
// udvfds.h). The change counter of the current work area's record, as the area last read
// or wrote it (LastQuietCounter, no call) or read now (ReadQuietCounter, one call): false
// when the area is not logged in, is inside a section or an unlocked read, or the record
// showed somebody inside (a write section may be under way). Two equal counters, each
// read with nobody inside, mean that no write section of any desktop ended in between.
bool LastQuietCounter(std::uint16_t& counter);
bool ReadQuietCounter(std::uint16_t& counter);
// The change counter of the current work area's record as the area read or wrote it in
// the current operation of the application, with nobody inside then or inside a read
// section of this area (`inReadSection`, when nobody writes till it ends); false outside
// such an operation, when the area last read it in another one, and inside a write
// section (engine/validatedreads.h, which reads it).
bool CounterReadThisOperation(std::uint16_t& counter, bool& inReadSection);
// The write sections this process began or ended on the current area's table (through any
// of its areas): its own writes are seen by the next look-up even inside one operation,
// when no counter is read.
std::uint64_t OwnWriteSections();

// The current work area is logged in to its table's semaphore file.
bool SemaphoreLoggedIn();

// The current work area is logged in and inside its read or write section (no other work
// area or desktop can change the index until the section ends), or inside an unlocked
// read (whatever it reads while others change the index is thrown away at its end).
bool SemaphoreSection();

// The current work area is logged in and inside its write section (LOCKSEMAPHORE done,
// the region held): no other work area or desktop can change the index until it ends.
bool SemaphoreWriteSection();

// For opening a table: a semaphore file left from an earlier day is erased (the erase's
// outcome stays in the error slot); answers whether a semaphore file remains, i.e.
// another work area or desktop has the index open today.
bool SemaphoreFileInUse(const std::string& tablePath);

// How long a writer waits for readers to leave, in seconds (100). Tests shorten it.
int SemaphoreTimeoutSeconds();
void SetSemaphoreTimeoutSeconds(int seconds);

// Forgets every area's semaphore state and bracket counters, closing the files without
// touching them (engine start-up, tests).
void ResetSemaphores();

}  // namespace engine
