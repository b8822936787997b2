// What one open table keeps of the reads validated in the current operation.
#include "engine/validatedstate.h"

#include <algorithm>

namespace engine {

namespace {
// Enough for a sale's window of lines and the few articles of a scan; a walk past it
// reads from the file as ever.
constexpr std::size_t kMaxRecords = 64;

bool sameMark(const ValidatedMark& a, const ValidatedMark& b)
{
    return a.operation == b.operation && a.counter == b.counter && a.ownWrites == b.ownWrites;
}
}  // namespace

bool ValidatedReads::standsFor(const ValidatedMark& mark) const
{
    return valid_ && mark.operation != 0 && sameMark(mark_, mark);
}

const std::vector<std::uint8_t>* ValidatedReads::record(const ValidatedMark& mark, std::int32_t n) const
{
    if (!standsFor(mark)) return nullptr;
    const auto kept = std::find_if(records_.begin(), records_.end(), [n](const Record& r) { return r.first == n; });
    return kept == records_.end() ? nullptr : &kept->second;
}

void ValidatedReads::renew(const ValidatedMark& mark)
{
    if (standsFor(mark)) return;
    valid_ = mark.operation != 0;
    mark_ = mark;
    records_.clear();
    countKept_ = false;
}

void ValidatedReads::keepRecord(const ValidatedMark& mark, std::int32_t n, const std::vector<std::uint8_t>& bytes)
{
    renew(mark);
    if (!valid_) return;
    auto same = std::find_if(records_.begin(), records_.end(), [n](const Record& r) { return r.first == n; });
    if (same != records_.end()) same->second = bytes;
    else if (records_.size() < kMaxRecords) records_.emplace_back(n, bytes);
}

bool ValidatedReads::count(const ValidatedMark& mark, std::int64_t& whole) const
{
    if (!standsFor(mark) || !countKept_) return false;
    whole = count_;
    return true;
}

void ValidatedReads::keepCount(const ValidatedMark& mark, std::int64_t whole)
{
    renew(mark);
    if (!valid_) return;
    countKept_ = true;
    count_ = whole;
}

void ValidatedReads::notePending(std::int32_t n, const std::vector<std::uint8_t>& bytes)
{
    if (pending_.size() < kMaxRecords) pending_.emplace_back(n, bytes);
}

void ValidatedReads::unlockedReadEnded(bool stood, const ValidatedMark& mark)
{
    if (stood && mark.operation != 0)
        for (const auto& [n, bytes] : pending_) keepRecord(mark, n, bytes);
    pending_.clear();
}

bool ValidatedReads::countUnderAppendLock(std::int64_t& whole) const
{
    if (!appendCountKept_) return false;
    whole = appendCount_;
    return true;
}

void ValidatedReads::keepCountUnderAppendLock(std::int64_t whole)
{
    appendCountKept_ = true;
    appendCount_ = whole;
}

void ValidatedReads::forget()
{
    valid_ = false;
    records_.clear();
    pending_.clear();
    countKept_ = false;
    appendCountKept_ = false;
}

}  // namespace engine
