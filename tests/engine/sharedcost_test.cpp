// A shared table at network cost: a desktop keeps what it read of the index between moves
// while nobody else writes, yet every move and seek after another desktop's write section
// sees that write; and the file calls of a seek, a move and an append stay where they are.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvndx.h"
#include "engine/dvutils.h"
#include "engine/navigate.h"
#include "engine/reclocks.h"
#include "engine/startup.h"
#include "engine/udvfds.h"
#include "engine/workarea.h"
#include "platform/core/datalink.h"
#include "platform/core/events.h"
#include "platform/core/filecalls.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/sharedtable.h"
#include "tests/support/testsupport.h"

using namespace engine;
using sharedtable::code;
using sharedtable::join;
using testsupport::ProgramSession;

namespace {

// Record writes as the program makes them, each committed (the table's header and end
// mark written with every append, every index write committed), for one scope.
class ProgramWrites {
public:
    ProgramWrites() : flush_(FlushOnWrite()), index_(IndexFlush())
    {
        SetFlushOnWriteState(true);
        SetIndexFlushState(true);
    }
    ~ProgramWrites()
    {
        SetFlushOnWriteState(flush_);
        SetIndexFlushState(index_);
    }
    ProgramWrites(const ProgramWrites&) = delete;
    ProgramWrites& operator=(const ProgramWrites&) = delete;

private:
    bool flush_, index_;
};

class SharedCostTest : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real expression language, index layer and semaphores
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // Codes C00010, C00020, ... with a production index tagged CODIGO, open shared (or
    // exclusive) in area 1 with the tag in control.
    std::string articles(int count, bool exclusive = false)
    {
        const std::string path = createTable("art.dbf");
        open(1, path, true);
        for (int i = 1; i <= count; ++i) {
            add(code(10 * i), i);
            model[code(10 * i)] = i;
        }
        EXPECT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, "")) << LastErrorText();
        CloseArea();
        open(1, path, exclusive);
        EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
        EXPECT_TRUE(SetOrderToTag("CODIGO"));
        return path;
    }

    static std::string current() { return SlotText(FieldAddress(1)); }

    // Every key read once, so the nodes of the tag are known to this desktop.
    void readAll()
    {
        GoTop();
        while (!dEOF()) Skip(1);
        for (const auto& [key, record] : model) ASSERT_TRUE(Find(key)) << key;
    }

    // The tag walked from the top: the codes in key order, as this desktop sees them.
    static std::vector<std::string> walked()
    {
        std::vector<std::string> seen;
        GoTop();
        for (std::size_t guard = 0; !dEOF() && guard < 100000; ++guard) {
            seen.push_back(current());
            Skip(1);
        }
        return seen;
    }

    std::vector<std::string> expected() const
    {
        std::vector<std::string> keys;
        for (const auto& [key, record] : model) keys.push_back(key);
        return keys;
    }

    std::map<std::string, int> model;  // code -> record
};

using sharedcost = SharedCostTest;

}  // namespace

