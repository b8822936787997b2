// Tills killed while writing a shared indexed table (vendaro_crashprobe, killed with
// SIGKILL where it says it stands): inside the index write section, between a record and
// its keys, after its keys, or at a random moment of a run of appends; with and without
// another desktop keeping the table open. After each kill the next writer must get going
// at once (nobody waits on the dead till's count in the semaphore file), no record whose
// write the dead till had reported is lost or doubled, and every tag equals a rebuild
// before anybody walks it.
//
// VENDARO_KILL_CYCLES sets the number of kills of the random test (24 by default).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "engine/reclocks.h"
#include "engine/semaphore.h"
#include "tests/engine/stresscheck.h"
#include "tests/support/escalatiempo.h"
#include "tests/support/tryagain.h"

using namespace engine;
using testsupport::ProgramSession;

namespace {

using Clock = std::chrono::steady_clock;

long long msSince(Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count();
}

// What the tills reported: each code's record and version.
struct Acknowledged {
    std::map<std::string, stresscheck::Reported> records;
    void take(const std::string& line)
    {
        std::istringstream in(line);
        std::string kind, code;
        std::int32_t record = 0;
        int version = 1;
        in >> kind >> record >> code >> version;
        if (kind == "A") records[code] = {record, 1, false};
        if (kind == "R") records[code] = {record, version, false};
    }
};

std::vector<std::int32_t> numbers(const std::string& line)
{
    std::vector<std::int32_t> out;
    std::istringstream in(line);
    for (std::int32_t n; in >> n;) out.push_back(n);
    return out;
}

int killCycles()
{
    const char* v = std::getenv("VENDARO_KILL_CYCLES");
    const int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : 24;
}

class tills : public stresscheck::SharedTableTest {
protected:
    std::string path;
    std::string semFile;

    void SetUp() override
    {
        stresscheck::SharedTableTest::SetUp();
        path = makeTable("ventas.dbf");
        semFile = dir.file("ventas.@S@");
        // A first record of version 2, so that the FOR tag is never empty.
        openExclusive(path);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        ClearRecord();
        SetSlotText(FieldAddress(1), "BASE", static_cast<std::size_t>(FieldLen(1)));
        SetSlotInt(FieldAddress(2), 2);
        SetSlotInt(FieldAddress(3), 2);
        Append();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        CloseArea();
    }

    std::unique_ptr<ProgramSession> till() const
    {
        auto t = std::make_unique<ProgramSession>(std::vector<std::string>{VENDARO_CRASHPROBE});
        EXPECT_EQ(t->ask("open " + path), "0");
        return t;
    }

    // This process as another desktop: the table open shared in area 1 with its index.
    void openShared()
    {
        Select(1);
        UseRequest r;
        r.path = path;
        Use(r);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    }

    // This process as the next till: opens the table shared and appends one record.
    void appendHere(const std::string& code, std::int32_t num)
    {
        openShared();
        ASSERT_TRUE(testsupport::probe::retryWithin([] {
            if (ALock()) return true;
            SetErrorCode(0);
            return false;
        })) << "the append lock stayed refused";
        ClearRecord();
        SetSlotText(FieldAddress(1), code, static_cast<std::size_t>(FieldLen(1)));
        SetSlotInt(FieldAddress(2), num);
        SetSlotInt(FieldAddress(3), 1);
        Append();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        Unlock();
    }

    // The semaphore record as another desktop would read it.
    std::vector<int> semaphoreRecord() const
    {
        std::vector<int> out;
        if (!std::filesystem::exists(semFile)) return out;
        for (unsigned char c : dir.read("ventas.@S@")) out.push_back(c);
        return out;
    }

