// Index key upkeep through the work areas: appends and rewrites keep every open tag in
// step with the table, node splits and removals keep the trees walkable, FOR tags gain
// and lose records, unique tags keep one entry per key.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>
#include <tuple>

#include "engine/dvndx.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/mdxfixture.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/tryagain.h"

using namespace engine;

namespace {

struct Row {
    std::string code;
    int num = 0;
    std::string date;  // dd/mm/yyyy
    bool deleted = false;
};

std::string sortableDate(const std::string& d) { return d.substr(6, 4) + d.substr(3, 2) + d.substr(0, 2); }

class upkeep : public areatest::AreaTest {
protected:
    std::vector<Row> rows;  // record n is rows[n - 1]

    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real compiler and index layer
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // CODIGO C(6), NUM N(4,0), PRECIO N(8,2), FECHA D
    std::string table()
    {
        std::vector<TDbfField> f = areatest::defaultFields();
        TDbfField date;
        date.name = "FECHA", date.type = 'D', date.length = 8;
        f.push_back(date);
        return createTable("ventas.dbf", f);
    }

    static std::vector<TagDefinition> tags()
    {
        return {{"CODIGO", "CODIGO", "", false, false},
                {"NUMD", "NUM", "", true, false},
                {"FECHA", "FECHA", "", false, false},
                {"CODUNI", "CODIGO", "", false, true},
                {"ALTOS", "CODIGO", "NUM>50", false, false},
                {"MIXTO", "CODIGO+STR(NUM,4)", "", true, false},
                // Ten entries a node: deep trees, root splits, emptied leaves.
                {"LARGA", "STR(NUM,90)+CODIGO", "", false, false}};
    }

    // A random row: one of `codes` codes, a number below 100, a date from 2020 to 2025.
    static Row randomRow(std::mt19937& rng, int codes)
    {
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        Row r;
        char buf[16];
        std::snprintf(buf, sizeof buf, "C%03d", pick(codes));
        r.code = buf;
        r.num = pick(100);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", 1 + pick(28), 1 + pick(12), 2020 + pick(6));
        r.date = buf;
        return r;
    }

    void put(const Row& r)
    {
        setText(1, r.code);
        setInt(2, r.num);
        setText(4, r.date);
    }

    static std::vector<std::int32_t> walk(int i) { return walkTag(i); }

    // What tag i holds for the model rows, as ordered keys and the set of records.
    std::tuple<bool, bool, std::string> expectation(int i, const std::vector<std::int32_t>& walked) const
    {
        auto key = [&](std::int32_t r) -> std::string {
            const Row& w = rows[static_cast<std::size_t>(r - 1)];
            char buf[32];
            switch (i) {
            case 2: std::snprintf(buf, sizeof buf, "%05d", 9999 - w.num); return buf;
            case 3: return sortableDate(w.date);
            case 6: {
                std::string s = w.code;
                s.resize(6, ' ');
                std::snprintf(buf, sizeof buf, "%4d", w.num);
                s += buf;
                for (char& c : s) c = static_cast<char>(255 - static_cast<unsigned char>(c));
                return s;
            }
            case 7: {
                std::snprintf(buf, sizeof buf, "%4d", w.num);
                return std::string(86, ' ') + buf + w.code;
            }
            default: return w.code;
            }
        };
        std::vector<std::string> expected;
        std::set<std::int32_t> expectedRecords;
        std::map<std::string, std::int32_t> firstOfKey;
        for (std::int32_t r = 1; r <= static_cast<std::int32_t>(rows.size()); ++r) {
            if (i == 5 && rows[static_cast<std::size_t>(r - 1)].num <= 50) continue;
            if (i == 4) {
                firstOfKey.emplace(key(r), r);
                continue;
            }
            expected.push_back(key(r));
            expectedRecords.insert(r);
        }
        for (const auto& [k, r] : firstOfKey) {
            expected.push_back(k);
            expectedRecords.insert(r);
        }
        std::sort(expected.begin(), expected.end());
        std::vector<std::string> got;
        for (std::int32_t r : walked) got.push_back(key(r));
        const std::set<std::int32_t> gotRecords(walked.begin(), walked.end());
        std::string detail;
        for (std::size_t j = 0; j < std::min(got.size(), expected.size()); ++j)
            if (got[j] != expected[j]) {
                detail = "first difference at " + std::to_string(j) + ": " + got[j] + " / " + expected[j];
                break;
            }
        detail += " sizes " + std::to_string(got.size()) + " / " + std::to_string(expected.size());
        return {got == expected, gotRecords == expectedRecords, detail};
    }