// The other desktop appends keys into the leaves this one has read (splitting them as they
// fill) and rewrites keys; after each of its write sections this desktop's very next seek
// or move sees the change, from the key it stands on, in both directions.
TEST_F(sharedcost, EveryMoveAfterAnotherDesktopsWriteSeesIt)
{
    const std::string path = articles(300);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    int records = 300;
    for (int round = 1; round <= 60; ++round) {
        // This desktop stands on a key; the other puts one right after it.
        const int at = 10 * (1 + (round * 37) % 300);
        if (!model.count(code(at))) continue;  // moved away by a rewrite
        ASSERT_TRUE(Find(code(at))) << round;
        const std::string added = code(at + 1 + round % 9);
        if (model.count(added)) continue;
        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("append " + added + " " + std::to_string(round)), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        model[added] = ++records;
        Skip(1);  // the next move
        ASSERT_EQ(current(), added) << round;
        EXPECT_EQ(RecNo(), records);
        Skip(-1);
        EXPECT_EQ(current(), code(at)) << round;
        ASSERT_TRUE(Find(added)) << round;
        EXPECT_EQ(RecNo(), records);

        if (round % 5 != 0) continue;
        // A key rewritten: gone from its place, found at its new one, last in the walk.
        const auto victim = model.begin();
        const std::string moved = "Z" + std::to_string(10000 + round);
        const int record = victim->second;
        ASSERT_TRUE(Find(victim->first));
        ASSERT_EQ(other.ask("rlock " + std::to_string(record)), "1");
        ASSERT_EQ(other.ask("replace " + std::to_string(record) + " " + moved), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        const std::string old = victim->first;
        model.erase(victim);
        model[moved] = record;
        EXPECT_FALSE(Find(old)) << round;  // the next seek
        ASSERT_TRUE(Find(moved)) << round;
        EXPECT_EQ(RecNo(), record);
        GoBottom();
        EXPECT_EQ(current(), moved) << round;
    }
    EXPECT_EQ(walked(), expected());
}

// A walk in progress: the other desktop appends right after the key this one stands on and
// past the last key; the walk meets every one of them, in order, and ends after the last.
TEST_F(sharedcost, AWalkMeetsKeysAddedAheadOfIt)
{
    const std::string path = articles(120);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    int records = 120;
    std::vector<std::string> seen;
    GoTop();
    for (int step = 0; !dEOF() && step < 1000; ++step) {
        seen.push_back(current());
        if (step % 3 == 0) {
            const int n = std::stoi(current().substr(1));
            // Right after the current key, or past every key there is.
            const std::string ahead = step % 2 == 0 ? code(n + 5) : code(90000 + step);
            if (!model.count(ahead)) {
                ASSERT_EQ(other.ask("alock"), "1");
                ASSERT_EQ(other.ask("append " + ahead), "0|");
                ASSERT_EQ(other.ask("unlock"), "ok");
                model[ahead] = ++records;
            }
        }
        Skip(1);
    }
    const std::vector<std::string> all = expected();
    for (std::size_t i = 0; i < all.size(); ++i) ASSERT_EQ(i < seen.size() ? seen[i] : "", all[i]) << i;
    EXPECT_EQ(seen.size(), all.size());
}

// A move or seek takes no section: with another desktop in, a desktop that walks and seeks
// neither locks nor writes the semaphore file (nor any other), and its bytes stay as they
// were.
TEST_F(sharedcost, MovesAndSeeksLeaveTheSemaphoreFileAlone)
{
    const std::string path = articles(200);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    std::ifstream before(ChangeExtension(path, "@S@"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(before)), std::istreambuf_iterator<char>());
    const platform::FileCallCounts at = platform::fileCalls();
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(Find(code(10 * (1 + (i * 13) % 200))));
        Skip(1);
        Skip(-1);
        Go(1 + i);
    }
    GoTop();
    GoBottom();
    const platform::FileCallCounts spent = platform::fileCalls() - at;
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(spent.of(platform::FileCall::Lock), 0);
    EXPECT_EQ(spent.of(platform::FileCall::Write), 0);
    std::ifstream after(ChangeExtension(path, "@S@"), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(after)), std::istreambuf_iterator<char>()), bytes);
}

// The other desktop holds its write section with its new key already in the file; this
// desktop's move or seek, begun without a section, does not stand: it waits for the
// section (its first pause is the other's cue to end it) and then shows the finished write.
TEST_F(sharedcost, AMoveMeetingAWriteSectionWaitsForItAndSeesTheWholeWrite)
{
    const std::string path = articles(100);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    struct Case {
        const char* what;
        int standOn;  // the code this desktop stands on first
        int added;    // the code the other desktop appends
        std::function<void(const std::string& added)> move;
    };
    const Case cases[] = {
        {"seek of the new key", 100, 105, [](const std::string& added) { EXPECT_TRUE(Find(added)); }},
        {"step forward onto it", 200, 205, [](const std::string&) { Skip(1); }},
        {"step back onto it", 310, 305, [](const std::string&) { Skip(-1); }},
        {"the last record", 400, 5000, [](const std::string&) { GoBottom(); }},
    };
    int records = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string added = code(c.added);
        ASSERT_TRUE(Find(code(c.standOn)));
        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("hold " + added), "inside|0|");
        model[added] = ++records;
        int pauses = 0;
        platform::setWaitMessagesHook([&] {
            if (pauses++ == 0) {
                EXPECT_EQ(other.ask("go"), "ok");
            }
        });
        c.move(added);
        platform::setWaitMessagesHook(nullptr);
        EXPECT_GE(pauses, 1) << "the move did not wait for the write section";
        if (pauses == 0) {
            EXPECT_EQ(other.ask("go"), "ok");  // so that the checks below end
        }
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(current(), added);
        EXPECT_EQ(RecNo(), records);
        ASSERT_EQ(other.ask("unlock"), "ok");
    }
    EXPECT_EQ(walked(), expected());
}

// The walks to the ends of a WHILE range run without a section too: with the other
// desktop inside its write section, its new record in the range already in the file, the
// walk waits for the section and ends on that record.
TEST_F(sharedcost, AWalkToAnEndOfAWhileRangeMeetingAWriteSectionWaitsAndEndsOnTheNewRecord)
{
    const std::string path = articles(100);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    struct Case {
        const char* what;
        void (*walk)();
        int added;
    };
    const Case cases[] = {{"to the last record of the range", GoBottomWhile, 595},
                          {"to the first record of the range", GoTopWhile, 5}};
    int records = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Find(code(300)));
        Set_While_To("CODIGO < \"C006\"");
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        const std::string added = code(c.added);
        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("hold " + added), "inside|0|");
        model[added] = ++records;
        int pauses = 0;
        platform::setWaitMessagesHook([&] {
            if (pauses++ == 0) {
                EXPECT_EQ(other.ask("go"), "ok");
            }
        });
        c.walk();
        platform::setWaitMessagesHook(nullptr);
        EXPECT_GE(pauses, 1) << "the walk did not wait for the write section";
        if (pauses == 0) {
            EXPECT_EQ(other.ask("go"), "ok");  // so that the checks below end
        }
        ASSERT_EQ(other.ask("unlock"), "ok");
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(current(), added);
        EXPECT_EQ(RecNo(), records);
        Set_While_To("");
    }
    EXPECT_EQ(walked(), expected());
}