    // Every reported record once at its place and at least at its version; besides them at
    // most `unreported` records, the writes cut before their report.
    void expectReported(const std::vector<stresscheck::Stored>& rows, const Acknowledged& ack, int unreported)
    {
        std::map<std::string, int> seen;
        for (const auto& s : rows) ++seen[s.code];
        for (const auto& [code, n] : seen) EXPECT_EQ(n, 1) << code << " doubled";
        for (const auto& [code, r] : ack.records) {
            ASSERT_GE(r.record, 1);
            ASSERT_LE(r.record, static_cast<std::int32_t>(rows.size())) << code << " lost";
            const stresscheck::Stored& s = rows[static_cast<std::size_t>(r.record - 1)];
            EXPECT_EQ(s.code, code) << "record " << r.record;
            EXPECT_GE(s.version, r.version) << code;
        }
        EXPECT_LE(rows.size(), ack.records.size() + static_cast<std::size_t>(unreported));
    }

    // Every tag of the table open in area 1 walks as a rebuild orders its records.
    void expectTagsWhole(const std::vector<stresscheck::Stored>& rows)
    {
        for (int tag = 1; tag <= 3; ++tag)
            EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag;
    }
};

}  // namespace

// A till dies inside its write section while another desktop keeps the table open: the
// next writer goes on at once, and the semaphore record counts only the living.
TEST_F(tills, aWriterKilledInsideItsWriteSectionStallsNobody)
{
    const char* points[] = {"section", "keys", "after"};
    auto holder = till();
    Acknowledged ack;
    ack.records["BASE"] = {1, 2, false};
    ack.take(holder->ask("append H1 1"));
    int cut = 0;
    for (const char* where : points) {
        SCOPED_TRACE(where);
        ++cut;
        auto dead = till();
        ack.take(dead->ask("append D" + std::to_string(cut) + "a " + std::to_string(10 * cut)));
        ASSERT_EQ(dead->ask("stop " + std::string(where)), "ok");
        ASSERT_EQ(dead->ask("append D" + std::to_string(cut) + "b " + std::to_string(10 * cut + 1)), "stopped");
        const std::vector<int> during = semaphoreRecord();
        ASSERT_EQ(during.size(), 4u);
        EXPECT_EQ(during[1], 1);  // the dead till's write section
        dead->kill();
        const auto killed = Clock::now();
        const std::string done = holder->ask("append H" + std::to_string(cut + 1) + " " + std::to_string(100 + cut));
        EXPECT_LT(msSince(killed), 1000) << "the next writer waited";
        ASSERT_EQ(done.substr(0, 2), "A ") << done;
        ack.take(done);
        // Nobody is inside a section; two logins are counted and one is gone.
        const std::vector<int> sem = semaphoreRecord();
        ASSERT_EQ(sem.size(), 4u);
        EXPECT_EQ(sem[1], 0);
        EXPECT_GE(sem[0], 1);
    }
    openShared();
    const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
    expectTagsWhole(rows);
    CloseArea();
    expectReported(rows, ack, 2);  // the appends cut after their record
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_EQ(numbers(holder->ask("walk " + std::to_string(tag))), stresscheck::ExpectedOrder(rows, tag))
            << "tag " << tag;
}

