#pragma once
// A memo as lines of text: the process-wide memo lines a memo is read into and edited in,
// and the text device that reads and writes a memo line by line through them. Lines break
// at a width; a hard line end is CR LF, a soft one 8Dh LF.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/dvdbflow.h"
#include "engine/memo.h"

namespace engine {

constexpr int kMemoLineWidth = 254;
constexpr int kMemoMaxLines = 1024;
enum class LineEnd : std::uint8_t { None = 0, Hard = 1, Soft = 2 };
struct MemoLine {
    std::string text;
    LineEnd end = LineEnd::None;
};
struct MemoLines {
    std::vector<MemoLine> lines;
    std::string pending;  // text without a line end yet
    void clear()
    {
        lines.clear();
        pending.clear();
    }
};
// The process-wide memo lines (one memo at a time).
MemoLines& CurrentMemoLines();
// Reads the memo at `block` into the memo lines; block 0 gives an empty memo.
bool GetMemo(TDbfTable& table, TMemoFile& memo, std::int32_t block);
// Writes the memo lines as a memo (rewriting the old one in place when a dBase IV group
// is large enough); answers the new block, 0 for an empty memo or an error.
std::int32_t EditMemo(TDbfTable& table, TMemoFile& memo, std::int32_t oldBlock);

// A memo read and written as a text file, line by line.
class MemoTextFile {
public:
    enum Mode { Closed, Input, Output };
    // Result codes of the device's operations.
    static constexpr int kReadFailed = 100, kWriteFailed = 101, kBadMode = 102, kNotForInput = 104;

    int Reset();    // open for reading: the memo at the block variable
    int Rewrite();  // open for writing: an empty memo, block variable 0
    int Append();   // open for writing after the memo's last line
    // Reads one line (pieces without a line end are joined with what follows); false at end.
    bool ReadLn(std::string& line);
    bool Eof() const;
    int Write(const std::string& text);
    int WriteLn(const std::string& text) { return Write(text + "\r\n"); }
    int Close();  // after writing: the memo is stored and the block variable updated

private:
    friend int AssignMemo(TDbfTable& table, TMemoFile* memo, MemoTextFile& device, std::int32_t* blockVariable);
    std::string nextPiece();
    TDbfTable* table_ = nullptr;
    TMemoFile* memo_ = nullptr;
    std::int32_t* block_ = nullptr;
    Mode mode_ = Closed;
    bool assigned_ = false;
    std::size_t next_ = 0;  // line being delivered; lines.size() = the pending text
    bool pendingDone_ = false;
    std::string line_;  // line being written
    bool softEnd_ = false;
};
// Prepares `device` as the memo of `*blockVariable` in the table's memo file; 0 or an
// error code.
int AssignMemo(TDbfTable& table, TMemoFile* memo, MemoTextFile& device, std::int32_t* blockVariable);

}  // namespace engine