// A change of order begun without a section while the other desktop holds its write
// section (a record numbered 0 already in the file): it waits for the section, ends in
// the order asked on the record it stood on, and that order shows the new record first.
TEST_F(sharedcost, AChangeOfOrderMeetingAWriteSectionWaitsAndEndsInTheOrderAsked)
{
    const std::string path = createTable("art.dbf");
    open(1, path, true);
    for (int i = 1; i <= 60; ++i) add(code(10 * i), i);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}, {"NUM", "NUM", "", false, false}}, ""))
        << LastErrorText();
    CloseArea();
    open(1, path, false);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    ASSERT_TRUE(SetOrderToTag("CODIGO"));
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    ASSERT_TRUE(Find(code(250)));
    ASSERT_EQ(other.ask("alock"), "1");
    ASSERT_EQ(other.ask("hold " + code(255)), "inside|0|");
    int pauses = 0;
    platform::setWaitMessagesHook([&] {
        if (pauses++ == 0) {
            EXPECT_EQ(other.ask("go"), "ok");
        }
    });
    EXPECT_TRUE(SetOrderToTag("NUM"));
    platform::setWaitMessagesHook(nullptr);
    EXPECT_GE(pauses, 1) << "the change of order did not wait for the write section";
    if (pauses == 0) {
        EXPECT_EQ(other.ask("go"), "ok");  // so that the checks below end
    }
    ASSERT_EQ(other.ask("unlock"), "ok");
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(CurrentTagName(), "NUM");
    EXPECT_EQ(current(), code(250));
    Skip(-1);
    EXPECT_EQ(current(), code(240));
    GoTop();
    EXPECT_EQ(current(), code(255));
    EXPECT_EQ(RecNo(), 61);
    Skip(1);
    EXPECT_EQ(current(), code(10));
}

// A leaf the other desktop is half-way through writing (inside its write section) is read
// by a seek begun without a section: garbage, an empty block or entries moved one place
// on. The seek does not stand: it raises nothing, waits for the section to end and finds
// the key in the leaf as written back; every key is still there after.
TEST_F(sharedcost, ATornLeafReadWithoutASectionIsThrownAwayAndReadAgain)
{
    for (const char* how : {"ff", "zero", "shifted"}) {
        SCOPED_TRACE(how);
        const std::string path = articles(300);
        ProgramSession other({VENDARO_ENGINEPROBE});
        join(other, path);
        const std::string last = code(3000);
        GoTop();  // the first leaf known here, not the last one
        ASSERT_EQ(other.ask("tear " + last + " " + how), "torn");
        int pauses = 0;
        platform::setWaitMessagesHook([&] {
            if (pauses++ == 0) {
                EXPECT_EQ(other.ask("mend"), "ok");
            }
        });
        const bool found = Find(last);
        platform::setWaitMessagesHook(nullptr);
        EXPECT_GE(pauses, 1) << "the seek did not wait for the write section";
        if (pauses == 0) {
            EXPECT_EQ(other.ask("mend"), "ok");  // so that the checks below end
        }
        EXPECT_TRUE(found);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(RecNo(), 300);
        EXPECT_EQ(walked(), expected());
        other.finish();
        CloseAllAreas();
        EraseFiles(dir.file("art.*"));
        model.clear();
    }
}

namespace {

// A walk from one end to the other in index order (order 1) or natural order (order 0):
// the record numbers met.
std::vector<std::int32_t> walkRecords(int step)
{
    std::vector<std::int32_t> seen;
    step > 0 ? GoTop() : GoBottom();
    for (std::size_t guard = 0; ErrorCode() == 0 && !(step > 0 ? dEOF() : dBOF()) && guard < 100000; ++guard) {
        seen.push_back(RecNo());
        Skip(step);
    }
    return seen;
}

}  // namespace

// A walk over records nobody else touches asks the file's size only at its ends (the move
// to the first record and the step off the last), in either order and either direction:
// each such check is a round trip on a network folder.
TEST_F(sharedcost, AWalkChecksTheTablesSizeOnlyAtItsEnds)
{
    articles(200);
    readAll();
    for (int order : {1, 0}) {
        for (int step : {1, -1}) {
            SCOPED_TRACE(std::string(order ? "index order" : "natural order") + (step > 0 ? ", forward" : ", back"));
            Set_Order_To(order);
            const platform::FileCallCounts at = platform::fileCalls();
            const std::vector<std::int32_t> seen = walkRecords(step);
            const long sizes = (platform::fileCalls() - at).of(platform::FileCall::Size);
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
            EXPECT_EQ(seen.size(), 200u);
            EXPECT_LE(sizes, 4);  // a few at the ends, none for the 200 moves between
        }
    }
}