    // 126 records coded A000 ... A125 under one tag of K = 10: two full leaves of 63 and
    // a root with one entry. The file's bytes, the tag header's block and the root's.
    struct TwoLeaves {
        std::string bytes;
        std::uint32_t tagBlock = 0;
        std::uint32_t root = 0;
    };
    TwoLeaves twoLeafIndex(const std::string& forExpr)
    {
        open(1, table(), true);
        for (int i = 0; i < 126; ++i) {
            char c[8];
            std::snprintf(c, sizeof c, "A%03d", i);
            add(c, i);
        }
        EXPECT_TRUE(MakeIndexAndOpen({{"LARGO", "CODIGO+STR(NUM,4)", forExpr, false, false}}, ""));
        TwoLeaves t;
        t.bytes = testmdx::readFile(dir.file("ventas.mdx"));
        t.tagBlock = testmdx::le32(t.bytes, 544);
        t.root = testmdx::le32(t.bytes, t.tagBlock * 512);
        return t;
    }

    void checkAgainstModelAndRebuild(const std::string& when)
    {
        const std::int32_t current = RecNo();
        const std::string file = testmdx::readFile(dir.file("ventas.mdx"));
        EXPECT_EQ(testmdx::le32(file, 32), file.size() / 512) << when << ": the block counter";
        std::vector<std::vector<std::int32_t>> kept;
        for (int i = 1; i <= 7; ++i) {
            kept.push_back(walk(i));
            const auto [keys, records, detail] = expectation(i, kept.back());
            EXPECT_TRUE(keys) << when << ", tag " << i << ": " << detail;
            EXPECT_TRUE(records) << when << ", tag " << i;
        }
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        Reindex();
        for (int i = 1; i <= 7; ++i) {
            const std::vector<std::int32_t> fresh = walk(i);
            const auto [keys, records, detail] = expectation(i, fresh);
            EXPECT_TRUE(keys && records) << when << ", rebuilt tag " << i << ": " << detail;
            EXPECT_EQ(fresh.size(), kept[static_cast<std::size_t>(i - 1)].size()) << when << ", tag " << i;
        }
        Set_Order_To(1);
        if (current >= 1 && current <= RecCount()) Go(current);
    }
};

}  // namespace

// Thousands of random appends, key rewrites and deletions: every tag (character,
// numeric descending, date, unique, FOR, descending character) holds exactly the keys a
// rebuild gives, in key order.
TEST_F(upkeep, randomAppendsRewritesAndDeletesMatchARebuild)
{
    open(1, table(), true);
    ASSERT_TRUE(MakeIndexAndOpen(tags(), ""));
    std::mt19937 rng(20241214);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto randomRow = [&] { return upkeep::randomRow(rng, 120); };
    for (int op = 1; op <= 4000; ++op) {
        const int kind = pick(100);
        if (kind < 50 || rows.empty()) {
            Row r = randomRow();
            ClearRecord();
            put(r);
            Append();
            rows.push_back(r);
            if (op % 7 == 0) {
                // The controlling tag's cursor stands on the new record.
                const std::int32_t added = RecNo();
                Skip(1);
                if (!dEOF()) {
                    Skip(-1);
                    ASSERT_EQ(RecNo(), added) << "operation " << op;
                }
            }
        } else if (kind < 90) {
            const std::int32_t n = 1 + pick(static_cast<int>(rows.size()));
            Go(n);
            Row r = rows[static_cast<std::size_t>(n - 1)];
            Row fresh = randomRow();
            switch (pick(4)) {
            case 0: r.code = fresh.code; break;
            case 1: r.num = fresh.num; break;
            case 2: r.date = fresh.date; break;
            default: break;  // rewritten without a key change
            }
            put(r);
            Replace();
            rows[static_cast<std::size_t>(n - 1)] = r;
        } else {
            const std::int32_t n = 1 + pick(static_cast<int>(rows.size()));
            Go(n);
            if (rows[static_cast<std::size_t>(n - 1)].deleted) RecallRec();
            else DeleteRec();
            rows[static_cast<std::size_t>(n - 1)].deleted = !rows[static_cast<std::size_t>(n - 1)].deleted;
        }
        ASSERT_EQ(ErrorCode(), 0) << "operation " << op << ": " << LastErrorText();
        if (op % 1000 == 0) checkAgainstModelAndRebuild("after " + std::to_string(op) + " operations");
    }
}

