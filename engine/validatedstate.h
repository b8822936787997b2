#pragma once
// What one open table keeps of the reads validated in the current operation of the
// application (the rule is engine/validatedreads.h): records and a record count, with the
// mark they were read under. It lives in the table itself (TDbfTable::validated), so it
// goes with the open file: a table closed, deleted and created again under the same name,
// or opened again in the same work area, starts with nothing kept.
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// The mark kept reads stand for: the operation of the application, the table's change
// counter as this area read it in that operation and the write sections this process had
// begun or ended on the table by then.
struct ValidatedMark {
    std::uint64_t operation = 0;
    std::uint16_t counter = 0;
    std::uint64_t ownWrites = 0;
};

class ValidatedReads {
public:
    using Record = std::pair<std::int32_t, std::vector<std::uint8_t>>;

    // Whether what is kept was read under `mark`.
    bool standsFor(const ValidatedMark& mark) const;
    // The bytes kept of record n under `mark`, none when it must come from the file.
    const std::vector<std::uint8_t>* record(const ValidatedMark& mark, std::int32_t n) const;
    // Record n as read under `mark`; what was kept under another mark is dropped first.
    void keepRecord(const ValidatedMark& mark, std::int32_t n, const std::vector<std::uint8_t>& bytes);
    bool count(const ValidatedMark& mark, std::int64_t& whole) const;
    void keepCount(const ValidatedMark& mark, std::int64_t whole);

    // An unlocked read begins: nothing read before it waits for its closing read.
    void unlockedReadBegun() { pending_.clear(); }
    // Read inside the unlocked read under way: kept once its closing read shows it stood.
    void notePending(std::int32_t n, const std::vector<std::uint8_t>& bytes);
    // The unlocked read ended; `stood` with the mark its closing read showed.
    void unlockedReadEnded(bool stood, const ValidatedMark& mark);

    // The record count one size check found while this process held the table's append
    // lock: nobody else appends meanwhile, so it stands until this process writes the
    // table, takes the lock again or the file is opened anew.
    bool countUnderAppendLock(std::int64_t& whole) const;
    void keepCountUnderAppendLock(std::int64_t whole);

    // The file was written, locked for appending, opened, closed or made anew: nothing
    // read before stands.
    void forget();

private:
    void renew(const ValidatedMark& mark);

    bool valid_ = false;
    ValidatedMark mark_;
    std::vector<Record> records_;
    bool countKept_ = false;
    std::int64_t count_ = 0;
    std::vector<Record> pending_;
    bool appendCountKept_ = false;
    std::int64_t appendCount_ = 0;
};

}  // namespace engine
