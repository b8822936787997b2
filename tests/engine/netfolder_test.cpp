// A shared table on a network folder, where every file call is a round trip to the server:
// the calls each operation of the table component makes, by kind, as the platform's own
// counter sees them on the local disk; and whatever a desktop keeps between operations, a
// change another desktop makes is seen by the very next operation.
//
// A read operation may skip its opening read of the semaphore file when this desktop read
// it less than a quarter of a second before (semaphore.h); on a slow machine that image may
// have aged between two operations, so the reads of the semaphore file are allowed one
// more than the quiet count. Every other kind is exact.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/startup.h"
#include "engine/udvfds.h"
#include "platform/core/events.h"
#include "platform/core/filecalls.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/sharedtable.h"
#include "tests/support/testsupport.h"

using namespace engine;
using platform::FileCall;
using platform::FileCallCounts;
using sharedtable::code;
using sharedtable::join;
using testsupport::ProgramSession;

namespace {

// What an operation costs on a quiet machine, by kind in the counter's order: open, close,
// read, write, lock, lock test, seek, size, truncate, commit, map.
using Cost = std::array<long, platform::kFileCallKinds>;

void expectCost(const FileCallCounts& spent, const Cost& quiet, const char* what)
{
    SCOPED_TRACE(std::string(what) + ": " + spent.text());
    for (std::size_t k = 0; k < platform::kFileCallKinds; ++k) {
        const auto kind = static_cast<FileCall>(k);
        if (kind == FileCall::Read) {
            EXPECT_GE(spent.of(kind), quiet[k]);
            EXPECT_LE(spent.of(kind), quiet[k] + 1);
        } else {
            EXPECT_EQ(spent.of(kind), quiet[k]) << platform::fileCallName(kind);
        }
    }
}

// Records enough for a tree of three levels (root, inner nodes, leaves) on the code tag.
constexpr int kDeep = 9000;

class NetFolderTest : public areatest::AreaTest {
protected:
    void SetUp() override
    {
        AreaTest::SetUp();
        EngineStartup();  // the real expression language, index layer and semaphores
        SetImmediateErrors(false);
    }
    void TearDown() override
    {
        table.reset();
        AreaTest::TearDown();
    }

    // A small table as the shop's masters are (payment methods, families): codes C00010,
    // C00020, ... numbered 1, 2, ... with a production index tagged CODIGO, open shared in
    // the table component with the tag in control.
    // `carriesReads`: the table keeps its records from one operation to the next, as the
    // sale's lines do.
    std::string small(int count, bool keepsLookUps = false, bool carriesReads = false)
    {
        const std::string path = createTable(keepsLookUps ? "fk.dbf" : carriesReads ? "fc.dbf" : "fp.dbf");
        open(1, path, true);
        for (int i = 1; i <= count; ++i) add(code(10 * i), i);
        EXPECT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}}, "")) << LastErrorText();
        CloseArea();
        table = std::make_unique<TDvDbf>();
        table->SetName("FP");
        table->SetDbfFileName(path);
        table->KeepsLookUps = keepsLookUps;
        table->CarriesReadsOver = carriesReads;
        table->Open();
        EXPECT_TRUE(table->SetIndexTo(""));
        EXPECT_TRUE(table->SetOrderToTag("CODIGO"));
        return path;
    }

    // The deep table indexed by code and by price (every price the same: one run of equal
    // keys), open in code order.
    void codeAndPriceTags()
    {
        small(kDeep);
        table->Close();
        open(1, table->DbfFileName(), true);
        ASSERT_TRUE(MakeIndexAndOpen({{"CODIGO", "CODIGO", "", false, false}, {"PRECIO", "PRECIO", "", false, false}}, ""))
            << LastErrorText();
        CloseArea();
        table->Open();
        ASSERT_TRUE(table->SetIndexTo(""));
        ASSERT_TRUE(table->SetOrderToTag("CODIGO"));
    }

    long num() { return static_cast<long>(table->FieldByName("NUM").AsInteger()); }

    // The records walked from the top in one run of reads, as the totals and the grid walk a
    // sale's lines: the sum of their numbers.
    long walk()
    {
        long sum = 0;
        table->RunReads([&] {
            sum = 0;
            table->First();
            while (!table->Eof()) {
                sum += num();
                table->Next();
            }
        });
        return sum;
    }

    // The other desktop's changes between two operations of this one, with the table
    // keeping its look-ups or its records, or neither.
    void changesSeen(bool keepsLookUps, bool carriesReads);

    // Record `n`'s number set to `value` through this table, posted.
    void renumber(int codeNumber, int value)
    {
        ASSERT_TRUE(table->FindExact(code(codeNumber)));
        table->Edit();
        table->FieldByName("NUM").SetAsInteger(value);
        table->Post();
    }

    std::unique_ptr<TDvDbf> table;
};