// Keys moved one at a time out of a run of one code filling many leaves, the run's
// leaves kept in memory by the walks before: each entry leaves from its own leaf wherever
// it stands in the run (first, last, between), and every tag equals a rebuild.
TEST_F(upkeep, keysMovedOutOfALongRunOfEqualKeysLeaveFromTheirOwnLeaf)
{
    open(1, table(), true);
    ASSERT_TRUE(MakeIndexAndOpen(tags(), ""));
    std::mt19937 rng(20261217);
    for (int i = 0; i < 1500; ++i) {
        Row r = randomRow(rng, 1);
        ClearRecord();
        put(r);
        Append();
        rows.push_back(r);
    }
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    std::vector<std::int32_t> order(rows.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::int32_t>(i + 1);
    std::shuffle(order.begin() + 2, order.end(), rng);
    std::swap(order[1], order.back());  // the first record and the last go early
    for (int moved = 1; moved <= 300; ++moved) {
        const std::int32_t n = order[static_cast<std::size_t>(moved - 1)];
        Go(n);
        Row& r = rows[static_cast<std::size_t>(n - 1)];
        r.code = moved % 2 ? "C001" : "B999";
        put(r);
        Replace();
        ASSERT_EQ(ErrorCode(), 0) << "record " << n << ": " << LastErrorText();
        if (moved % 100 == 0) checkAgainstModelAndRebuild("after " + std::to_string(moved) + " keys moved");
    }
}

// A full leaf of 63 entries (K = 10) receiving a 64th key above all others splits into 32
// and 32: the new node goes at the end of the file, which grows by 1024 bytes, the block
// counter follows the file's length, and the parent gets the node as its trailing child.
TEST_F(upkeep, aFullLeafSplitsInHalvesAtTheEndOfTheFile)
{
    const TwoLeaves index = twoLeafIndex("");
    const std::string& before = index.bytes;
    const std::uint32_t root = index.root;
    testmdx::NodeView oldRoot(before, root, 16, 10);
    ASSERT_EQ(oldRoot.count(), 1);
    const std::uint32_t lastLeaf = oldRoot.trailing();
    ASSERT_EQ(testmdx::NodeView(before, lastLeaf, 16, 10).count(), 63);
    add("Z999", 1);
    const std::string after = testmdx::readFile(dir.file("ventas.mdx"));
    ASSERT_EQ(after.size(), before.size() + 1024);
    const auto fresh = static_cast<std::uint32_t>(before.size() / 512);
    EXPECT_EQ(testmdx::le32(after, 32), fresh + 2);  // the block counter: the next free block
    testmdx::NodeView left(after, lastLeaf, 16, 10), right(after, fresh, 16, 10), top(after, root, 16, 10);
    EXPECT_EQ(left.count(), 32);
    EXPECT_EQ(right.count(), 32);
    EXPECT_EQ(right.key(31), "Z999     1");
    EXPECT_EQ(right.pointer(31), 127u);
    EXPECT_EQ(top.count(), 2);
    EXPECT_EQ(top.pointer(1), lastLeaf);
    EXPECT_EQ(top.key(1), left.key(31));
    EXPECT_EQ(top.trailing(), fresh);
    EXPECT_EQ(walk(1).size(), 127u);
}

// A FOR tag gains a record whose rewrite makes the condition true, even with its key
// unchanged, and loses it when the condition turns false; the last record leaving
// clears the tag's not-empty byte.
TEST_F(upkeep, aForTagGainsAndLosesRecordsAsRewritesChangeTheCondition)
{
    open(1, table(), true);
    add("PERA", 10);
    add("UVA", 20);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}, {"ALTOS", "CODIGO", "NUM>50", false, false}}, ""));
    auto forByte = [&] {
        const std::string f = testmdx::readFile(dir.file("ventas.mdx"));
        return static_cast<int>(static_cast<unsigned char>(f[testmdx::le32(f, 512 + 64) * 512 + 246]));
    };
    EXPECT_TRUE(walk(2).empty());
    EXPECT_EQ(forByte(), 0);
    Set_Order_To(1);
    Go(2);
    setInt(2, 70);  // same key, now meeting the condition
    Replace();
    EXPECT_EQ(walk(2), (std::vector<std::int32_t>{2}));
    EXPECT_EQ(forByte(), 1);
    Set_Order_To(1);  // the FOR tag's order would send record 1 to end of file
    Go(1);
    setInt(2, 99);
    setText(1, "ANANA");
    Replace();
    EXPECT_EQ(walk(2), (std::vector<std::int32_t>{1, 2}));
    Set_Order_To(1);
    Go(2);
    setInt(2, 5);
    Replace();
    Go(1);
    setInt(2, 50);
    Replace();
    EXPECT_TRUE(walk(2).empty());
    EXPECT_EQ(forByte(), 0);
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
}