// In natural order a walk meets the records another desktop appends past the last one it
// knew; past the end it stays past the end, on the new phantom record, and a step back
// lands on the newest record.
TEST_F(sharedcost, ANaturalOrderWalkMeetsRecordsAppendedPastItsEnd)
{
    const std::string path = articles(20);
    Set_Order_To(0);
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    auto append = [&](const std::string& key) {
        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("append " + key), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
    };
    GoBottom();
    ASSERT_EQ(RecNo(), 20);
    append(code(7001));
    append(code(7002));
    std::vector<std::string> seen;
    for (std::size_t guard = 0; !dEOF() && guard < 100; ++guard) {
        seen.push_back(current());
        Skip(1);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{code(200), code(7001), code(7002)}));
    EXPECT_EQ(RecNo(), 23);

    append(code(7003));
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 24);
    Skip(1);
    EXPECT_EQ(ErrorCode(), errcode::kRequestBeyondRange);
    EXPECT_EQ(RecNo(), 24);
    Skip(-1);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(current(), code(7003));
    EXPECT_EQ(RecNo(), 23);
}

// Another program cuts the table short under a walk in progress, before or after the record
// the walk stands on: the walk either goes on through records still present and ends, or
// says so and leaves the records altogether; it never shows a record the file lost.
TEST_F(sharedcost, ATableCutShortUnderAWalkIsReportedOrWalkedToItsNewEnd)
{
    struct Case {
        const char* what;
        std::int32_t standOn;
        std::int32_t keep;
    };
    const Case cases[] = {
        {"cut ahead of the walk", 40, 70}, {"cut at the record stood on", 40, 39}, {"cut behind the walk", 60, 30}};
    for (const Case& c : cases) {
        for (int order : {1, 0}) {
            for (int step : {1, -1}) {
                SCOPED_TRACE(std::string(c.what) + (order ? ", index order" : ", natural order") +
                             (step > 0 ? ", forward" : ", back"));
                const std::string path = articles(100);
                Set_Order_To(order);
                Go(c.standOn);
                ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
                const TDbfTable& t = CurrentWorkArea()->table;
                const off_t size = static_cast<off_t>(t.headerLength) + static_cast<off_t>(c.keep) * t.recordLength;
                ASSERT_EQ(::truncate(path.c_str(), size), 0);

                std::vector<std::int32_t> seen;
                for (std::size_t guard = 0; ErrorCode() == 0 && !(step > 0 ? dEOF() : dBOF()) && guard < 1000; ++guard) {
                    Skip(step);
                    if (ErrorCode() == 0 && !(step > 0 ? dEOF() : dBOF())) seen.push_back(RecNo());
                }
                for (std::int32_t r : seen) EXPECT_TRUE(r >= 1 && r <= c.keep) << "record " << r;
                if (ErrorCode() != 0) {
                    EXPECT_FALSE(LastErrorText().empty());
                    SetErrorCode(0);
                    EXPECT_TRUE(dEOF());
                    EXPECT_TRUE(dBOF());
                }
                CloseAllAreas();
                EraseFiles(dir.file("art.*"));
                model.clear();
            }
        }
    }
}

namespace {

// The file calls of `times` runs of an operation, per run.
double callsPer(int times, const std::function<void(int)>& operation)
{
    const platform::FileCallCounts at = platform::fileCalls();
    for (int i = 0; i < times; ++i) operation(i);
    return static_cast<double>((platform::fileCalls() - at).total()) / times;
}

}  // namespace