// The other desktop that kept the table open walks every tag whole before it writes: its
// next read section finds the dead writer and mends what it left.
TEST_F(tills, theDesktopThatStayedMendsATagLeftShortBeforeWalkingIt)
{
    auto holder = till();
    Acknowledged ack;
    ack.records["BASE"] = {1, 2, false};
    for (int i = 1; i <= 5; ++i) ack.take(holder->ask("append H" + std::to_string(i) + " " + std::to_string(i)));
    auto dead = till();
    ASSERT_EQ(dead->ask("stop keys"), "ok");
    ASSERT_EQ(dead->ask("append D1 50"), "stopped");
    dead->kill();
    std::vector<std::vector<std::int32_t>> walks;
    for (int tag = 1; tag <= 3; ++tag) walks.push_back(numbers(holder->ask("walk " + std::to_string(tag))));
    holder.reset();
    openExclusive(path);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
    ASSERT_EQ(rows.size(), 7u);  // the dead till's record is there
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_EQ(walks[static_cast<std::size_t>(tag - 1)], stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag;
    expectTagsWhole(rows);
}

// A program killed between a record and its keys while it had the table alone (no
// semaphore file is kept then): the next open finds the last record missing and mends.
TEST_F(tills, theNextOpenMendsATagLeftShortByAProgramThatHadTheTableAlone)
{
    for (const char* where : {"keys", "after"}) {
        SCOPED_TRACE(where);
        // The record is written and its keys are not: as a program killed there leaves it.
        openExclusive(path);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        const auto saved = Indexes().appendKeys;
        if (std::string(where) == "keys") Indexes().appendKeys = [] {};
        ClearRecord();
        const std::string code = std::string("X") + where;
        SetSlotText(FieldAddress(1), code, static_cast<std::size_t>(FieldLen(1)));
        SetSlotInt(FieldAddress(2), static_cast<std::int32_t>(code.size()) * 7);
        SetSlotInt(FieldAddress(3), 2);
        Append();
        Indexes().appendKeys = saved;
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        CloseArea();

        openExclusive(path);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
        expectTagsWhole(rows);
        CloseArea();
    }
}

// Kills at random points - a random number of appends and rewrites, then one stopped
// inside its section, between its record and its keys, after its keys, or a run of
// appends killed after a random number of reports - with and without another desktop
// holding the table. After each kill: the next writer goes on within a second, every
// reported record is there once, and every tag equals a rebuild.
TEST_F(tills, killsAtRandomPointsLoseNothingAndLeaveNoShortTag)
{
    const int cycles = killCycles();
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto start = Clock::now();
    Acknowledged ack;
    ack.records["BASE"] = {1, 2, false};
    std::unique_ptr<ProgramSession> holder;
    int serial = 0, unreported = 0;
    long long slowest = 0;
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const bool held = cycle % 2 == 0;
        if (held && !holder) holder = till();
        if (!held && holder) {
            holder.reset();
        }
        auto dead = till();
        const int ops = static_cast<int>(random() % 6);
        for (int i = 0; i < ops; ++i) {
            if (ack.records.empty() || random() % 2 == 0) {
                ++serial;
                ack.take(dead->ask("append C" + std::to_string(serial) + " " + std::to_string(serial)));
            } else {
                auto it = ack.records.begin();
                std::advance(it, static_cast<long>(random() % ack.records.size()));
                if (it->second.version >= 99) continue;
                ack.take(dead->ask("rewrite " + std::to_string(it->second.record) + " " +
                                   std::to_string(it->second.version + 1)));
            }
        }
        const int point = static_cast<int>(random() % 4);
        ++serial;
        if (point < 3) {
            const char* where[] = {"section", "keys", "after"};
            ASSERT_EQ(dead->ask(std::string("stop ") + where[point]), "ok");
            auto it = ack.records.begin();
            if (!ack.records.empty()) std::advance(it, static_cast<long>(random() % ack.records.size()));
            if (ack.records.empty() || random() % 2 == 0 || it->second.version >= 99) {
                ASSERT_EQ(dead->ask("append C" + std::to_string(serial) + " " + std::to_string(serial)), "stopped");
            } else {
                ASSERT_EQ(
                    dead->ask("rewrite " + std::to_string(it->second.record) + " " + std::to_string(it->second.version + 1)),
                    "stopped");
            }
        } else {
            // A run of appends killed after some of them reported: wherever it then is.
            const int reports = 1 + static_cast<int>(random() % 8);
            ack.take(dead->ask("burst B" + std::to_string(serial) + " " + std::to_string(serial) + " 40"));
            for (int i = 1; i < reports; ++i) ack.take(dead->next());
        }
        ++unreported;
        dead->kill();
        const auto killed = Clock::now();
        // A burst goes on appending while its first reports are read: the reports still in
        // the pipe at the kill are appends it finished, acknowledged like the others (the
        // last line may be cut short and is then the one write in flight).
        if (point == 3) {
            std::string rest;
            ASSERT_TRUE(dead->rest(rest, Clock::now() + testsupport::Scaled(std::chrono::seconds(30))));
            std::istringstream lines(rest);
            for (std::string line; std::getline(lines, line);)
                if (!lines.eof()) ack.take(line);
        }
        ++serial;
        if (held) {
            const std::string done = holder->ask("append N" + std::to_string(serial) + " " + std::to_string(serial));
            ASSERT_EQ(done.substr(0, 2), "A ") << done;
            ack.take(done);
        } else {
            appendHere("N" + std::to_string(serial), serial * 100 + 1);
            CloseArea();
            ack.records["N" + std::to_string(serial)] = {0, 1, false};
        }
        slowest = std::max(slowest, msSince(killed));
        EXPECT_LT(msSince(killed), 1000) << "the next writer waited";

        openShared();
        const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
        for (auto& [code, r] : ack.records)
            if (r.record == 0)
                for (std::size_t i = 0; i < rows.size(); ++i)
                    if (rows[i].code == code) r.record = static_cast<std::int32_t>(i + 1);
        expectReported(rows, ack, unreported);
        expectTagsWhole(rows);
        CloseArea();
        if (::testing::Test::HasFailure()) break;
    }
    std::cout << cycles << " kills in " << msSince(start) << " ms; the slowest next writer took " << slowest << " ms\n";
}