using netfolder = NetFolderTest;

}  // namespace

// The calls of a look-up by code in a small shared table: the first one, the same code
// again, and another code.
TEST_F(netfolder, LookUpsInASmallSharedTable)
{
    small(12);
    ASSERT_TRUE(table->FindExact(code(50)));
    FileCallCounts at = platform::fileCalls();
    ASSERT_TRUE(table->FindExact(code(50)));
    EXPECT_EQ(num(), 5);
    expectCost(platform::fileCalls() - at, {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}, "the same code again");
    at = platform::fileCalls();
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(table->FindExact(code(50)));
    const FileCallCounts fifteen = platform::fileCalls() - at;
    EXPECT_LE(fifteen.total(), 15 * 5 + 1) << fifteen.text();
    at = platform::fileCalls();
    ASSERT_TRUE(table->FindExact(code(120)));
    EXPECT_EQ(num(), 12);
    expectCost(platform::fileCalls() - at, {0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0}, "another code");
    at = platform::fileCalls();
    EXPECT_FALSE(table->FindExact(code(55)));
    expectCost(platform::fileCalls() - at, {0, 0, 6, 0, 0, 0, 0, 4, 0, 0, 0}, "a code that is not there");
}

// A small table that keeps its look-ups: the same code again reads only the change
// counter, and nothing at all inside one operation after the first; another code, a
// code that is not there, and this desktop's own write, are read again.
TEST_F(netfolder, ASmallTableKeepsItsLookUpsCheckedOncePerOperation)
{
    small(12, true);
    ASSERT_TRUE(table->FindExact(code(50)));
    FileCallCounts at = platform::fileCalls();
    ASSERT_TRUE(table->FindExact(code(50)));
    EXPECT_EQ(num(), 5);
    expectCost(platform::fileCalls() - at, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "the same code, no operations marked");

    platform::beginOperation();
    at = platform::fileCalls();
    for (int i = 0; i < 15; ++i) {
        ASSERT_TRUE(table->FindExact(code(50)));
        EXPECT_EQ(num(), 5);
    }
    expectCost(platform::fileCalls() - at, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "fifteen times in one operation");
    platform::beginOperation();
    at = platform::fileCalls();
    for (int i = 0; i < 15; ++i) ASSERT_TRUE(table->FindExact(code(50)));
    expectCost(platform::fileCalls() - at, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}, "fifteen times in the next one");

    // A code that is not there is kept as well, where its look-up left the table.
    EXPECT_FALSE(table->FindExact(code(55)));
    at = platform::fileCalls();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(table->FindExact(code(55)));
    expectCost(platform::fileCalls() - at, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "a missing code again");

    // Another code, then the first one again: each is a look-up of its own. In a new
    // operation the first reads the counter again and the new code's record; the first
    // code's record, read in that operation, and the index nodes come from memory.
    platform::beginOperation();
    at = platform::fileCalls();
    ASSERT_TRUE(table->FindExact(code(120)));
    EXPECT_EQ(num(), 12);
    ASSERT_TRUE(table->FindExact(code(50)));
    EXPECT_EQ(num(), 5);
    expectCost(platform::fileCalls() - at, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, "two codes in turn");
    // Within the operation they alternate from memory.
    at = platform::fileCalls();
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(table->FindExact(code(120)));
        EXPECT_EQ(num(), 12);
        ASSERT_TRUE(table->FindExact(code(50)));
        EXPECT_EQ(num(), 5);
    }
    expectCost(platform::fileCalls() - at, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "two codes in turn again");

    // This desktop's own write in the same operation: the next look-up reads again.
    table->Edit();
    table->FieldByName("NUM").SetAsInteger(55);
    table->Post();
    table->First();
    ASSERT_TRUE(table->FindExact(code(50)));
    EXPECT_EQ(num(), 55);
    at = platform::fileCalls();
    ASSERT_TRUE(table->FindExact(code(50)));
    EXPECT_EQ((platform::fileCalls() - at).total(), 0);
}