// What a desktop alone on a shared table pays, in file calls, for the operations of a
// till once it has read the tag; exclusive figures beside them. A change that costs more
// calls shows here. A move or seek reads the semaphore record once at its end (and once
// more at its start after a pause of a quarter of a second: the bounds leave room for a
// few on a loaded machine).
TEST_F(sharedcost, CallsOfEachOperationStayWithinTheirBounds)
{
    struct Case {
        const char* what;
        double sharedAtMost;
        double exclusiveAtMost;
        std::function<void(int)> run;
    };
    const Case cases[] = {
        {"seek and record read", 2.1, 1.0, [](int i) { EXPECT_TRUE(Find(code(10 * (1 + (i * 7) % 200)))); }},
        {"move of a walk, keys only", 1.1, 0.1,
         [](int) {
             FindNextRec();
             if (!FoundFlag()) FindFirstRec();
         }},
        {"move of a walk reading records", 2.2, 1.05,
         [](int) {
             Skip(1);
             if (dEOF()) GoTop();
         }},
        {"append with its key", 10.1, 1.05,
         [](int i) {
             ALock();
             add(code(5000 + i), i);
             Unlock();
         }},
        {"twenty moves of a walk in one read batch", 29.6, 20.2,
         [](int) {
             ReadBatch batch;
             for (int move = 0; move < 20; ++move) {
                 Skip(1);
                 if (dEOF()) GoTop();
             }
         }},
        {"twenty moves of a walk in one run of reads", 3.2, 20.2,
         [](int) {
             ReadRun([] {
                 for (int move = 0; move < 20; ++move) {
                     Skip(1);
                     if (dEOF()) GoTop();
                 }
             });
         }},
        {"walk to the last of twenty records of a WHILE range", 7.3, 22.05,
         [](int) {
             EXPECT_TRUE(Find(code(100)));
             Set_While_To("CODIGO < \"C003\"");
             GoBottomWhile();
             EXPECT_EQ(current(), code(290));
             Set_While_To("");
         }},
        {"rewrite of the key field (going to the record first)", 13.2, 3.05,
         [](int i) {
             Go(1 + i);
             RLock();
             setText(1, code(9000 + i));
             Replace();
             Unlock();
         }},
        // As the program writes: the header and end mark with the record, each file
        // committed once.
        {"append with its key, each write committed", 13.1, 5.1,
         [](int i) {
             ProgramWrites committed;
             ALock();
             add(code(6000 + i), i);
             Unlock();
         }},
        {"rewrite of the key field, each write committed", 23.2, 7.1,
         [](int i) {
             ProgramWrites committed;
             Go(101 + i);
             RLock();
             setText(1, code(9500 + i));
             Replace();
             Unlock();
         }},
    };
    for (bool exclusive : {false, true}) {
        articles(200, exclusive);
        readAll();
        GoTop();
        for (const Case& c : cases) {
            const double per = callsPer(100, c.run);
            EXPECT_EQ(ErrorCode(), 0) << c.what << ": " << LastErrorText();
            EXPECT_LE(per, exclusive ? c.exclusiveAtMost : c.sharedAtMost)
                << c.what << (exclusive ? " exclusive" : " shared");
            std::printf("%s %s: %.2f\n", exclusive ? "exclusive" : "shared", c.what, per);
        }
        CloseAllAreas();
        EraseFiles(dir.file("art.*"));
        model.clear();
    }
}

namespace {

// The readers byte and the change counter of the table's semaphore file, as any desktop
// reads them.
std::pair<int, int> semaphoreRecord(const std::string& table)
{
    std::ifstream in(ChangeExtension(table, "@S@"), std::ios::binary);
    unsigned char bytes[4] = {};
    in.read(reinterpret_cast<char*>(bytes), 4);
    return {bytes[1], bytes[2] | (bytes[3] << 8)};
}

}  // namespace

// A batch of moves that writes: the rewrite and the append of this desktop take their
// write section inside its own read section, count one change each, and leave the reader's
// count behind; once the batch ends the readers byte is 0 and the other desktop writes and
// sees both changes.
TEST_F(sharedcost, AWriteInsideABatchOfMovesTakesItsSection)
{
    const std::string path = articles(50);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    const int counter = semaphoreRecord(path).second;
    {
        ReadBatch batch;
        EXPECT_EQ(semaphoreRecord(path).first, 1);
        ASSERT_TRUE(Find(code(20)));
        ASSERT_TRUE(RLock());
        setText(1, "Z00002");
        Replace();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        Unlock();
        ASSERT_TRUE(ALock());
        add(code(15), 51);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        Unlock();
        EXPECT_EQ(semaphoreRecord(path), std::make_pair(1, counter + 2));
        EXPECT_FALSE(Find(code(20)));
        ASSERT_TRUE(Find(code(15)));
        Skip(1);
        EXPECT_EQ(current(), code(30));
        GoBottom();
        EXPECT_EQ(current(), "Z00002");
    }
    EXPECT_EQ(semaphoreRecord(path).first, 0);
    ASSERT_EQ(other.ask("alock"), "1");
    ASSERT_EQ(other.ask("append C00025"), "0|");
    ASSERT_EQ(other.ask("unlock"), "ok");
    model.erase(code(20));
    model["Z00002"] = 2;
    model[code(15)] = 51;
    model[code(25)] = 52;
    EXPECT_EQ(walked(), expected());
}

// Another desktop's write made between two batches shows in the second, from its first
// move; inside one batch the moves go on from what the batch began with.
TEST_F(sharedcost, ABatchSeesWritesMadeBeforeItBegan)
{
    const std::string path = articles(40);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    for (int round = 1; round <= 10; ++round) {
        const std::string added = code(10 * round + 5);
        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("append " + added), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        model[added] = 40 + round;
        ReadBatch batch;
        ASSERT_TRUE(Find(code(10 * round))) << round;
        Skip(1);
        EXPECT_EQ(current(), added) << round;
        Skip(1);
        EXPECT_EQ(current(), code(10 * round + 10)) << round;
    }
    EXPECT_EQ(walked(), expected());
}

namespace {

// The bytes of a table file.
std::string fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::uint32_t headerCount(const std::string& bytes)
{
    auto b = [&](int i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[static_cast<std::size_t>(i)]));
    };
    return b(4) | (b(5) << 8) | (b(6) << 16) | (b(7) << 24);
}

}  // namespace