// A unique tag keeps one entry per key: an appended duplicate adds nothing; rewriting the
// holder's key hands the key to the next record that has it.
TEST_F(upkeep, aUniqueTagKeepsTheLowestRecordOfEachKey)
{
    open(1, table(), true);
    add("PERA", 1);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODUNI", "CODIGO", "", false, true}}, ""));
    add("PERA", 2);
    add("PERA", 3);
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{1}));
    Go(1);
    setText(1, "KIWI");
    Replace();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{1, 2}));
    Go(3);
    setText(1, "KIWI");
    Replace();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
}

// Two desktops append to one indexed table at once, round after round, each record under
// the table lock and the index semaphore: in every round both append, so their records
// interleave in the file; afterwards both see every record through their index (the
// change counter made them re-read the other's tree), and each tag equals a rebuild.
TEST_F(upkeep, twoDesktopsAppendingToOneIndexedTable)
{
    const std::string path = table();
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}, {"NUMD", "NUM", "", true, false}}, ""));
    CloseArea();
    open(1, path, false);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    const std::string semaphore = dir.file("ventas.@S@");
    ASSERT_EQ(testmdx::readFile(semaphore).substr(0, 1), std::string(1, '\x01'));
    constexpr int kRounds = 40, kEach = 25;  // NUM holds four digits
    int mine = 0;
    std::string theirs;
    {
        testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
        ASSERT_EQ(other.ask("use " + path), "0");
        ASSERT_EQ(other.ask("index"), "1");
        EXPECT_EQ(testmdx::readFile(semaphore).substr(0, 1), std::string(1, '\x02'));  // two logins
        const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(120));
        ASSERT_EQ(other.ask("burst " + std::to_string(kRounds) + " " + std::to_string(kEach) + " B"), "ready");
        for (int round = 1; round <= kRounds; ++round) {
            other.release();
            for (int i = 0; i < kEach; ++i) {
                ASSERT_TRUE(testsupport::probe::retryWithin([] { return ALock(); })) << "the table lock stayed refused";
                ++mine;
                ClearRecord();
                setText(1, "A" + std::to_string(mine));
                setInt(2, mine);
                Append();
                const std::uint16_t code = ErrorCode();
                Unlock();
                ASSERT_EQ(code, 0) << LastErrorText();
            }
            theirs = other.next(deadline);
            ASSERT_EQ(theirs, std::to_string(round * kEach)) << "round " << round;
        }
        const std::int32_t total = RecCount();
        EXPECT_EQ(total, 2 * kRounds * kEach);
        EXPECT_EQ(other.ask("walk"), std::to_string(total));          // the other saw my keys
        EXPECT_EQ(static_cast<std::int32_t>(walk(1).size()), total);  // and I saw theirs
        EXPECT_EQ(static_cast<std::int32_t>(walk(2).size()), total);
        // Every round holds records of both, so the file alternates at least once a round.
        int changes = 0;
        char last = 0;
        for (std::int32_t r = 1; r <= total; ++r) {
            Go(r);
            const char who = text(1)[0];
            changes += last != 0 && who != last;
            last = who;
        }
        EXPECT_GE(changes, kRounds);
    }
    CloseArea();
    EXPECT_FALSE(platform::fileExists(semaphore));  // the last logout erased it
    open(1, path, true);
    ASSERT_TRUE(SetIndexTo(""));
    for (std::int32_t r = 1; r <= RecCount(); ++r) {
        Go(r);
        rows.push_back({text(1), intValue(2), "01/01/2024", false});
    }
    std::vector<std::vector<std::int32_t>> kept = {walk(1), walk(2)};
    Reindex();
    for (int i = 1; i <= 2; ++i) {
        const auto [keys, records, detail] = expectation(i, kept[static_cast<std::size_t>(i - 1)]);
        EXPECT_TRUE(keys && records) << "tag " << i << ": " << detail;
        const auto fresh = expectation(i, walk(i));
        EXPECT_TRUE(std::get<0>(fresh) && std::get<1>(fresh)) << "rebuilt tag " << i;
    }
    std::cout << "appended " << mine << " + " << theirs << " records in " << kRounds << " rounds\n";
}

