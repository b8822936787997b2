/*
 * Turns a memo's text into width-limited lines and back, and lets a caller read or write those
 * lines like a text file. Reading splits the text into the shared line buffer, which the device
 * then hands out piece by piece; writing fills the same buffer, and closing joins it into one text
 * and stores that. The buffer is shared by the whole process, so opening a second memo replaces
 * the lines of the first. A device has to be assigned before it is opened, and written text
 * reaches the memo file only on close.
 */
#include "engine/memotext.h"

#include "engine/dvcommon.h"
#include "engine/dvutils.h"

namespace engine {

MemoLines& CurrentMemoLines()
{
    static MemoLines lines;
    return lines;
}

namespace {

constexpr std::uint8_t kSoftReturn = 0x8D;

// Adds a character to the line being collected, breaking it at the width.
void collectChar(MemoLines& m, std::string& line, char c)
{
    line.push_back(c);
    if (static_cast<int>(line.size()) < kMemoLineWidth) return;
    std::string rest;
    // Breaks after the last blank so a word stays whole: with 254 characters and the last blank at
    // index 249, 250 are stored and 4 start the next line. Without a blank the word is cut at the
    // width.
    if (c != ' ') {
        const std::size_t blank = line.find_last_of(' ');
        if (blank != std::string::npos) {
            rest = line.substr(blank + 1);
            line.erase(blank + 1);
        }
    }
    if (static_cast<int>(m.lines.size()) < kMemoMaxLines) m.lines.push_back({line, LineEnd::None});
    line = rest;
}

void endLine(MemoLines& m, std::string& line, LineEnd end)
{
    if (static_cast<int>(m.lines.size()) < kMemoMaxLines) m.lines.push_back({line, end});
    line.clear();
}

}  // namespace

bool GetMemo(TDbfTable& table, TMemoFile& memo, std::int32_t block)
{
    MemoLines& m = CurrentMemoLines();
    // Cleared before the read, so a failed read leaves no lines of an earlier memo.
    m.clear();
    if (block == 0) return true;
    std::string text;
    if (!ReadMemoText(table, memo, block, text, "GetMemo")) return false;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto u = static_cast<std::uint8_t>(c);
        if (c == '\r' || u == kSoftReturn) {
            endLine(m, line, c == '\r' ? LineEnd::Hard : LineEnd::Soft);
            // The LF belongs to the line end just taken; an LF standing elsewhere is kept as text.
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            collectChar(m, line, c);
        }
    }
    // "ab", CR LF, "cd" gives one hard line "ab" and the pending text "cd".
    m.pending = line;
    return true;
}

std::int32_t EditMemo(TDbfTable& table, TMemoFile& memo, std::int32_t oldBlock)
{
    MemoLines& m = CurrentMemoLines();
    std::string text;
    // Lines broken only by width get no mark, so the stored text regains its original run.
    for (const MemoLine& l : m.lines) {
        text += l.text;
        if (l.end == LineEnd::Hard) text += "\r\n";
        if (l.end == LineEnd::Soft) text += "\x8D\n";
    }
    text += m.pending;
    m.clear();
    if (text.empty()) return 0;
    // Whole kilobytes are compared: 10240 bytes of text need at least 11 KB free.
    if (static_cast<std::int64_t>(text.size() / 1024) >= DiskFreeKB(memo.name)) {
        SetError(errcode::kDiskFull, memo.name);
        return 0;
    }
    return RewriteMemo(table, memo, oldBlock, text, "EditMemo/CloseMemo");
}

// --- Text device -------------------------------------------------------------------------------

int AssignMemo(TDbfTable& table, TMemoFile* memo, MemoTextFile& device, std::int32_t* blockVariable)
{
    if (MemoFieldCheck(&table, memo, "AssignMemo")) return ErrorCode();
    device = MemoTextFile{};
    device.table_ = &table;
    device.memo_ = memo;
    // The pointer is kept, not the number: opening reads the block through it and closing updates
    // it, so the variable must outlive the device's use.
    device.block_ = blockVariable;
    device.assigned_ = true;
    return 0;
}