// Appends as the program writes them, by this desktop and another in turn: once the append
// lock is given up, the file holds the header with the count, every record whole and the
// end mark right after the last one, bytes 16-27 another program stores (before the table
// is opened or between appends) are kept, and a production flag changed in between is
// written with the header; the other desktop finds each record under its key at once. The
// table closed, the file ends the same way.
TEST_F(sharedcost, AppendsAsTheProgramWritesThemLeaveHeaderRecordsAndEndMarkWhole)
{
    const std::string path = articles(20);
    std::string stored = "SHOPSTORED12";
    auto store = [&](const std::string& bytes, std::streamoff at) {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(at);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    };
    store(stored, 16);
    const TDbfTable& t = CurrentWorkArea()->table;
    const std::size_t header = t.headerLength, length = t.recordLength;
    ProgramWrites committed;
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    std::vector<std::string> codes;
    for (int n = 1; n <= 20; ++n) codes.push_back(code(10 * n));
    auto check = [&](const std::string& when) {
        SCOPED_TRACE(when);
        const std::string bytes = fileBytes(path);
        const std::size_t records = codes.size();
        ASSERT_EQ(bytes.size(), header + records * length + 1);
        EXPECT_EQ(static_cast<unsigned char>(bytes.back()), kDbfEndOfFile);
        EXPECT_EQ(headerCount(bytes), records);
        EXPECT_EQ(bytes.substr(16, 12), stored);
        for (std::size_t r = 0; r < records; ++r) {
            EXPECT_EQ(bytes[header + r * length], ' ') << "record " << r + 1;
            EXPECT_EQ(bytes.substr(header + r * length + 1, 6), codes[r]) << "record " << r + 1;
        }
    };
    for (int round = 1; round <= 6; ++round) {
        const std::string mine = code(3000 + round), theirs = code(4000 + round);
        if (round == 3) {
            stored = "OTHERPROGRAM";
            store(stored, 16);
        }
        if (round == 4) SetProductionFlag(!ProductionFlag());
        ASSERT_TRUE(ALock());
        add(mine, round);
        Unlock();
        codes.push_back(mine);
        check("this desktop's append " + std::to_string(round));
        EXPECT_EQ(fileBytes(path)[28] != 0, ProductionFlag());
        EXPECT_EQ(other.ask("seek " + mine), std::to_string(codes.size()));
        EXPECT_EQ(other.ask("walk"), std::to_string(codes.size()));

        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("append " + theirs + " " + std::to_string(round)), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        codes.push_back(theirs);
        check("the other desktop's append " + std::to_string(round));
        ASSERT_TRUE(Find(theirs));
        EXPECT_EQ(RecNo(), static_cast<std::int32_t>(codes.size()));
    }
    EXPECT_EQ(other.finish(), 0);
    CloseAllAreas();
    check("closed");
}

// A rewrite that changes no key (the price of an article) reads no node of the tags: they
// are asked whether they hold the record only when the rewrite moves their entry. Before
// each rewrite the other desktop appends, so that nothing this desktop knew of the index
// is trusted any more; the move to the record reads the controlling tag's nodes, the other
// tag's are not read at all.
TEST_F(sharedcost, ARewriteThatKeepsEveryKeyReadsNoIndexNode)
{
    const std::string path = createTable("art.dbf");
    open(1, path, true);
    for (int i = 1; i <= 300; ++i) add(code(10 * i), i);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}, {"NUM", "NUM", "", false, false}}, ""))
        << LastErrorText();
    CloseArea();
    open(1, path);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    ASSERT_TRUE(SetOrderToTag("CODIGO"));
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    for (int i = 1; i <= 20; ++i) {
        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("append " + code(7000 + i) + " " + std::to_string(400 + i)), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        const std::int32_t record = 1 + (i * 37) % 300;
        Go(record);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        const platform::FileCallCounts at = platform::fileCalls();
        ASSERT_TRUE(RLock());
        SetSlotDouble(FieldAddress(3), 100.5 + i);
        Replace();
        Unlock();
        const platform::FileCallCounts spent = platform::fileCalls() - at;
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        // The semaphore record and the stored record; no node.
        EXPECT_EQ(spent.of(platform::FileCall::Read), 2) << spent.text();
        ASSERT_TRUE(SetOrderToTag("NUM"));
        ASSERT_TRUE(Find(std::to_string(record)));
        EXPECT_EQ(RecNo(), record);
        EXPECT_EQ(SlotDouble(FieldAddress(3)), 100.5 + i);
        ASSERT_TRUE(SetOrderToTag("CODIGO"));
    }
}

