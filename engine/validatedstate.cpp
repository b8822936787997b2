// What one open table keeps of the reads validated in the current operation.
#include "engine/validatedstate.h"

#include <algorithm>

#include "engine/check.h"
#include "platform/core/clock.h"

namespace engine {

namespace {
// Enough for a sale's window of lines and the few articles of a scan; a walk past it
// reads from the file as ever.
constexpr std::size_t kMaxRecords = 64;
// The change counter's values: after 65,534 comes 0.
constexpr std::uint64_t kCounterValues = 65535;

// The kept record n, or the end.
std::vector<ValidatedReads::Record>::iterator keptRecord(std::vector<ValidatedReads::Record>& records, std::int32_t n)
{
    return std::find_if(records.begin(), records.end(), [n](const ValidatedReads::Record& r) { return r.first == n; });
}

bool sameMark(const ValidatedMark& a, const ValidatedMark& b)
{
    return a.operation == b.operation && a.counter == b.counter && a.ownWrites == b.ownWrites;
}
}  // namespace

bool ValidatedReads::carriesTo(const ValidatedMark& mark) const
{
    if (!carriesOver_ || !valid_ || mark.operation == 0 || mark.ownWrites < mark_.ownWrites) return false;
    const std::uint64_t own = mark.ownWrites - mark_.ownWrites;
    const std::uint64_t here = ownSections_ - sectionsAtMark_;
    // Every section of this process on the file went through this table, each closed.
    if (own != here || own % 2 != 0) return false;
    const std::uint64_t sections = own / 2;
    if (sections >= kCounterValues) return false;
    if ((mark_.counter + sections) % kCounterValues != mark.counter) return false;
    const std::uint64_t now = platform::tickCountMs();
    return now >= confirmedTick_ && now - confirmedTick_ <= kCarryMs;
}

bool ValidatedReads::standsFor(const ValidatedMark& mark)
{
    if (!valid_ || mark.operation == 0) return false;
    if (sameMark(mark_, mark)) return true;
    if (!carriesTo(mark)) return false;
    mark_ = mark;
    sectionsAtMark_ = ownSections_;
    confirmedTick_ = platform::tickCountMs();
    return true;
}

const std::vector<std::uint8_t>* ValidatedReads::record(const ValidatedMark& mark, std::int32_t n)
{
    if (!standsFor(mark)) return nullptr;
    const auto kept = keptRecord(records_, n);
    return kept == records_.end() ? nullptr : &kept->second;
}

void ValidatedReads::renew(const ValidatedMark& mark)
{
    if (standsFor(mark)) return;
    valid_ = mark.operation != 0;
    mark_ = mark;
    sectionsAtMark_ = ownSections_;
    confirmedTick_ = platform::tickCountMs();
    records_.clear();
    countKept_ = false;
}

void ValidatedReads::keepRecord(const ValidatedMark& mark, std::int32_t n, const std::vector<std::uint8_t>& bytes)
{
    renew(mark);
    if (!valid_) return;
    put(n, bytes);
}

void ValidatedReads::put(std::int32_t n, const std::vector<std::uint8_t>& bytes)
{
    const auto same = keptRecord(records_, n);
    if (same != records_.end()) {
        same->second = bytes;
        return;
    }
    // Full: the record kept longest goes (a table that carries its records over would
    // otherwise fill up with the lines of sales long finished).
    if (records_.size() >= kMaxRecords) {
        if (!carriesOver_) return;
        records_.erase(records_.begin());
    }
    records_.emplace_back(n, bytes);
}

bool ValidatedReads::count(const ValidatedMark& mark, std::int64_t& whole)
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

const std::vector<std::uint8_t>* ValidatedReads::provisional(std::int32_t n)
{
    if (!carriesOver_ || !valid_) return nullptr;
    const auto kept = keptRecord(records_, n);
    if (kept == records_.end()) return nullptr;
    provisional_ = true;
    return &kept->second;
}

bool ValidatedReads::unlockedReadEnded(bool stood, const ValidatedMark& mark)
{
    bool stands = stood;
    if (provisional_) {
        provisional_ = false;
        if (!stood || !standsFor(mark)) {
            forget();
            stands = false;
        }
        ENGINE_CHECK(!stands || (valid_ && mark_.operation == mark.operation && mark_.counter == mark.counter),
                     "records taken on trust stand only under the closing read's own mark");
    }
    if (stands && mark.operation != 0)
        for (const auto& [n, bytes] : pending_) keepRecord(mark, n, bytes);
    pending_.clear();
    return stands;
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

void ValidatedReads::setCarriesOver(bool on)
{
    if (on != carriesOver_) forget();
    carriesOver_ = on;
}

void ValidatedReads::written(std::int32_t n, const std::vector<std::uint8_t>& bytes, bool appended)
{
    pending_.clear();
    appendCountKept_ = false;
    if (!carriesOver_) {
        forget();
        return;
    }
    if (appended) countKept_ = false;
    if (!valid_) return;
    // The write ends in a section of this table's, which the next mark accounts for.
    put(n, bytes);
    ENGINE_CHECK(std::count_if(records_.begin(), records_.end(), [n](const Record& r) { return r.first == n; }) == 1,
                 "a record this table wrote is kept once, with the bytes it wrote");
}

void ValidatedReads::appendLockTaken()
{
    if (!carriesOver_) {
        forget();
        return;
    }
    // Records stay: no read comes from memory while the lock is held, and another
    // desktop's write meanwhile moves the counter the next mark is checked by.
    pending_.clear();
    countKept_ = false;
    appendCountKept_ = false;
}

void ValidatedReads::keepHeld(std::int32_t n, const std::vector<std::uint8_t>& bytes)
{
    held_.first = n;
    held_.second = bytes;
    heldKept_ = true;
}

void ValidatedReads::forget()
{
    dropHeld();
    valid_ = false;
    provisional_ = false;
    records_.clear();
    pending_.clear();
    countKept_ = false;
    appendCountKept_ = false;
}

}  // namespace engine