// The index semaphore file through the index layer on one desktop: a stale file from
// yesterday is reset by the first opening, each opening logs in, every append is a write
// section that moves the change counter, the other area sees the new key, and the last
// closing erases the file.
TEST_F(upkeep, indexOpeningAndWritesGoThroughTheSemaphoreFile)
{
    const std::string path = table();
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, ""));
    add("PERA", 1);
    CloseArea();
    const std::string semaphore = dir.file("ventas.@S@");
    dir.write("ventas.@S@", std::string("\x05\x00\x07\x00", 4));
    std::filesystem::last_write_time(semaphore, std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
    auto bytes = [&] { return testmdx::readFile(semaphore); };
    open(1, path, false);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    EXPECT_EQ(bytes(), std::string("\x01\x00\x00\x00", 4));
    open(2, path, false, "OTRA");
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    EXPECT_EQ(bytes(), std::string("\x02\x00\x00\x00", 4));
    Select(1);
    ASSERT_TRUE(ALock());
    add("ANANA", 2);
    add("UVA", 3);
    Unlock();
    EXPECT_EQ(bytes(), std::string("\x02\x00\x02\x00", 4));  // two write sections
    Select(2);
    EXPECT_EQ(RecCount(), 3);  // the shared table's count, refreshed from the file
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{2, 1, 3}));
    CloseArea();
    EXPECT_EQ(bytes().substr(0, 1), std::string(1, '\x01'));
    Select(1);
    CloseArea();
    EXPECT_FALSE(platform::fileExists(semaphore));
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
}

// Records leaving a FOR tag one by one empty its first leaf: the leaf is cleared but stays
// in the file, the root loses its pointer and, left with one child, gives way to it.
TEST_F(upkeep, anEmptiedLeafLeavesItsParentAndTheRootCollapses)
{
    const TwoLeaves index = twoLeafIndex("NUM<1000");
    const std::string& before = index.bytes;
    const std::uint32_t tagBlock = index.tagBlock;
    testmdx::NodeView top(before, index.root, 16, 10);
    ASSERT_EQ(top.count(), 1);
    const std::uint32_t firstLeaf = top.pointer(0), lastLeaf = top.trailing();
    Set_Order_To(0);
    for (std::int32_t r = 1; r <= 63; ++r) {
        Go(r);
        setInt(2, 5000);
        Replace();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    }
    const std::string after = testmdx::readFile(dir.file("ventas.mdx"));
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(firstLeaf * 512, 1024), std::string(1024, '\0'));
    EXPECT_EQ(testmdx::le32(after, tagBlock * 512), lastLeaf);  // the new root
    EXPECT_EQ(testmdx::NodeView(after, lastLeaf, 16, 10).count(), 63);
    std::vector<std::int32_t> expected;
    for (std::int32_t r = 64; r <= 126; ++r) expected.push_back(r);
    EXPECT_EQ(walk(1), expected);
}

