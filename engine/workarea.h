#pragma once
// Work areas: the engine's fixed table of 35 numbered slots, the current area that every
// command works on, opening a table into the current area (Use) and closing it, field
// access by number and name, the typed value buffer that mirrors the current record, and
// the two writing commands Append and Replace with their lock rules.
//
// Slots 1 to 33 serve the program's tables; 34 is reserved; 35 holds the source table of
// AppendFrom while it runs. Errors go to the engine's error slot (dvcommon.h).
//
// Opening is a structured call: the path is only a path, so no word inside it (ALIAS,
// EXCLUSIVE, VIRTUAL FILE...) can change what the open does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dvdbflow.h"
#include "engine/hooks.h"

namespace engine {

constexpr int kWorkAreaCount = 35;
constexpr int kProgramAreas = 33;  // Select(0) looks only at 1 .. 33
constexpr int kAppendFromArea = 35;

// State kept in a work area on behalf of other layers; each layer defines its own.
struct MemoFileState;
struct IndexFileState;

enum class LockState : std::uint8_t { None = 0, Append = 1, Records = 2 };

struct TDbfWorkArea {
    TDbfTable table;
    bool hideDeleted = false;  // records marked "*" are invisible to the moves
    // The typed value buffer (TDbfValues, dbf4.h) and its size: the caller's own, or
    // ownedValues when Use allocated it.
    std::uint8_t* values = nullptr;
    std::uint16_t valuesSize = 0;
    bool ownsValues = false;
    std::vector<std::uint8_t> ownedValues;
    // Value slots a move has not decoded yet, by field number - 1: a move reads the record's
    // bytes and the delete flag only, and a field's slot is decoded from those bytes the
    // first time it is asked for (FieldAddress), or before the buffer is read or written as
    // a whole. A caller's own buffer is decoded whole on every move: the caller reads its
    // memory directly.
    std::vector<std::uint8_t> undecoded;
    bool anyUndecoded = false;
    CompiledExpr* filter = nullptr;
    std::string alias;  // upper case, at most 64 characters
    CompiledExpr* whileCondition = nullptr;
    // A forward skip from inside the WHILE range ended at end of file: the range lies
    // behind, so a backward skip passes over records other desktops appended beyond it
    // since. Every other move clears it.
    bool rangeBehind = false;
    std::shared_ptr<MemoFileState> memo;  // set by the memo layer while the memo file is open
    LockState lockState = LockState::None;
    std::vector<std::int32_t> lockedRecords;  // newest first
    std::vector<std::uint8_t> oldValues;      // used by Replace
    bool exclusive = false;                   // the file is open for this process alone
    std::shared_ptr<IndexFileState> index;    // the index layer's state of this area
    // Virtual files: storage code (1 heap, 2 EMS, 3 extended, 5 biggest) and ordering
    // mode (0 FIFO, 1 LIFO, 2 insertion, 3 ascending, 4 descending).
    std::uint8_t virtualStorage = 1;
    std::uint8_t virtualOrdering = 0;
};

// --- Slots and selection --------------------------------------------------------------
void Select(int area);
int CurrentArea();
// Makes any slot current without the checks of Select (engine-internal: slot 35).
void SetCurrentAreaDirect(int area);
// The work area in a slot (1 .. 35), or none when the slot is empty or out of range.
TDbfWorkArea* WorkAreaAt(int area);
// The current work area, or none.
TDbfWorkArea* CurrentWorkArea();
// The area check: the current work area, or none after error 215
// "No database in use [<tag>]  WorkArea = <n>".
TDbfWorkArea* AreaCheck(const std::string& tag);

// --- Opening and closing --------------------------------------------------------------
struct UseRequest {
    std::string path;   // the table file; "DBF" is added when it has no extension
    std::string alias;  // empty: the file's base name
    bool exclusive = false;
    // The caller's typed buffer of exactly ValuesSize bytes, or none (Use allocates one).
    std::uint8_t* buffer = nullptr;
    std::uint16_t bufferSize = 0;
    RecordHook writeHook;  // called on the record bytes before they are written
    RecordHook readHook;   // called on the record bytes after they are read
};
void Use(const UseRequest& request);

struct VirtualUseRequest {
    std::string name;  // the list's name; the alias defaults to it, cut at its first "."
    std::string alias;
    std::uint8_t* buffer = nullptr;  // serves as both the record buffer and the typed buffer
    std::uint16_t bufferSize = 0;    // the record length
    std::uint8_t storage = 1;        // 1 heap, 2 EMS, 3 extended, 5 biggest
    std::uint8_t ordering = 0;       // 0 FIFO, 1 LIFO, 2 insertion, 3 ascending, 4 descending
};
void UseVirtual(const VirtualUseRequest& request);

void CloseArea();
void CloseAllAreas();  // areas 1 .. 33, then area 1 is selected
void ShutdownAreas();  // slots 34 and 35, then CloseAllAreas; an engine error stops it quietly

// Open-mode override for the next opens (-1: none). The table component sets it around a
// read-only open (16 or 64).
void SetOpenModeOverride(int mode);
int OpenModeOverride();
// The ANSI switch: the next Use treats the table's text as ANSI (no OEM conversion).
void SetAnsiTables(bool ansi);
bool AnsiTables();

// --- Names and fields -------------------------------------------------------------------
std::string AreaName();
std::string Alias();
int FieldCount();
std::string Field(int n);
char FieldType(int n);
int FieldLen(int n);
int FieldDec(int n);
int FieldNo(const std::string& name);
// The value slot of field n of the current record (n = 0: the whole value buffer), decoded
// on this call when the record's move left it waiting. Ask again after a move: a slot
// of the area's own buffer is filled when asked for, not by the move.
std::uint8_t* FieldAddress(int n);
bool Deleted();
std::int32_t RecCount();  // refreshed from the file size on shared tables
std::int32_t RecNo();
int RecSize();
void ClearRecord();

// --- Writing ----------------------------------------------------------------------------
void Append();
void Replace();

bool ProductionFlag();
void SetProductionFlag(bool on);
// The current area's index-file state, none when the area is empty.
std::shared_ptr<IndexFileState>* AreaIndexFile();
// The current area's memo-file state, none when the area is empty.
std::shared_ptr<MemoFileState>* AreaMemoFile();

// --- Helpers for the commands built on the work areas ----------------------------------
// An index is active for the current area.
bool IndexActive();
// Record count := whole records in the file, on a table that is neither exclusive nor virtual.
// An area past its last record stays past it (record count + 1) when the count grows.
void RefreshRecCount(TDbfWorkArea& area);
// Reads record n and decodes it into the typed buffer (its fields when they are asked for).
void ReadRecord(TDbfWorkArea& area, std::int32_t n);
void DecodeRecord(TDbfWorkArea& area);
// The slot of field n (1-based), or of every field, decoded from the record's bytes when a
// move left it waiting.
void DecodeField(TDbfWorkArea& area, int n);
void DecodeAllFields(TDbfWorkArea& area);
bool EncodeRecord(TDbfWorkArea& area);  // false when a value does not fit its field
void ClearRecordOf(TDbfWorkArea& area);
// A code left in the error slot without being handled is handled now, when the engine's
// exceptions are on.
void HandlePendingError();
// A name in double quotes, as the messages show it.
inline std::string Quoted(const std::string& name) { return "\"" + name + "\""; }
// Frees a compiled condition through the expression layer.
void ReleaseCondition(CompiledExpr*& condition);

// Restores the current area number however the scope ends.
class AreaScope {
public:
    AreaScope() : saved_(CurrentArea()) {}
    ~AreaScope() { SetCurrentAreaDirect(saved_); }
    AreaScope(const AreaScope&) = delete;
    AreaScope& operator=(const AreaScope&) = delete;

private:
    int saved_;
};

// Opens a semaphore bracket of the index layer and closes it on every way out.
class IndexBracket {
public:
    enum Kind { Read, Lock };
    IndexBracket(Kind kind, bool open);
    ~IndexBracket();
    IndexBracket(const IndexBracket&) = delete;
    IndexBracket& operator=(const IndexBracket&) = delete;
    void close();

private:
    Kind kind_;
    bool open_;
};

}  // namespace engine