// The calls of a walk of fifteen records in one run of reads, as the totals and the grid
// of a sale walk its lines.
TEST_F(netfolder, AWalkOfFifteenRecordsInOneRunOfReads)
{
    small(15);
    EXPECT_EQ(walk(), 120);
    platform::beginOperation();
    FileCallCounts at = platform::fileCalls();
    EXPECT_EQ(walk(), 120);
    expectCost(platform::fileCalls() - at, {0, 0, 3, 0, 0, 0, 0, 1, 0, 0, 0}, "the walk");
    // Walked again in the same operation: every record was read in it, and the counter
    // read at the end of the first walk shows nobody wrote since; the count is taken once
    // more (the first walk began on a counter read in an earlier operation).
    at = platform::fileCalls();
    EXPECT_EQ(walk(), 120);
    expectCost(platform::fileCalls() - at, {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}, "the walk again");
}

// A table that keeps its records from one operation to the next, as the sale's lines do:
// a walk in the next operation reads the change counter and none of the records (a
// record's bytes changed in the file behind the engine's back, with no write section, go
// unseen); this table's own write and append are taken in (their records as written); a
// write through another table of this desktop on the same file, whose section this table
// does not account for, has the next walk read every record again.
TEST_F(netfolder, ATableCarryingItsReadsOverWalksTheNextOperationFromMemory)
{
    const std::string path = small(15, false, true);
    EXPECT_EQ(walk(), 120);
    platform::beginOperation();
    EXPECT_EQ(walk(), 120);
    // The closing read of the semaphore and the index leaf the walk runs off at its end;
    // the size check the first run of an operation makes. No record.
    const Cost walkFromMemory = {0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0};
    platform::beginOperation();
    FileCallCounts at = platform::fileCalls();
    EXPECT_EQ(walk(), 120);
    expectCost(platform::fileCalls() - at, walkFromMemory, "the walk in the next operation");

    renumber(50, 55);
    platform::beginOperation();
    at = platform::fileCalls();
    EXPECT_EQ(walk(), 120 - 5 + 55);
    expectCost(platform::fileCalls() - at, walkFromMemory, "after its own write");

    table->Append();
    table->FieldByName("CODIGO").SetAsString(code(160));
    table->FieldByName("NUM").SetAsInteger(16);
    table->Post();
    platform::beginOperation();
    EXPECT_EQ(walk(), 186);

    {
        std::FILE* f = std::fopen(path.c_str(), "r+b");
        ASSERT_NE(f, nullptr);
        std::string bytes(4096, '\0');
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        const std::size_t at3 = bytes.find(" C00030   3");
        ASSERT_NE(at3, std::string::npos);
        std::fseek(f, static_cast<long>(at3 + 10), SEEK_SET);
        std::fputc('9', f);
        std::fclose(f);
    }
    platform::beginOperation();
    EXPECT_EQ(walk(), 186) << "the records come from memory";

    {
        TDvDbf second;
        second.SetName("FQ");
        second.SetDbfFileName(table->DbfFileName());
        second.Open();
        ASSERT_TRUE(second.SetIndexTo(""));
        ASSERT_TRUE(second.SetOrderToTag("CODIGO"));
        ASSERT_TRUE(second.FindExact(code(40)));
        second.Edit();
        second.FieldByName("NUM").SetAsInteger(44);
        second.Post();
        second.Close();
    }
    platform::beginOperation();
    EXPECT_EQ(walk(), 186 + 6 + 40) << "read again after another table's write";
}

