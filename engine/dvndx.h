#pragma once
// Multi-tag index files (.mdx): the file layout, building a file from tag definitions,
// the per-work-area state of an open index, choosing the controlling tag, seeking keys
// and moving through the records in key order.
//
// File layout: a 2048-byte header (tag table from offset 512), then 1024-byte objects
// (tag headers and nodes) appended at the end; block b starts at b x 512. A node holds
// n entries of L bytes (4-byte record or child block, then the key) and after them a
// 4-byte trailing child, zero in a leaf.
//
// The index layer reaches the work areas only through IndexAreaAccess (installed by the
// work-area layer) and evaluates keys through the expression compiler, which reads the
// area's record buffer (TDbfTable::record) through ExprAreaAccess. Errors go to the
// engine's error slot (dvcommon.h).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dvdbflow.h"
#include "engine/hooks.h"

namespace engine {

constexpr int kMdxHeaderSize = 2048;
constexpr int kMdxNodeSize = 1024;
constexpr int kMdxBlockSize = 512;
constexpr int kMdxTagHeaderUsed = 983;
constexpr int kMdxMaxTags = 47;
constexpr int kMdxMaxKey = 100;
constexpr int kMdxSortRun = 8189;  // sort records held in memory at once
constexpr int kIndexAreas = 34;

struct TagDefinition {
    std::string name;     // at most 10 characters; an empty name ends a list
    std::string key;      // key expression, at most 220 characters
    std::string forExpr;  // FOR condition, empty for none
    bool descending = false;
    bool unique = false;
};

// What the index layer needs of the work areas.
class IndexAreaAccess {
public:
    virtual ~IndexAreaAccess() = default;
    virtual int CurrentArea() const = 0;
    // The open table of an area, none when the area is empty. Its record buffer is what
    // the expression compiler reads for that area.
    virtual TDbfTable* Table(int area) = 0;
    // Moves the area to record n (1 ... count) or to end of file (count + 1, blank record,
    // EOF set) without the after-move routine.
    virtual void Go(int area, std::int32_t n);
    // Moves the area past its last record (blank record, EOF set), however many records
    // other desktops appended since its count was read.
    virtual void GoEndOfFile(int area)
    {
        const TDbfTable* t = Table(area);
        if (t) Go(area, t->recordCount + 1);
    }
    // The area hides its current record (deleted and hidden, outside the filter).
    virtual bool Hidden(int /*area*/) { return false; }
    // The area has an after-move routine; RunAfterMove runs it once.
    virtual bool HasAfterMove(int /*area*/) { return false; }
    virtual void RunAfterMove(int /*area*/) {}
    // Reopens the area's table exclusively or shared; 0 or the error code.
    virtual std::uint16_t Reopen(int /*area*/, bool /*exclusive*/) { return 32; }
    // Makes `area` the current one without anything else a selection does (closing every
    // area's indexes visits each so; the semaphore acts on the current area).
    virtual void MakeCurrent(int /*area*/) {}
    // Where an area stands, kept before an unlocked read and put back when the read does
    // not stand (the operation then runs again from there). RecordRestored lets the area
    // take the record buffer put back as its current record.
    struct Place {
        std::int32_t recordCount = 0;
        std::int32_t currentRecord = 0;
        bool bof = false;
        bool eof = false;
        std::vector<std::uint8_t> record;
    };
    void SavePlace(int area, Place& place);
    void RestorePlace(int area, const Place& place);
    virtual void RecordRestored(int /*area*/) {}
};
void SetIndexAreaAccess(IndexAreaAccess* access);
IndexAreaAccess* GetIndexAreaAccess();

// The semaphore brackets of the files shared between desktops, acting on the current
// work area (SetReadSemaphoreProc, SetLockSemaphoreProc and IndexChangedElsewhere of
// semaphore.h fit them); empty entries do nothing and no other desktop is seen.
struct IndexSemaphoreSlot {
    void (*readBracket)(bool enter) = nullptr;
    void (*lockBracket)(bool enter) = nullptr;
    // True when another work area or desktop changed the index since the current area
    // last looked; the change then counts as seen.
    bool (*changedElsewhere)() = nullptr;
    // Logs the current area into (true) or out of (false) its table's index semaphore;
    // a login that fails raises EDorvoError.
    void (*login)(bool in) = nullptr;
    // True while the current area holds its write section, so nobody else can change
    // the index (SemaphoreWriteSection).
    bool (*writeSection)() = nullptr;
    // True while the current area is inside its read or write section (SemaphoreSection).
    bool (*inSection)() = nullptr;
    // An unlocked read of the current area (BeginUnlockedRead, EndUnlockedRead).
    bool (*beginUnlockedRead)() = nullptr;
    bool (*endUnlockedRead)(bool keep) = nullptr;
};
IndexSemaphoreSlot& IndexSemaphore();

// --- Building -------------------------------------------------------------------------------
bool MakeIndex(const std::vector<TagDefinition>& tags, const std::string& fileName);
bool MakeIndexAndOpen(const std::vector<TagDefinition>& tags, const std::string& fileName);
// Builds one tag into the file MakeIndex is creating.
bool AddIndexTag(const TagDefinition& tag);
// Creates the 2048-byte header of a new file for the current area's table, or reads the
// header of an existing one; the file stays open for AddIndexTag until CloseMdxBuild.
bool CreateMdxHeader(const std::string& fileName);
void CloseMdxBuild();
void Reindex();
// Makes the current area's open index whole after a desktop died while writing it: each
// tag that differs from a build from the table is built again, into blocks no tag reaches
// (then at the end of the file) while others keep the index open, its tag header then
// pointing at the new root; with nobody else in, the whole file is written anew and
// renamed over it. Nothing without an open index; raises EDorvoError when it fails.
void MendAreaIndex();
bool IndexOnOne(const std::string& expression, const std::string& fileName);
// Progress: `tick` is called `count` times per tag build; a count of 0 removes it.
void SetIndexProgress(void (*tick)(), int count);
// Two lines per tag: "NAME,T|F,T|F,key" and the FOR text (empty when none).
void ReadTagList(std::vector<std::string>& lines, const std::string& fileName);
// The index file name MakeIndex and SetIndexTo use for `name` on `table`.
std::string IndexFileName(const TDbfTable& table, const std::string& name);

// --- Opening and closing --------------------------------------------------------------------
bool SetIndexTo(const std::string& fileName);
void CloseIndexes();  // the current area's
// Every area's (program end), each with its area current so that each logs out of its
// index semaphore; all are closed, and the first EDorvoError is raised afterwards.
void CloseAllAreaIndexes();
// Commits the index file of `area`, so the key writes made with the index flush off (a
// document written whole before it is committed) are on disk; nothing without an index.
void CommitAreaIndex(int area);

// --- Order, seek and navigation (current area) ---------------------------------------------
void Set_Order_To(int n);
bool SetOrderToTag(const std::string& name);
int CurrentOrder();
std::string CurrentTagName();
int TagCount();
bool Find(const std::string& text);
bool FindNear(const std::string& text);
bool ExactOn();   // previous setting
bool ExactOff();  // previous setting
bool& FoundFlag();
std::string TagDescription();

std::int32_t FindFirstRec();
std::int32_t FindLastRec();
std::int32_t FindNextRec();
std::int32_t FindPriorRec();
// With `freshRecord`, a record another desktop may have changed since this area read it
// (the index changed elsewhere) is read again before its key is sought.
void SyncIndex(bool allTags = false, bool freshRecord = false);
void SoftSyncIndex();
// An unlocked read of the current area's shared index (semaphore.h). Begin answers
// whether one began (false: the read bracket takes its section as ever) and keeps where
// the area and its tags stand; End answers whether what was read stands, else puts the
// area and its tags back where they stood, for the caller to run the operation again.
// The seek and move entries above make their own when called outside one.
bool BeginUnlockedIndexRead();
bool EndUnlockedIndexRead(bool keep);

// Fills the work areas' index hook table (hooks.h) with this layer's entries, the key
// upkeep on append and rewrite among them.
void RegisterIndexHooks();

}  // namespace engine