// A run of reads (ReadRun) begun while the other desktop holds its write section, its new
// key already in the file between two keys the run walks: the run waits for the section
// (its first pause is the other's cue to end it) and then shows the whole write, the new
// key in its place, as a walk would after the write.
TEST_F(sharedcost, ARunOfReadsMeetingAWriteSectionWaitsAndShowsTheWholeWrite)
{
    const std::string path = articles(100);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    ASSERT_EQ(other.ask("alock"), "1");
    ASSERT_EQ(other.ask("hold " + code(105)), "inside|0|");
    model[code(105)] = 101;
    int pauses = 0;
    platform::setWaitMessagesHook([&] {
        if (pauses++ == 0) {
            EXPECT_EQ(other.ask("go"), "ok");
        }
    });
    std::vector<std::string> seen;
    ReadRun([&] {
        seen.clear();
        if (!Find(code(50))) return;
        for (int move = 0; move < 12 && !dEOF(); ++move) {
            seen.push_back(current());
            Skip(1);
        }
    });
    platform::setWaitMessagesHook(nullptr);
    EXPECT_GE(pauses, 1) << "the run did not wait for the write section";
    if (pauses == 0) {
        EXPECT_EQ(other.ask("go"), "ok");  // so that the checks below end
    }
    ASSERT_EQ(other.ask("unlock"), "ok");
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    std::vector<std::string> want;
    for (auto it = model.find(code(50)); it != model.end() && want.size() < 12; ++it) want.push_back(it->first);
    EXPECT_EQ(seen, want);
    EXPECT_EQ(walked(), expected());
}

// Inside a run of reads the records come from one read of their neighbours. The other
// desktop rewrites one of them after the run has read that block: the run, which cannot
// have seen the new bytes, is run again and shows them, and what it shows equals a walk
// made after the write. Another desktop's bytes read that way never stand.
TEST_F(sharedcost, ARunWhoseRecordsWereRewrittenMeanwhileIsRunAgainAndShowsTheNewBytes)
{
    struct Case {
        const char* what;
        int record;        // the record the other desktop rewrites
        const char* code;  // its new code, in the same place of the order
    };
    const Case cases[] = {{"a record ahead of the run", 20, "C00205"}, {"a record already shown", 2, "C00015"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = articles(200);
        readAll();
        ProgramSession other({VENDARO_ENGINEPROBE});
        join(other, path);
        int runs = 0;
        long readsAfterTheWrite = -1;
        std::vector<std::string> first, seen;
        ReadRun([&] {
            ++runs;
            seen.clear();
            if (!Find(code(10))) return;
            platform::FileCallCounts at{};
            for (int move = 0; move < 30 && !dEOF(); ++move) {
                seen.push_back(current());
                if (runs == 1 && move == 4) {
                    EXPECT_EQ(other.ask("rlock " + std::to_string(c.record)), "1");
                    EXPECT_EQ(other.ask("replace " + std::to_string(c.record) + " " + c.code), "0|");
                    EXPECT_EQ(other.ask("unlock"), "ok");
                    at = platform::fileCalls();
                }
                Skip(1);
            }
            if (runs == 1) {
                readsAfterTheWrite = (platform::fileCalls() - at).of(platform::FileCall::Read);
                first = seen;
            }
        });
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(runs, 2);
        // The first run read its records from the block it read before the write.
        EXPECT_EQ(readsAfterTheWrite, 0);
        EXPECT_EQ(first.size(), 30u);
        model.erase(code(10 * c.record));
        model[c.code] = c.record;
        std::vector<std::string> want = expected();
        want.resize(30);
        EXPECT_EQ(seen, want);
        EXPECT_EQ(walked(), expected());
        other.finish();
        CloseAllAreas();
        EraseFiles(dir.file("art.*"));
        model.clear();
    }
}

namespace {

// A dataset over the shared table in CODIGO order, with a grid of `rows` rows and a
// calculated field whose handler runs `onCalc` for every record it computes.
class GridTable {
public:
    GridTable(const std::string& name, const std::string& path, int rows)
    {
        table.SetName(name);
        table.SetDbfFileName(path);
        table.AddField<platform::StringField>("CODIGO");
        table.AddField<TDvIntegerField>("NUM");
        table.AddField<TDvIntegerField>("DOBLE", platform::FieldKind::Calculated);
        table.OnCalcFields = [this](platform::DataSet& d) {
            if (onCalc) onCalc();
            d.FieldByName("DOBLE").SetAsInteger(d.FieldByName("NUM").AsInteger() * 2);
        };
        if (rows > 0) {
            grid.SetDataSource(&source);
            grid.SetBufferCount(rows);
            source.SetDataSet(&table);
        }
        table.Open();
        table.SetIndexTo("");
        table.SetOrderToTag("CODIGO");
        table.First();
    }
    ~GridTable() { source.SetDataSet(nullptr); }

    // The rows the grid shows: "code/num/double".
    std::vector<std::string> rows()
    {
        std::vector<std::string> shown;
        const int active = grid.ActiveRecord();
        for (int r = 0; r < grid.RecordCount(); ++r) {
            grid.SetActiveRecord(r);
            shown.push_back(row());
        }
        grid.SetActiveRecord(active);
        return shown;
    }

    std::string row()
    {
        return TrimTrailing(table.FieldByName("CODIGO").AsString()) + "/" + table.FieldByName("NUM").AsString() + "/" +
               table.FieldByName("DOBLE").AsString();
    }

    TDvFileDataSet table;
    platform::DataSource source;
    platform::DataLink grid;
    std::function<void()> onCalc;
};

}  // namespace

// A grid's window filled while another desktop rewrites a record of it, and a totals walk
// over the dataset while another desktop appends a record into it: each is run again
// from where it began, and the window shows, and the totals sum, what a fresh read after
// the write shows and sums.
TEST_F(sharedcost, TheWindowAndTheTotalsOfARunMadeAgainEqualAFreshRead)
{
    const std::string path = articles(60);
    CloseAllAreas();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    auto fresh = [&] {
        GridTable t("FRESH", path, 8);
        t.table.First();
        return t.rows();
    };

    GridTable window("WINDOW", path, 8);
    bool armed = true;
    window.onCalc = [&] {
        if (!armed) return;
        armed = false;
        EXPECT_EQ(other.ask("rlock 5"), "1");
        EXPECT_EQ(other.ask("replace 5 C00055"), "0|");
        EXPECT_EQ(other.ask("unlock"), "ok");
    };
    window.table.First();
    EXPECT_FALSE(armed);
    const std::vector<std::string> shown = window.rows();
    EXPECT_EQ(shown, fresh());
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown[4], "C00055/5/10");

    // The totals: NUM summed over the lines from the first, from zero each time it runs.
    GridTable lines("LINES", path, 0);
    armed = true;
    lines.onCalc = [&] {
        if (!armed) return;
        armed = false;
        EXPECT_EQ(other.ask("alock"), "1");
        EXPECT_EQ(other.ask("append C00001 700"), "0|");
        EXPECT_EQ(other.ask("unlock"), "ok");
    };
    int runs = 0;
    long sum = 0, count = 0;
    auto totals = [&] {
        runs = 0;
        lines.table.RunReads([&] {
            ++runs;
            sum = count = 0;
            lines.table.First();
            for (; !lines.table.Eof(); lines.table.Next()) {
                sum += lines.table.FieldByName("DOBLE").AsInteger();
                ++count;
            }
        });
    };
    long freshSum = 0;
    for (int i = 1; i <= 60; ++i) freshSum += 2 * i;
    totals();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(count, 61);
    EXPECT_EQ(sum, freshSum + 1400);
    // Nobody writing: once.
    totals();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(count, 61);
    EXPECT_EQ(sum, freshSum + 1400);
}