// The calls of opening a small shared table with its production index, and of closing it.
TEST_F(netfolder, OpeningAndClosingASmallSharedTable)
{
    small(12);
    table->Close();
    platform::beginOperation();
    FileCallCounts at = platform::fileCalls();
    table->Open();
    ASSERT_TRUE(table->SetIndexTo(""));
    ASSERT_TRUE(table->SetOrderToTag("CODIGO"));
    // A writable open also takes the append lock once to check the header's count against
    // the file's size (a count a killed desktop left behind is put right there).
    expectCost(platform::fileCalls() - at, {9, 1, 18, 4, 22, 10, 0, 6, 1, 0, 0}, "the open");
    at = platform::fileCalls();
    table->Close();
    expectCost(platform::fileCalls() - at, {2, 4, 1, 1, 7, 4, 0, 1, 0, 0, 0}, "the close");
}

// A shared index opens with one read for its file header and all its tag headers and one
// size check, however many tags it has: each further tag adds only the read of its root
// (the check that the last record has its key), not a read, a seek and a size check more.
TEST_F(netfolder, AnIndexOpensWithItsTagHeadersInOneRead)
{
    struct Case {
        const char* file;
        std::vector<std::pair<const char*, const char*>> tags;  // name, key
    };
    const std::vector<Case> cases = {
        {"one.dbf", {{"CODIGO", "CODIGO"}}},
        {"four.dbf", {{"CODIGO", "CODIGO"}, {"DOBLE", "CODIGO+CODIGO"}, {"MAYUS", "UPPER(CODIGO)"}, {"NUM", "NUM"}}},
    };
    std::vector<FileCallCounts> spent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = createTable(c.file);
        open(1, path, true);
        for (int i = 1; i <= 12; ++i) add(code(10 * i), i);
        std::vector<TagDefinition> definiciones;
        for (const auto& [tagName, key] : c.tags) definiciones.push_back({tagName, key, "", false, false});
        ASSERT_TRUE(MakeIndexAndOpen(definiciones, "")) << LastErrorText();
        CloseArea();
        open(1, path, false);
        const FileCallCounts at = platform::fileCalls();
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        spent.push_back(platform::fileCalls() - at);
        SCOPED_TRACE(spent.back().text());
        EXPECT_EQ(spent.back().of(FileCall::Size), 1);
        EXPECT_EQ(spent.back().of(FileCall::Seek), 0);
        CloseArea();
    }
    ASSERT_EQ(spent.size(), 2U);
    // The semaphore's calls and the index's open are the same for both; three tags more
    // are three root reads more.
    for (std::size_t k = 0; k < platform::kFileCallKinds; ++k) {
        const auto kind = static_cast<FileCall>(k);
        EXPECT_EQ(spent[1].of(kind) - spent[0].of(kind), kind == FileCall::Read ? 3 : 0) << platform::fileCallName(kind);
    }
}

// Between two operations of this desktop the other one changes a record's value, renames
// its code and adds a code: the very next look-up or walk here sees each change.
TEST_F(netfolder, AChangeAnotherDesktopMakesIsSeenByTheNextOperation)
{
    struct Mode {
        const char* what;
        bool keepsLookUps, carriesReads;
    };
    for (const Mode& m : {Mode{"look-ups read", false, false}, Mode{"look-ups kept", true, false},
                          Mode{"records carried over", false, true}}) {
        SCOPED_TRACE(m.what);
        changesSeen(m.keepsLookUps, m.carriesReads);
        table.reset();
        CloseAllAreas();
    }
}