// Another work area on the same shared table appends: a walk in index order reaches the
// new records and ends, without anyone asking for the record count first.
TEST_F(upkeep, aWalkSeesRecordsAppendedByAnotherArea)
{
    const std::string path = table();
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, ""));
    add("B", 1);
    CloseArea();
    open(1, path, false);
    ASSERT_TRUE(SetIndexTo(""));
    Set_Order_To(1);
    GoTop();
    open(2, path, false, "OTRA");
    ASSERT_TRUE(SetIndexTo(""));
    ASSERT_TRUE(ALock());
    add("A", 2);
    add("C", 3);
    Unlock();
    Select(1);
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{2, 1, 3}));
}

// Two areas of one program take turns appending to and rewriting one shared table, so
// each writes nodes the other has cached: every write section starts from what the file
// holds, and both areas, and a rebuild, agree on every tag.
TEST_F(upkeep, areasTakingTurnsOnASharedTableKeepEachOthersNodes)
{
    const std::string path = table();
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen(tags(), ""));
    CloseArea();
    open(1, path, false);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    open(2, path, false, "OTRA");
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    std::mt19937 rng(7);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int op = 1; op <= 600; ++op) {
        Select(1 + pick(2));
        const Row r = randomRow(rng, 200);
        if (rows.empty() || pick(4) != 0) {
            ASSERT_TRUE(ALock());
            ClearRecord();
            put(r);
            Append();
            rows.push_back(r);
        } else {
            const std::int32_t n = 1 + pick(static_cast<int>(rows.size()));
            Go(n);
            ASSERT_TRUE(RLock());
            put(r);
            Replace();
            rows[static_cast<std::size_t>(n - 1)] = r;
        }
        const std::uint16_t code = ErrorCode();
        const std::string text = LastErrorText();
        Unlock();
        ASSERT_EQ(code, 0) << "operation " << op << ": " << text;
    }
    for (int area = 1; area <= 2; ++area) {
        Select(area);
        for (int i = 1; i <= 7; ++i) {
            const auto [keys, records, detail] = expectation(i, walk(i));
            EXPECT_TRUE(keys && records) << "area " << area << ", tag " << i << ": " << detail;
        }
    }
    CloseAllAreas();
    open(1, path, true);
    ASSERT_TRUE(SetIndexTo(""));
    checkAgainstModelAndRebuild("after the turns");
}

// The block counter, after the build as after every node an append adds, is the number of
// blocks in the file (the next free one): a full root leaf splits into a new leaf and a
// new root at the end of the file; later a leaf splits under that root.
TEST_F(upkeep, theBlockCounterFollowsEveryNodeAppended)
{
    open(1, table(), true);
    for (int i = 0; i < 10; ++i) add("N" + std::to_string(i), i);  // keys of 96 bytes, ten a node
    ASSERT_TRUE(MakeIndexAndOpen({{"LARGA", "STR(NUM,90)+CODIGO", "", false, false}}, ""));
    const std::string built = testmdx::readFile(dir.file("ventas.mdx"));
    ASSERT_EQ(built.size(), 2048u + 2 * 1024u);  // the full root leaf and the tag header
    EXPECT_EQ(testmdx::le32(built, 32), 8u);
    const std::uint32_t tagBlock = testmdx::le32(built, 544);
    add("A", 0);
    std::string after = testmdx::readFile(dir.file("ventas.mdx"));
    ASSERT_EQ(after.size(), built.size() + 2048);
    const std::uint32_t root = testmdx::le32(after, tagBlock * 512);
    EXPECT_EQ(root, 10u);  // after the new leaf at block 8
    EXPECT_EQ(testmdx::le32(after, 32), 12u);
    std::size_t size = after.size();
    for (int i = 0; i < 20 && size == after.size(); ++i) {
        add("B" + std::to_string(i), 0);
        after = testmdx::readFile(dir.file("ventas.mdx"));
    }
    ASSERT_EQ(after.size(), size + 1024) << "no leaf split";
    EXPECT_EQ(testmdx::le32(after, tagBlock * 512), root);
    EXPECT_EQ(testmdx::le32(after, 32), 14u);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
}