int MemoTextFile::Reset()
{
    if (!assigned_) return kBadMode;
    next_ = 0;
    pendingDone_ = false;
    if (!GetMemo(*table_, *memo_, *block_)) return kReadFailed;
    mode_ = Input;
    return 0;
}

int MemoTextFile::Rewrite()
{
    if (!assigned_) return kBadMode;
    CurrentMemoLines().clear();
    *block_ = 0;
    line_.clear();
    softEnd_ = false;
    mode_ = Output;
    return 0;
}

int MemoTextFile::Append()
{
    if (!assigned_) return kBadMode;
    if (!GetMemo(*table_, *memo_, *block_)) return kReadFailed;
    // Unended text becomes the line being written: after "abc", writing "de" continues it as
    // "abcde".
    line_ = CurrentMemoLines().pending;
    CurrentMemoLines().pending.clear();
    softEnd_ = false;
    mode_ = Output;
    return 0;
}

std::string MemoTextFile::nextPiece()
{
    const MemoLines& m = CurrentMemoLines();
    if (next_ < m.lines.size()) {
        const MemoLine& l = m.lines[next_++];
        // A line read with a hard end holds at most 253 characters, so the cut loses nothing.
        if (l.end == LineEnd::Hard) return l.text.substr(0, kMemoLineWidth - 1) + "\r\n";
        return l.text;
    }
    pendingDone_ = true;
    return m.pending;
}

bool MemoTextFile::Eof() const
{
    if (mode_ != Input) return true;
    const MemoLines& m = CurrentMemoLines();
    // Empty pending text counts as the end, so a memo ending in CR LF yields no extra blank line.
    return next_ >= m.lines.size() && (pendingDone_ || m.pending.empty());
}

bool MemoTextFile::ReadLn(std::string& line)
{
    line.clear();
    if (mode_ != Input || Eof()) return false;
    while (!Eof()) {
        std::string piece = nextPiece();
        if (piece.size() >= 2 && piece.compare(piece.size() - 2, 2, "\r\n") == 0) {
            line += piece.substr(0, piece.size() - 2);
            return true;
        }
        line += piece;
    }
    return true;
}

int MemoTextFile::Write(const std::string& text)
{
    if (mode_ != Output) return mode_ == Input ? kBadMode : kNotForInput;
    MemoLines& m = CurrentMemoLines();
    for (char c : text) {
        const auto u = static_cast<std::uint8_t>(c);
        if (c == '\n') continue;
        if (u == kSoftReturn) {
            // The mark ends no line itself; it makes the next CR a soft end, unless a width break
            // comes first.
            softEnd_ = true;
            continue;
        }
        if (c == '\r' || static_cast<int>(line_.size()) >= kMemoLineWidth) {
            if (static_cast<int>(m.lines.size()) >= kMemoMaxLines) return kWriteFailed;
            m.lines.push_back({line_, c == '\r' ? (softEnd_ ? LineEnd::Soft : LineEnd::Hard) : LineEnd::None});
            line_.clear();
            softEnd_ = false;
            if (c == '\r') continue;
        }
        line_.push_back(c);
    }
    return 0;
}

int MemoTextFile::Close()
{
    int result = 0;
    if (mode_ == Output) {
        CurrentMemoLines().pending = line_;
        line_.clear();
        // A block of 0 can mean an empty memo or a failure, so only the error code, cleared
        // beforehand, tells them apart.
        SetErrorCode(0);
        const std::int32_t block = EditMemo(*table_, *memo_, *block_);
        if (ErrorCode()) result = kWriteFailed;
        else *block_ = block;
    }
    CurrentMemoLines().clear();
    mode_ = Closed;
    return result;
}
}  // namespace engine