void NetFolderTest::changesSeen(bool keepsLookUps, bool carriesReads)
{
    const std::string path = small(12, keepsLookUps, carriesReads);
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    ASSERT_TRUE(table->FindExact(code(30)));
    ASSERT_EQ(num(), 3);
    ASSERT_EQ(walk(), 78);

    struct Case {
        const char* what;
        const char* command;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a value changed", "renum 3 33",
         [&] {
             ASSERT_TRUE(table->FindExact(code(30)));
             EXPECT_EQ(num(), 33);
             EXPECT_EQ(walk(), 78 + 30);
         }},
        {"the code renamed", "replace 3 C00035",
         [&] {
             EXPECT_FALSE(table->FindExact(code(30)));
             ASSERT_TRUE(table->FindExact(code(35)));
             EXPECT_EQ(num(), 33);
         }},
        {"a code added", "append C00025 100",
         [&] {
             ASSERT_TRUE(table->FindExact(code(25)));
             EXPECT_EQ(num(), 100);
             EXPECT_EQ(walk(), 78 + 30 + 100);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This desktop looks the codes up once more first, in an operation of its own, so
        // that whatever it keeps is fresh; the change comes before the next operation.
        platform::beginOperation();
        table->FindExact(code(30));
        table->FindExact(code(35));
        table->FindExact(code(25));
        walk();
        const std::string command = c.command;
        if (command.rfind("append", 0) == 0) ASSERT_EQ(other.ask("alock"), "1");
        else ASSERT_EQ(other.ask("rlock 3"), "1");
        ASSERT_EQ(other.ask(command), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        platform::beginOperation();
        c.check();
    }
}

// Within one operation a shared table is read, written and closed, its files removed and
// made anew under the same name with other records, and opened again (as a transfer set
// is written while its working table stays open): nothing read from the first file is
// taken for the second, whose index opens and whose records and count are its own.
TEST_F(netfolder, ATableMadeAnewAndOpenedAgainInOneOperationIsReadAsItIsNow)
{
    const std::string path = small(12);
    platform::beginOperation();
    ASSERT_TRUE(table->FindExact(code(50)));
    EXPECT_EQ(walk(), 78);
    EXPECT_EQ(table->RecordCount(), 12);
    ASSERT_TRUE(table->FindExact(code(50)));
    table->Edit();
    table->FieldByName("NUM").SetAsInteger(55);
    table->Post();
    EXPECT_EQ(walk(), 78 + 50);
    table->Close();
    for (const char* ext : {".dbf", ".mdx"}) std::remove((path.substr(0, path.size() - 4) + ext).c_str());

    small(5);  // the same file name, five records, the same work area
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i == 0 ? "opened anew" : "read again");
        EXPECT_TRUE(table->SetOrderToTag("CODIGO")) << LastErrorText();
        EXPECT_EQ(table->RecordCount(), 5);
        EXPECT_EQ(walk(), 15);
        ASSERT_TRUE(table->FindExact(code(50)));
        EXPECT_EQ(num(), 5);
        EXPECT_FALSE(table->FindExact(code(120)));
    }
}

// Emptied and packed while open, in the operation that read it: the next reads are the
// file's as the zap and the pack left it.
TEST_F(netfolder, AZapAndAPackInTheOperationThatReadTheTableAreSeenAtOnce)
{
    small(6);
    platform::beginOperation();
    EXPECT_EQ(walk(), 21);
    EXPECT_EQ(table->RecordCount(), 6);
    ASSERT_TRUE(table->Zap()) << LastErrorText();
    EXPECT_EQ(table->RecordCount(), 0);
    EXPECT_EQ(walk(), 0);
    for (int i = 1; i <= 4; ++i) {
        table->Append();
        table->FieldByName("CODIGO").SetAsString(code(10 * i));
        table->FieldByName("NUM").SetAsInteger(100 * i);
        table->Post();
    }
    EXPECT_EQ(walk(), 1000);
    ASSERT_TRUE(table->FindExact(code(20)));
    table->Delete();
    EXPECT_EQ(walk(), 1000);  // marked, still in the file until the pack
    ASSERT_TRUE(table->Pack()) << LastErrorText();
    EXPECT_EQ(table->RecordCount(), 3);
    EXPECT_EQ(walk(), 800);
    ASSERT_TRUE(table->FindExact(code(40)));
    EXPECT_EQ(num(), 400);
    EXPECT_EQ(table->RecNo(), 3);
}

// In the operation after this desktop's own write (a post, after which every tag finds its
// cursor again from the top), a look-up in a tree of three levels takes the nodes it kept
// from memory, checked by the change counter: the record and the counter's closing read,
// no node. A code in a leaf not walked before reads that leaf only.
TEST_F(netfolder, ALookUpAfterThisDesktopsOwnWriteTakesTheNodesItKept)
{
    small(kDeep);
    platform::beginOperation();
    ASSERT_TRUE(table->FindExact(code(45000)));
    renumber(45000, 7);
    platform::beginOperation();
    FileCallCounts at = platform::fileCalls();
    ASSERT_TRUE(table->FindExact(code(45000)));
    EXPECT_EQ(num(), 7);
    expectCost(platform::fileCalls() - at, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0}, "the same code");

    renumber(45000, 8);
    platform::beginOperation();
    at = platform::fileCalls();
    ASSERT_TRUE(table->FindExact(code(85000)));
    EXPECT_EQ(num(), 8500);
    expectCost(platform::fileCalls() - at, {0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0}, "a code in another leaf");
}