// Opening a shared table checks that its last record has its entry in every tag. On a tag
// of one key repeated over every record that check looks at the two ends of the run
// instead of reading the whole tag, whether the last record came with a rebuild (at the
// run's end) or was appended afterwards (at its front).
TEST_F(sharedcost, OpeningATableWhoseTagRepeatsOneKeyReadsNoMoreThanItsEnds)
{
    const std::string path = createTable("art.dbf");
    open(1, path, true);
    for (int i = 1; i <= 20000; ++i) add(code(7), i % 9000);
    ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, "")) << LastErrorText();
    CloseArea();
    const auto readsToOpen = [&] {
        const platform::FileCallCounts at = platform::fileCalls();
        open(1, path, false);
        EXPECT_TRUE(SetIndexTo("")) << LastErrorText();
        const long reads = (platform::fileCalls() - at).of(platform::FileCall::Read);
        return reads;
    };
    EXPECT_LT(readsToOpen(), 40);
    ALock();
    add(code(7), 1);  // the new record's entry goes to the front of the run
    Unlock();
    CloseArea();
    EXPECT_LT(readsToOpen(), 40);
    ASSERT_TRUE(SetOrderToTag("CODIGO"));
    long count = 0;
    for (GoTop(); !dEOF(); Skip(1)) ++count;
    EXPECT_EQ(count, 20001);
    CloseArea();
}

// The record this desktop stands on gets another key from the other desktop; changing the
// order then finds the record under the key it has now, not the one this desktop read.
TEST_F(sharedcost, AnOrderOrRangeChangeFindsTheCurrentRecordUnderTheKeyAnotherDesktopGaveIt)
{
    const std::string path = articles(40);
    readAll();
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    struct Case {
        const char* how;
        int record;
        const char* moved;
    };
    for (const Case& c : {Case{"order", 12, "Z00012"}, Case{"natural", 7, "A00007"}, Case{"range", 21, "Z00021"},
                          Case{"range off", 30, "A00030"}}) {
        SCOPED_TRACE(c.how);
        const std::string how = c.how;
        ASSERT_TRUE(Find(code(10 * c.record)));
        // The key it had stays in the tag, under another record.
        ASSERT_EQ(other.ask("alock"), "1");
        ASSERT_EQ(other.ask("append " + code(10 * c.record)), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        ASSERT_EQ(other.ask("rlock " + std::to_string(c.record)), "1");
        ASSERT_EQ(other.ask("replace " + std::to_string(c.record) + " " + c.moved), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        if (how == "order" || how == "natural") {
            if (how == "natural") {
                EXPECT_TRUE(SetOrderToTag(""));
            }
            EXPECT_TRUE(SetOrderToTag("CODIGO")) << LastErrorText();
        } else {
            Set_While_To(how == "range" ? "CODIGO>=\"A\"" : "");
        }
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(RecNo(), c.record);
        EXPECT_EQ(current(), c.moved);
        Skip(-1);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        Set_While_To("");
    }
}
