#pragma once
// The entry points through which the work-area layer reaches the layers above it
// (expression compiler, index, memo, navigation and record locks, virtual files). Each
// layer registers its entries when the engine starts; the work-area layer calls only
// through these slots. Every slot of the index and memo tables has a default that behaves
// as "no index" / "no memo file", so a table opens and moves in natural order before
// those layers are present.
#include <cstdint>
#include <string>

namespace engine {

struct CompiledExpr;  // defined by the expression compiler

struct ExpressionHooks {
    CompiledExpr* (*compile)(const std::string& text) = nullptr;  // AssignExpr; none on failure
    void (*release)(CompiledExpr*& expr) = nullptr;               // FreeExpr
    const void* (*evaluate)(CompiledExpr* expr) = nullptr;        // Evaluate: the result location
    std::string (*text)(const CompiledExpr* expr) = nullptr;      // ExpressionText
    const void* (*evaluateCurrentKey)() = nullptr;                // EvaluateCurrentKey
    char (*resultType)(const CompiledExpr* expr) = nullptr;       // 'C', 'N', 'D', 'L' or 'M'
    bool present = false;                                         // parser present
};

ExpressionHooks& Expressions();

// The index layer's entries. All of them act on the current work area. Record numbers
// answered by the moves are 1 .. record count, record count + 1 for "no entry", and 0
// when the index layer caught an error of its own.
struct IndexHooks {
    bool (*indexOpen)() = [] { return false; };  // a controlling tag exists for the area
    void (*sync)() = [] {};
    std::int32_t (*skipNext)() = [] { return std::int32_t{0}; };
    std::int32_t (*skipPrior)() = [] { return std::int32_t{0}; };
    std::int32_t (*goTop)() = [] { return std::int32_t{0}; };
    std::int32_t (*goBottom)() = [] { return std::int32_t{0}; };
    bool (*eof)() = [] { return true; };
    bool (*bof)() = [] { return true; };
    void (*setBof)() = [] {};
    void (*setEof)() = [] {};
    bool* (*foundFlag)() = []() -> bool* {
        static bool notFound = false;
        return &notFound;
    };
    void (*refreshKey)() = [] {};
    void (*captureKeys)() = [] {};
    // Before a rewrite, the edited values back in the buffer: every tag whose key (or FOR
    // result) the rewrite changes holds the record as captured, else error 254.
    void (*checkKeys)() = [] {};
    // Before an append's record is written, its values in the buffer: the index file
    // takes the room its keys will need (and a tag left unmatched by a refused write is
    // mended); an error left in the slot refuses the append, nothing written.
    void (*prepareAppend)() = [] {};
    void (*appendKeys)() = [] {};
    void (*replaceKeys)() = [] {};
    void (*reindex)() = [] {};
    void (*close)() = [] {};  // closes every index file of the area
    // Semaphore brackets around index walks (read) and index updates (lock):
    // called with true to open the bracket and with false to close it.
    void (*readBracket)(bool begin) = [](bool) {};
    void (*lockBracket)(bool begin) = [](bool) {};
    // An unlocked read of the area's index around one move: begin answers whether one
    // began (else the read bracket locks as ever); end answers whether what the move read
    // stands, else the area and its index stand again where they stood before it.
    bool (*beginUnlockedRead)() = [] { return false; };
    bool (*endUnlockedRead)(bool keep) = [](bool) { return true; };
};

IndexHooks& Indexes();

// The memo layer's entries, acting on the current work area.
struct MemoHooks {
    // Opens the area's memo file: the table's file name without extension is given (the
    // memo layer adds its own). Answers 0 or an error code without reporting it: Use
    // closes the area first and then reports the code.
    std::uint16_t (*open)(const std::string& baseName) = [](const std::string&) { return std::uint16_t{0}; };
    void (*close)() = [] {};
    // Packs the area's memo file: 0 or the error code, with the error's text in `detail`.
    std::uint16_t (*pack)(std::string& detail) = [](std::string&) { return std::uint16_t{0}; };
    // Replaces the area's memo file by an empty one of the same kind and block size:
    // 0 or the error code, with the error's text in `detail`.
    std::uint16_t (*recreate)(const std::string& routineTag, std::string& detail) = [](const std::string&, std::string&) {
        return std::uint16_t{0};
    };
    // The memo starting at `block` as text (ANSI); false when it cannot be read.
    bool (*readText)(std::int32_t block, std::string& text) = [](std::int32_t, std::string&) { return false; };
    // Copies memo `block` of work area `fromArea` into a new memo of the current area;
    // answers the new memo's first block (0 when nothing was written).
    std::int32_t (*copyMemo)(int fromArea, std::int32_t block) = [](int, std::int32_t) { return std::int32_t{0}; };
    // Stores a text as a new memo of the current area; answers its first block.
    std::int32_t (*addMemo)(const std::string& text) = [](const std::string&) { return std::int32_t{0}; };
};

MemoHooks& Memos();

// The commands built on the work areas that opening, writing and closing need: the move
// to the first record after an open (navigation), and the record locks a replace checks
// and a close releases (record locks). The defaults behave as "no navigation and no lock
// layer": an opened table is not positioned, no record counts as locked, nothing is
// released.
struct AreaCommandHooks {
    void (*goTop)() = [] {};
    bool (*isLocked)(std::int32_t record) = [](std::int32_t) { return false; };
    void (*unlock)() = [] {};
};

AreaCommandHooks& AreaCommands();

// Empties every hook table (engine start-up).
void ClearHookTables();

}  // namespace engine