// This desktop's own writes to the index (a key moved within its leaf, a key moved to a
// far leaf, a key added) are seen by its next look-ups, in the same operation and in the
// next; the nodes it wrote are kept as written, so the look-ups read no node.
TEST_F(netfolder, ThisDesktopsOwnWritesToTheIndexAreSeenByItsNextLookUps)
{
    small(kDeep);
    platform::beginOperation();
    ASSERT_TRUE(table->FindExact(code(45000)));
    ASSERT_TRUE(table->FindExact(code(45010)));
    ASSERT_TRUE(table->FindExact(code(5000)));

    auto rename = [&](int from, int to) {
        ASSERT_TRUE(table->FindExact(code(from)));
        table->Edit();
        table->FieldByName("CODIGO").SetAsString(code(to));
        table->Post();
    };
    rename(45000, 45005);
    rename(45010, 5005);
    table->Append();
    table->FieldByName("CODIGO").SetAsString(code(45001));
    table->FieldByName("NUM").SetAsInteger(9001);
    table->Post();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the same operation" : "the next operation");
        if (round == 1) platform::beginOperation();
        const FileCallCounts at = platform::fileCalls();
        EXPECT_FALSE(table->FindExact(code(45000)));
        ASSERT_TRUE(table->FindExact(code(45005)));
        EXPECT_EQ(num(), 4500);
        EXPECT_FALSE(table->FindExact(code(45010)));
        ASSERT_TRUE(table->FindExact(code(5005)));
        EXPECT_EQ(num(), 4501);
        ASSERT_TRUE(table->FindExact(code(45001)));
        EXPECT_EQ(num(), 9001);
        // Each look-up reads its record (a code that is not there: the table's end, and
        // its size) and the change counter's closing read; no node.
        if (round == 1) expectCost(platform::fileCalls() - at, {0, 0, 10, 0, 0, 0, 0, 2, 0, 0, 0}, "five look-ups");
    }
}