namespace {
class aftercrash : public tills {};
}  // namespace

// The semaphore file left with a dead count (01 01 05 00) and nobody holding it, over an
// index that is whole: the next desktop takes the dead section over, finds every tag as
// a build would make it, and writes nothing to the index.
TEST_F(aftercrash, aDeadCountOverAWholeIndexLeavesTheIndexAsItWas)
{
    {
        auto t = till();
        for (int i = 1; i <= 40; ++i)
            ASSERT_EQ(t->ask("append W" + std::to_string(i) + " " + std::to_string(i)).substr(0, 2), "A ");
    }
    ASSERT_FALSE(std::filesystem::exists(semFile));  // the last one out erased it
    const std::string before = dir.read("ventas.mdx");
    dir.write("ventas.@S@", std::string("\x01\x01\x05\x00", 4));
    {
        auto t = till();
        EXPECT_EQ(numbers(t->ask("walk 1")).size(), 41u);
        // The dead count was taken over (and the section ended as a writer ends it).
        const std::vector<int> sem = semaphoreRecord();
        ASSERT_EQ(sem.size(), 4u);
        EXPECT_EQ(sem[1], 0);
    }
    const std::string after = dir.read("ventas.mdx");
    EXPECT_EQ(after.size(), before.size()) << "the index grew";
    EXPECT_TRUE(after == before) << "the index was written";
    openShared();
    expectTagsWhole(stresscheck::ReadTable());
    CloseArea();
}

// Writers killed between their records and their keys while two other desktops keep the
// table open: each mend builds the short tags into blocks no tag reaches any more (those
// an earlier mend left), so the index file stays within twice a rebuild's size, and every
// tag is whole. Alone, the next open writes the file anew at a rebuild's size.
TEST_F(aftercrash, mendsWhileOthersHoldTheIndexReuseItsSpace)
{
    auto holder = till();
    auto watcher = till();
    for (int cut = 1; cut <= 20; ++cut) {
        SCOPED_TRACE(cut);
        auto dead = till();
        ASSERT_EQ(dead->ask("stop keys"), "ok");
        ASSERT_EQ(dead->ask("append K" + std::to_string(cut) + " " + std::to_string(1000 + cut)), "stopped");
        dead->kill();
        ASSERT_EQ(holder->ask("append H" + std::to_string(cut) + " " + std::to_string(2000 + cut)).substr(0, 2), "A ");
    }
    const std::size_t mended = dir.read("ventas.mdx").size();
    for (int tag = 1; tag <= 3; ++tag) {
        openShared();
        const auto rows = stresscheck::ReadTable();
        CloseArea();
        EXPECT_EQ(numbers(watcher->ask("walk " + std::to_string(tag))), stresscheck::ExpectedOrder(rows, tag));
    }
    holder.reset();
    watcher.reset();
    openExclusive(path);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    Reindex();
    CloseArea();
    const std::size_t rebuilt = dir.read("ventas.mdx").size();
    EXPECT_LE(mended, 2 * rebuilt) << "after 20 mends " << mended << " bytes, a rebuild " << rebuilt;
}
