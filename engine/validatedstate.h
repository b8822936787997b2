#pragma once
// What one open table keeps of the reads validated in the current operation of the
// application (the rule is engine/validatedreads.h): records and a record count, with the
// mark they were read under. It lives in the table itself (TDbfTable::validated), so it
// goes with the open file: a table closed, deleted and created again under the same name,
// or opened again in the same work area, starts with nothing kept.
//
// A table may opt in to keeping its records from one operation to the next (the sale's
// lines, whose window a screen reads again at every scan). The states of what it keeps,
// each under a mark {operation, counter C, process's own sections W, table's own
// sections T, tick of its last confirmation}:
//
//   empty                nothing kept; every read goes to the file
//   kept                 records read in an unlocked read that stood, or in a read section,
//                        under the mark
//   written here         this table's own write section wrote records: their kept bytes
//                        are replaced by what it wrote (an append also drops the count)
//   carried over         a later mark {op', C', W', T', now} adopts what is kept when
//                        W' - W = T' - T = 2k (every section of this process on the file
//                        went through this table, and each is closed), C' = C + k (after
//                        65,534 comes 0: every section of any desktop moves the counter by
//                        one, so the k are all there were) and now is within kCarryMs of
//                        the last confirmation (the counter cannot have gone round
//                        meanwhile); the mark becomes the later one
//   taken on trust       inside an unlocked read that began on an image of the counter
//                        from an earlier operation, kept records are served before any
//                        counter of this operation is read; the read's closing read (quiet,
//                        the counter as at its opening) must carry them over, or the read
//                        runs again in a read section and what is kept is dropped. The
//                        kept mark was read quiet, so no write section of another desktop
//                        ended or was open between it and the closing read
//   dropped              any other mark, a write that is not a record's (a batch append,
//                        a zap, a pack), the file opened, closed or held alone: back to
//                        empty
//
// A desktop's death leaves nothing kept here wrong: what is kept is this process's memory.
// Another desktop dying inside its write section leaves readers counted, so no later mark
// is taken (the counter is read quiet only), and whoever takes the dead section over
// counts one change, which no section of this table accounts for: the state is dropped.
// This process taking a dead section over counts it among its own sections but not among
// the table's: dropped too. A section of this table that fails before its end leaves W
// and T odd against the mark: no later mark matches until the state is dropped.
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

    // How long a carried-over state stands on the counter alone since its last confirmation.
    static constexpr std::uint64_t kCarryMs = 10000;

    // Whether what is kept was read under `mark`, or carries over to it (see above; the
    // kept state then takes `mark` as its own).
    bool standsFor(const ValidatedMark& mark);
    // The bytes kept of record n under `mark`, none when it must come from the file.
    const std::vector<std::uint8_t>* record(const ValidatedMark& mark, std::int32_t n);
    // Record n as read under `mark`; what was kept under another mark is dropped first.
    void keepRecord(const ValidatedMark& mark, std::int32_t n, const std::vector<std::uint8_t>& bytes);
    bool count(const ValidatedMark& mark, std::int64_t& whole);
    void keepCount(const ValidatedMark& mark, std::int64_t whole);

    // An unlocked read begins: nothing read before it waits for its closing read.
    void unlockedReadBegun()
    {
        pending_.clear();
        provisional_ = false;
    }
    // Read inside the unlocked read under way: kept once its closing read shows it stood.
    void notePending(std::int32_t n, const std::vector<std::uint8_t>& bytes);
    // Inside an unlocked read that began on a counter read in an earlier operation: the
    // bytes of record n as a table that carries its records over keeps them, whatever the
    // mark, taken on trust until the read's closing read (unlockedReadEnded); none when
    // nothing is kept of it.
    const std::vector<std::uint8_t>* provisional(std::int32_t n);
    // The unlocked read ended; `stood` with the mark its closing read showed. False when
    // records were taken on trust and that mark does not carry them over: what is kept is
    // dropped, and the read must run again.
    bool unlockedReadEnded(bool stood, const ValidatedMark& mark);

    // The record count one size check found while this process held the table's append
    // lock: nobody else appends meanwhile, so it stands until this process writes the
    // table, takes the lock again or the file is opened anew.
    bool countUnderAppendLock(std::int64_t& whole) const;
    void keepCountUnderAppendLock(std::int64_t whole);

    // Keeping records from one operation to the next (see above); off by default, and
    // kept through forget(): it belongs to the table's use, not to its file.
    void setCarriesOver(bool on);
    bool carriesOver() const { return carriesOver_; }
    // This table's area began or ended a write section on the table's semaphore file.
    void ownSectionStep() { ++ownSections_; }
    // Record n was written from `bytes` (as the record buffer holds it) by this table;
    // `appended` when it was added to the file.
    void written(std::int32_t n, const std::vector<std::uint8_t>& bytes, bool appended);
    // This table's area took the append lock: what was counted before does not stand.
    void appendLockTaken();

    // A record this table's area holds locked, as read from the file or written by the
    // area under that lock: nobody else can write it until the lock goes (validatedreads.h).
    void keepHeld(std::int32_t n, const std::vector<std::uint8_t>& bytes);
    const std::vector<std::uint8_t>* held(std::int32_t n) const
    {
        return heldKept_ && held_.first == n ? &held_.second : nullptr;
    }
    // The area's record locks were given up: what it read under them is not the file's.
    void dropHeld()
    {
        heldKept_ = false;
        held_.second.clear();
    }

    // The file was written, locked for appending, opened, closed or made anew: nothing
    // read before stands.
    void forget();

private:
    void renew(const ValidatedMark& mark);
    bool carriesTo(const ValidatedMark& mark) const;
    // Record n kept with `bytes`, in place of what was kept of it.
    void put(std::int32_t n, const std::vector<std::uint8_t>& bytes);

    bool valid_ = false;
    ValidatedMark mark_;
    std::vector<Record> records_;
    bool countKept_ = false;
    std::int64_t count_ = 0;
    std::vector<Record> pending_;
    bool appendCountKept_ = false;
    std::int64_t appendCount_ = 0;
    bool carriesOver_ = false;
    std::uint64_t ownSections_ = 0;     // T: sections this table's area began or ended
    std::uint64_t sectionsAtMark_ = 0;  // T when the mark was taken
    std::uint64_t confirmedTick_ = 0;   // when the mark was taken or last carried over
    bool provisional_ = false;          // records taken on trust in the unlocked read under way
    bool heldKept_ = false;
    Record held_;  // the record kept under this area's lock (keepHeld)
};

}  // namespace engine