// A tree of three levels whose nodes this desktop keeps: between two of its look-ups the
// other desktop moves a code to another key, and adds codes into a leaf this desktop
// walked (splitting it): the very next look-up here finds the new state.
TEST_F(netfolder, AnotherDesktopsChangeToAKeptTreeIsSeenByTheNextLookUp)
{
    const std::string path = small(kDeep);
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);

    struct Case {
        const char* what;
        std::vector<std::string> commands;       // each under its lock
        std::vector<int> gone;                   // codes no longer there
        std::vector<std::pair<int, int>> found;  // codes there, with their numbers
    };
    const Case cases[] = {
        {"a code moved", {"replace 4500 C45005"}, {45000}, {{45005, 4500}}},
        {"a code moved far", {"replace 4501 C00005"}, {45010}, {{5, 4501}}},
        {"codes added into a walked leaf",
         {"append C45001 9001", "append C45002 9002", "append C45003 9003", "append C44991 9004", "append C44992 9005",
          "append C44993 9006"},
         {},
         {{45002, 9002}, {44993, 9006}, {45020, 4502}, {44980, 4498}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This desktop walks the codes' leaves and writes a record of its own, so that what
        // it keeps is fresh and its next look-up starts from the top of the tree.
        platform::beginOperation();
        for (int n : {44980, 45000, 45005, 45010, 45020, 5}) table->FindExact(code(n));
        renumber(20, 2);
        for (const std::string& command : c.commands) {
            if (command.rfind("append", 0) == 0) ASSERT_EQ(other.ask("alock"), "1");
            else ASSERT_EQ(other.ask("rlock " + command.substr(8, command.find(' ', 8) - 8)), "1");
            ASSERT_EQ(other.ask(command), "0|");
            ASSERT_EQ(other.ask("unlock"), "ok");
        }
        platform::beginOperation();
        for (int gone : c.gone) EXPECT_FALSE(table->FindExact(code(gone))) << code(gone);
        for (const auto& [there, number] : c.found) {
            ASSERT_TRUE(table->FindExact(code(there))) << code(there);
            EXPECT_EQ(num(), number) << code(there);
        }
    }
}

// An empty small table looked up for a code that is not there in every operation (as a
// scan looks up its article's family): the record count a size check found is kept from
// one operation to the next by a table that carries its reads over, checked by the change
// counter; one that does not checks the size again in each operation.
TEST_F(netfolder, AnEmptyTableCarryingItsReadsOverChecksItsSizeOnce)
{
    struct Case {
        const char* what;
        bool carriesReads;
        Cost next;  // a look-up of another code in the next operation
    };
    const Case cases[] = {
        {"reads carried over", true, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"reads not carried over", false, {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        small(0, false, c.carriesReads);
        platform::beginOperation();
        EXPECT_FALSE(table->FindExact(code(10)));
        platform::beginOperation();
        const FileCallCounts at = platform::fileCalls();
        EXPECT_FALSE(table->FindExact(code(20)));
        EXPECT_TRUE(table->Eof());
        expectCost(platform::fileCalls() - at, c.next, "the next look-up");
        table.reset();
        CloseAllAreas();
    }
}

namespace {

// A table as the shop's articles are after a load: every record with the same value in a
// tagged field (PRECIO 0: one run of equal keys as long as the table), looked up by code.
// A stock write at the counter looks its record up, locks it, reads it again for the
// stock, edits and posts it; a post that refreshes the tagged field moves its key out of
// the long run. Returns the calls of the write from the lock to the unlock.
FileCallCounts stockWrite(TDvDbf& table, int codeNumber, double precio)
{
    platform::beginOperation();
    EXPECT_TRUE(table.FindExact(code(codeNumber))) << code(codeNumber);
    const FileCallCounts at = platform::fileCalls();
    EXPECT_TRUE(table.RLock());
    for (int i = 0; i < 3; ++i) table.Skip(0);  // the stock, the journal, the edit
    table.Edit();
    table.FieldByName("NUM").SetAsInteger(static_cast<int>(table.FieldByName("NUM").AsInteger()) - 1);
    table.FieldByName("PRECIO").SetAsFloat(precio);
    table.Post();
    table.UnLock();
    return platform::fileCalls() - at;
}

}  // namespace

// A record's write under its lock reads the record from the file once, whatever reads it
// again meanwhile; a key the write moves out of a run of thousands of equal keys is found
// in a few reads of many leaves each. So a stock write costs the same few calls in a table
// fresh from a load as in one where hundreds of writes moved keys out of the run before
// (the run shorter, the other run long, leaves split), wherever the record stands in the
// run; a write that leaves the key where it is spares the index's writes and commit.
TEST_F(netfolder, AStockWriteCostsTheSameHoweverManyKeysLeftTheRunBefore)
{
    ASSERT_NO_FATAL_FAILURE(codeAndPriceTags());

    // By kind: open, close, read, write, lock, lock test, seek, size, truncate, commit, map.
    // The record read once under its lock and written; the semaphore's section; the key
    // out of the run and into the other (two nodes written, the index committed).
    const Cost moved = {0, 0, 0, 5, 4, 0, 0, 0, 0, 2, 0};
    const Cost kept = {0, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0};
    struct Case {
        const char* what;
        int codeNumber;
        long leafReads;  // the run's leaves read, in stretches, besides the other reads
        Cost cost;
    };
    const auto check = [&](const Case& c) {
        // Committed at every write, as the program runs (the table is aged without).
        struct Flushed {
            bool records = FlushOnWrite(), keys = IndexFlush();
            Flushed()
            {
                SetFlushOnWriteState(true);
                SetIndexFlushState(true);
            }
            ~Flushed()
            {
                SetFlushOnWriteState(records);
                SetIndexFlushState(keys);
            }
        } flushed;
        const FileCallCounts spent = stockWrite(*table, c.codeNumber, 1);
        Cost expected = c.cost;
        expected[static_cast<std::size_t>(FileCall::Read)] = 3 + c.leafReads;
        expectCost(spent, expected, c.what);
    };
    check({"fresh, deep in the run", 10 * (kDeep - 5), 8, moved});
    check({"fresh, key kept", 10 * (kDeep - 5), 0, kept});
    // Aged: 400 writes spread over the table moved their keys out of the run.
    for (int i = 1; i <= 400; ++i) stockWrite(*table, 10 * ((i * 37) % (kDeep - 10) + 1), 1);
    check({"aged, deep in the run", 10 * (kDeep - 2), 0, moved});
    check({"aged, key kept", 10 * (kDeep - 2), 0, kept});

    // The keys left the run from their own entries: the price tag holds every record once,
    // in price order, the written ones under their new price.
    ASSERT_TRUE(table->SetOrderToTag("PRECIO"));
    platform::beginOperation();
    std::set<std::string> codes, repriced;
    double last = -1;
    bool ordered = true;
    table->First();
    while (!table->Eof()) {
        const double precio = table->FieldByName("PRECIO").AsFloat();
        ordered = ordered && precio >= last;
        last = precio;
        codes.insert(table->FieldByName("CODIGO").AsString());
        if (precio == 1) repriced.insert(table->FieldByName("CODIGO").AsString());
        table->Next();
    }
    EXPECT_TRUE(ordered);
    EXPECT_EQ(codes.size(), static_cast<std::size_t>(kDeep));
    std::set<std::string> written = {code(10 * (kDeep - 5)), code(10 * (kDeep - 2))};
    for (int i = 1; i <= 400; ++i) written.insert(code(10 * ((i * 37) % (kDeep - 10) + 1)));
    EXPECT_EQ(repriced, written);
}

// Choosing an order puts every tag's cursor on the current record. In a tag of few
// distinct values (a price nobody set) the record's entry may lie at the far end of a run
// of thousands of equal keys, as it does after a rebuild for the table's last record: the
// run is read in a few reads of many leaves each, not one read a leaf.
TEST_F(netfolder, ChoosingAnOrderReachesTheEndOfALongRunInAFewReads)
{
    ASSERT_NO_FATAL_FAILURE(codeAndPriceTags());
    platform::beginOperation();
    table->Last();
    ASSERT_EQ(table->FieldByName("CODIGO").AsString(), code(10 * kDeep));
    platform::beginOperation();
    const FileCallCounts at = platform::fileCalls();
    ASSERT_TRUE(table->SetOrderToTag("PRECIO"));
    const FileCallCounts spent = platform::fileCalls() - at;
    // The run's 143 leaves in three reads, besides the tag's descent and the semaphore.
    EXPECT_LE(spent.of(FileCall::Read), 10) << spent.text();
    EXPECT_EQ(table->FieldByName("CODIGO").AsString(), code(10 * kDeep));
    platform::beginOperation();
    table->Next();
    EXPECT_TRUE(table->Eof());
}

// While this desktop holds a record's lock nobody else can write the record: read once
// from the file under the lock, it is read again from memory. Once the lock is given up
// (by an unlock, or by the post that writes the record) the other desktop may change it,
// and the next read under a new lock, in the same operation, is the file's.
TEST_F(netfolder, ARecordHeldLockedIsReadOnceUntilTheLockGoes)
{
    const std::string path = small(12);
    ProgramSession other({VENDARO_ENGINEPROBE});
    join(other, path);
    platform::beginOperation();
    ASSERT_TRUE(table->FindExact(code(30)));
    ASSERT_TRUE(table->RLock());
    table->Skip(0);
    FileCallCounts at = platform::fileCalls();
    for (int i = 0; i < 3; ++i) {
        table->Skip(0);
        EXPECT_EQ(num(), 3);
    }
    expectCost(platform::fileCalls() - at, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "read again under the lock");
    EXPECT_EQ(other.ask("rlock 3"), "0");

    // The other desktop renumbers the record under its lock; this one locks it again and
    // reads it, in the same operation.
    const auto changedAndReadAgain = [&](int value) {
        ASSERT_EQ(other.ask("rlock 3"), "1");
        ASSERT_EQ(other.ask("renum 3 " + std::to_string(value)), "0|");
        ASSERT_EQ(other.ask("unlock"), "ok");
        ASSERT_TRUE(table->RLock());
        table->Skip(0);
        EXPECT_EQ(num(), value) << "the other desktop's write, read under the new lock";
    };
    table->UnLock();
    changedAndReadAgain(33);
    // The post gives the lock up: the other desktop may write the record at once.
    table->Edit();
    table->FieldByName("NUM").SetAsInteger(34);
    table->Post();
    changedAndReadAgain(35);
    table->UnLock();
}