// A damaged index that lacks a record's entry in one tag: rewriting that record is
// refused with error 254 before anything is written, the table, the index file and the
// edited values in the buffer stay as they were; in raise mode the same text is raised.
TEST_F(upkeep, aRewriteOfARecordMissingFromATagIsRefused)
{
    const std::string path = table();
    open(1, path, true);
    add("PERA", 10);
    add("UVA", 20);
    add("KIWI", 30);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}, {"NUM", "NUM", "", false, false}}, ""));
    CloseArea();
    // Take record 2's entry out of tag NUM's root leaf (keys of 12 bytes, entries of 16).
    const std::string mdx = dir.file("ventas.mdx");
    std::string bytes = testmdx::readFile(mdx);
    const std::uint32_t leaf = testmdx::le32(bytes, testmdx::le32(bytes, 576) * 512);
    const std::size_t at = leaf * 512;
    ASSERT_EQ(testmdx::NodeView(bytes, leaf, 16, 12).count(), 3);
    ASSERT_EQ(testmdx::NodeView(bytes, leaf, 16, 12).pointer(1), 2u);
    bytes.replace(at + 8 + 16, 16 + 4, bytes.substr(at + 8 + 32, 16 + 4));
    bytes.replace(at + 8 + 32, 20, std::string(20, '\0'));
    bytes[at] = 2;
    dir.write("ventas.mdx", bytes);
    const std::string dbf = testmdx::readFile(path);

    open(1, path, true);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    Go(2);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    setInt(2, 25);
    Replace();
    EXPECT_EQ(ErrorCode(), 254);
    const std::string expected = "Record number 2 not found in index. " + mdx + " [tag: NUM] [CompareKeys]";
    EXPECT_EQ(LastErrorText(), ErrorText(254) + "\r\n" + expected);
    EXPECT_EQ(intValue(2), 25);  // the edit is still in the buffer
    EXPECT_EQ(testmdx::readFile(path), dbf);
    EXPECT_EQ(testmdx::readFile(mdx), bytes);

    SetRaiseMode(true);
    SetImmediateErrors(true);
    try {
        Replace();
        ADD_FAILURE() << "no exception";
    } catch (const EDorvoError& e) {
        EXPECT_EQ(std::string(e.what()), ErrorText(254) + "\r\n" + expected);
    }
    SetImmediateErrors(false);
    SetRaiseMode(false);
    EXPECT_EQ(intValue(2), 25);
    EXPECT_EQ(testmdx::readFile(path), dbf);
    // Record 1, which every tag holds, is rewritten as usual.
    Go(1);
    setInt(2, 15);
    Replace();
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(walk(2), (std::vector<std::int32_t>{1, 3}));
    // A rewrite of record 2 that leaves its NUM as it was moves it in tag CODIGO only: tag
    // NUM, which it does not change, is not asked whether it holds the record, and lacks
    // it as before.
    Go(2);
    EXPECT_EQ(intValue(2), 20);
    setText(1, "AAA");
    Replace();
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(walk(1), (std::vector<std::int32_t>{2, 3, 1}));
    EXPECT_EQ(walk(2), (std::vector<std::int32_t>{1, 3}));
}

// Closing every area's indexes at program end logs each area out of the semaphore file,
// not only the current one: of three areas and another desktop, the desktop's login is
// the one left; its own logout then erases the file.
TEST_F(upkeep, closingEveryAreasIndexesLogsEachAreaOut)
{
    const std::string path = table();
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, ""));
    CloseArea();
    const std::string semaphore = dir.file("ventas.@S@");
    {
        testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
        ASSERT_EQ(other.ask("use " + path), "0");
        ASSERT_EQ(other.ask("index"), "1");
        open(1, path, false);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        open(2, path, false, "DOS");
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        open(3, path, false, "TRES");
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        EXPECT_EQ(testmdx::readFile(semaphore), std::string("\x04\x00\x00\x00", 4));
        Select(2);
        CloseAllAreaIndexes();
        EXPECT_EQ(testmdx::readFile(semaphore), std::string("\x01\x00\x00\x00", 4));
        EXPECT_EQ(CurrentArea(), 2);
        for (int area = 1; area <= 3; ++area) {
            Select(area);
            EXPECT_EQ(TagCount(), 0) << "area " << area;
        }
    }  // the other desktop ends
    EXPECT_FALSE(platform::fileExists(semaphore));
}
