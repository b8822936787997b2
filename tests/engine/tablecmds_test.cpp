// Zap, Pack and AppendFrom on tables made by the tests: the bytes of the table and memo
// files they leave, the records and memo texts read back through the engine, and what a
// pack stopped by a failing write leaves behind.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

#include "engine/memo.h"
#include "engine/tablecmds.h"
#include "engine/timedate.h"
#include "tests/engine/areafixture.h"
#include "tests/engine/memofixture.h"

using namespace engine;

namespace {

// Builds the value from the highest byte down, so the byte at `at` ends up lowest: 2C 01 00 00
// gives 0x12C, which is 300. The caller must see to it that four bytes follow from `at` on; there
// is no range check.
std::uint32_t le32At(const std::string& bytes, std::size_t at)
{
    std::uint32_t v = 0;
    // The cast to an unsigned byte is needed because char may be signed: a byte of 0x80 or more
    // would otherwise be sign-extended and the OR would set the upper bits of v.
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<std::uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// Takes the 16-bit little-endian value at bytes 8 and 9, which is also the offset of the first
// record. The string must hold at least 10 bytes.
std::size_t headerLengthOf(const std::string& bytes)
{
    return static_cast<std::uint8_t>(bytes[8]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[9])) << 8);
}

// Takes the 16-bit little-endian value at bytes 10 and 11. The length counts the delete flag in
// front of the fields, so a stored record starts with ' ' or '*'.
std::size_t recordLengthOf(const std::string& bytes)
{
    return static_cast<std::uint8_t>(bytes[10]) | (static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[11])) << 8);
}

// The records of a table file as stored, header count ignored.
std::vector<std::string> storedRecords(const std::string& bytes)
{
    const std::size_t h = headerLengthOf(bytes), n = recordLengthOf(bytes);
    std::vector<std::string> out;
    // Takes whole records only, so the single 0x1A byte behind the last record is left out as long
    // as a record is longer than one byte. The record length must not be 0, or the loop would not
    // advance.
    for (std::size_t at = h; at + n <= bytes.size(); at += n) out.push_back(bytes.substr(at, n));
    return out;
}

// Looks in the test's own folder for files left over from a pack. The pack tests expect none,
// whether the pack went through or failed.
std::vector<std::string> temporaryFiles(const testsupport::ScratchDir& dir)
{
    std::vector<platform::FoundFile> found;
    platform::findFiles(dir.path(), "*.TMP", found);
    std::vector<std::string> names;
    for (const auto& f : found) names.push_back(f.name);
    return names;
}

// The static helpers read whichever area is current, so a test has to select the right one first.
// The table builders use area 1 and close it again, so that a test can choose how to open the
// file.
class TableCommandTest : public areatest::AreaTest {
protected:
    // The codes and memo texts of the current area's visible records, in order.
    static std::vector<std::string> codes()
    {
        std::vector<std::string> seen;
        GoTop();
        // The error check ends the loop when a read fails, since dEOF() might then never turn
        // true. The walk leaves the area at its end, so callers go to a record again before they
        // read a field or a memo.
        while (!dEOF() && ErrorCode() == 0) {
            seen.push_back(text(1));
            Skip(1);
        }
        return seen;
    }

    // Block number 0 stands for a record without a memo and gives "". A block that can't be read
    // is reported as a failed expectation, but the test goes on with whatever text was obtained.
    static std::string memoOf(int field)
    {
        std::string t;
        const std::int32_t block = SlotInt(FieldAddress(field));
        if (block != 0) {
            EXPECT_TRUE(Memos().readText(block, t)) << "block " << block;
        }
        return t;
    }

    // notas.dbf (NOMBRE C(10), NOTAS M) of the format, with one record per row:
    // name, memo text ("" for none), deleted.
    std::string memoTable(const testsupport::ScratchDir& d, const memofixture::Format& f,
                          const std::vector<std::tuple<std::string, std::string, bool>>& rows, std::uint16_t blockSize = 512)
    {
        // Lays down an empty table and memo file first; the rows then go in through the engine
        // itself. The open is exclusive, so Append() needs no append lock.
        memofixture::writeFiles(d, f, {}, blockSize);
        const std::string path = d.file("notas.dbf");
        open(1, path, true);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        for (const auto& [name, memo, deleted] : rows) {
            ClearRecord();
            setText(1, name);
            // The memo has to be stored before the record is appended, because the record holds
            // nothing but the block number that addMemo() returns.
            SetSlotInt(FieldAddress(2), memo.empty() ? 0 : Memos().addMemo(memo));
            // Slot 0 of the record buffer is the delete flag: 1 here becomes '*' in the file, 0
            // becomes a space.
            FieldAddress(0)[0] = deleted ? 1 : 0;
            Append();
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        }
        CloseArea();
        return path;
    }

    // 300 records "C0001".., every third one deleted.
    std::string longTable()
    {
        const std::string path = createTable("largo.dbf");
        open(1, path, true);
        // Adding 10000 and dropping the first digit pads the number to four places: i = 7 gives
        // 10007, then "0007", then "C0007". Of the 300 records 100 are deleted, so 200 are left to
        // survive a pack.
        for (int i = 1; i <= 300; ++i) add("C" + std::to_string(10000 + i).substr(1), i, i % 3 == 0);
        CloseArea();
        return path;
    }
};

// These add nothing and serve to name the test suites. The lower case matters: a fixture called
// Pack would hide the engine's Pack() inside its own test bodies, where the class name is found
// first.
class pack : public TableCommandTest {};
class zap : public TableCommandTest {};
class appendfrom : public TableCommandTest {};

}  // namespace

// --- Pack -------------------------------------------------------------------------------------

TEST_F(pack, KeepsLiveRecordsInOrderWithTheirMemosInEveryFormat)
{
    // 1300 characters need more than two blocks of 512 bytes. CINCO's memo therefore has to be
    // copied across block borders, and dropping DOS's memo moves the ones behind it.
    const std::string longText(1300, 'x');
    for (const memofixture::Format& f : memofixture::kFormats) {
        SCOPED_TRACE(f.name);
        testsupport::ScratchDir d;  // each format in a folder of its own
        const std::string path = memoTable(d, f,
                                           {{"UNO", "primera nota", false},
                                            {"DOS", "borrada " + longText, true},
                                            {"TRES", "", false},
                                            {"CUATRO", "cuarta nota", true},
                                            {"CINCO", "quinta " + longText, false},
                                            {"SEIS", "sexta", false}});
        const std::string before = d.read("notas.dbf");
        const std::size_t memoBefore = d.read(f.memoFile).size();
        // A pack needs the table alone, so opening it shared makes Pack() gain exclusive use
        // itself and give it up again afterwards, which the second open further down checks.
        open(1, path);  // shared
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_TRUE(Pack()) << LastErrorText();
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(RecCount(), 4);
        // After a pack the area stands on the first kept record with its buffer loaded, so text()
        // and memoOf() can be used without a GoTop().
        EXPECT_EQ(RecNo(), 1);
        EXPECT_FALSE(dBOF());
        EXPECT_EQ(text(1), "UNO");
        EXPECT_EQ(memoOf(2), "primera nota");  // the buffer follows the renumbered memo
        EXPECT_EQ(codes(), (std::vector<std::string>{"UNO", "TRES", "CINCO", "SEIS"}));
        std::vector<std::string> memos;
        GoTop();
        while (!dEOF()) {
            memos.push_back(memoOf(2));
            Skip(1);
        }
        EXPECT_EQ(memos, (std::vector<std::string>{"primera nota", "", "quinta " + longText, "sexta"}));
        // The table is shared again: another work area opens it beside this one.
        open(2, path, false, "OTRA");
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        CloseAllAreas();

        const std::string after = d.read("notas.dbf");
        const std::size_t h = headerLengthOf(after), n = recordLengthOf(after);
        // Header, four records and the closing 0x1A byte: the file must be cut to its new length,
        // with no remains of the two dropped records behind the end mark.
        EXPECT_EQ(after.size(), h + 4 * n + 1);
        EXPECT_EQ(after.back(), '\x1A');
        EXPECT_EQ(le32At(after, 4), 4u);
        // The comparison starts at byte 8 because bytes 4 to 7 hold the record count, which goes
        // from 6 to 4, and the bytes before them hold the date of the last update in the dBASE
        // layout.
        EXPECT_EQ(after.substr(8, h - 8), before.substr(8, h - 8));  // descriptors as they were
        // The kept records are the old bytes, apart from their memo block numbers.
        const std::vector<std::string> old = storedRecords(before);
        const std::vector<std::string> kept = storedRecords(after);
        ASSERT_EQ(kept.size(), 4u);
        const int keptFrom[] = {0, 2, 4, 5};
        // The first 11 bytes are the delete flag and the ten characters of NOMBRE. What follows is
        // the memo block number, which may differ. keptFrom maps each kept record to its old
        // position, so kept record 2 is old record 4, CINCO.
        for (std::size_t i = 0; i < kept.size(); ++i) EXPECT_EQ(kept[i].substr(0, 11), old[keptFrom[i]].substr(0, 11));
        EXPECT_LT(d.read(f.memoFile).size(), memoBefore);
        EXPECT_TRUE(temporaryFiles(d).empty());
    }
}

// The second Pack() runs on the files the first one left open, so it fails if the area still
// refers to the table or memo file from before. UNO goes in the first round and DOS, by then
// record 1, in the second. TRES's memo has to survive both copies.
TEST_F(pack, ASecondPackOfATableHeldAloneFindsItAndItsMemos)
{
    const memofixture::Format& f = memofixture::kFormats[0];
    testsupport::ScratchDir d;
    const std::string path = memoTable(d, f,
                                       {{"UNO", "primera", true}, {"DOS", "segunda", false}, {"TRES", "tercera", false}});
    open(1, path, true);  // held alone: no reopening between the packs
    ASSERT_TRUE(Pack()) << LastErrorText();
    EXPECT_EQ(codes(), (std::vector<std::string>{"DOS", "TRES"}));
    Go(1);
    DeleteRec();
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_TRUE(Pack()) << LastErrorText();
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(codes(), (std::vector<std::string>{"TRES"}));
    GoTop();
    EXPECT_EQ(memoOf(2), "tercera");
    CloseAllAreas();
    EXPECT_TRUE(temporaryFiles(d).empty());
}

TEST_F(pack, AllRecordsDeletedLeavesAnEmptyTable)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, true}, {"B", 2, true}});
    open(1, path, true);
    EXPECT_TRUE(Pack());
    EXPECT_EQ(RecCount(), 0);
    // An area without records reports record 0 and stands at both ends at once, so loops that test
    // either dBOF() or dEOF() stop straight away.
    EXPECT_EQ(RecNo(), 0);
    EXPECT_TRUE(dBOF());
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(WorkAreaAt(1)->exclusive);  // opened exclusive, it stays so
    CloseArea();
    const std::string bytes = dir.read("t.dbf");
    EXPECT_EQ(bytes.size(), headerLengthOf(bytes) + 1);
    EXPECT_EQ(le32At(bytes, 4), 0u);
}

// With no records there is nothing to pack, so the answer must come before Pack() tries for
// exclusive use. The second area would make that attempt fail and the result would be false.
TEST_F(pack, EmptyTableAnswersTrueWithoutReopening)
{
    const std::string path = createTable("t.dbf");
    open(1, path);
    open(2, path, false, "OTRA");  // a second user: a reopen would be refused
    Select(1);
    EXPECT_TRUE(Pack());
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(pack, RefusedWhileAnotherUserHasTheTableOpen)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, true}, {"C", 3, false}});
    const std::string before = dir.read("t.dbf");
    // Both commands have the same signature, which the braced list needs to deduce one type.
    // Neither may alter the file, so the second round starts from the same three records as the
    // first.
    for (auto command : {&Pack, &Zap}) {
        open(1, path);
        open(2, path, false, "OTRA");
        Select(1);
        // Callers have to look at the return value: a table in use elsewhere gives false while
        // ErrorCode() stays 0. The area must remain open, shared and readable after that.
        EXPECT_FALSE(command());
        EXPECT_EQ(ErrorCode(), 0);  // a refusal, not an error
        EXPECT_FALSE(WorkAreaAt(1)->exclusive);
        EXPECT_EQ(codes(), (std::vector<std::string>{"A", "B", "C"}));
        Go(1);
        EXPECT_TRUE(RLock());  // still shared: record locks are real locks again
        Select(2);
        Go(1);
        // Area 2 is refused the record that area 1 has just locked. This shows that the lock is a
        // real one in the file and not just a flag, as would do for a table held alone.
        EXPECT_FALSE(RLock());
        CloseAllAreas();
        EXPECT_EQ(dir.read("t.dbf"), before);
    }
}

TEST_F(pack, InterruptedByAWriteFailureLeavesEveryLiveRecordOnce)
{
    // The pack runs in a child whose file-size limit makes the writes of the packed copy
    // fail part of the way through; the error is raised only once the table is shared again.
    const std::string path = longTable();
    const std::string before = dir.read("largo.dbf");
    // The file-size limit and the error modes hold for the whole process, and a lowered hard limit
    // can't be raised again without privileges. Setting them in a child leaves this process and
    // the tests after it untouched.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default SIGXFSZ ends the process. When it is ignored, a write past the limit fails
        // with an error instead, which is what Pack() has to handle.
        std::signal(SIGXFSZ, SIG_IGN);
        open(1, path);  // shared
        // The exit status carries the result to the parent: 1 for a failed open, 2 for a Pack()
        // that raised nothing, 3 for the expected outcome, 4 for a wrong text or a table not
        // shared again. _exit() skips the exit handlers and the flushing of buffers copied from
        // the parent.
        if (ErrorCode() != 0) _exit(1);
        rlimit limit{2000, 2000};
        // Set after the open so that only the pack works under the limit. It bounds how far a file
        // may be written, not reading, so the source, though it may be longer, can still be read.
        setrlimit(RLIMIT_FSIZE, &limit);
        SetImmediateErrors(true);
        SetRaiseMode(true);
        try {
            Pack();
            _exit(2);
        } catch (const EDorvoError& e) {
            const bool told = std::string(e.what()).find("Error packing " + path) != std::string::npos;
            SetImmediateErrors(false);
            open(2, path, false, "OTRA");  // shared again
            _exit(told && !WorkAreaAt(1)->exclusive && ErrorCode() == 0 ? 3 : 4);
        }
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status, so this has to be checked before WEXITSTATUS
    // is used.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    // Compares the whole file, deleted records included: a failed pack must leave the original
    // untouched, not merely keep the live records.
    EXPECT_EQ(dir.read("largo.dbf"), before);
    EXPECT_TRUE(temporaryFiles(dir).empty());

    open(1, path);
    // Hides the deleted records, so that codes() gives the 200 live ones although the file still
    // holds 300.
    SetIgnoreDel(1);
    std::vector<std::string> expected;
    for (int i = 1; i <= 300; ++i)
        if (i % 3 != 0) expected.push_back("C" + std::to_string(10000 + i).substr(1));
    EXPECT_EQ(codes(), expected);
    // Without the limit the same pack goes through.
    EXPECT_TRUE(Pack()) << LastErrorText();
    // Deleted records are shown again before the second comparison. Had the pack kept one, it
    // would now turn up in codes() instead of staying hidden.
    SetIgnoreDel(0);
    EXPECT_EQ(codes(), expected);
}

TEST_F(pack, AReadOnlyTableIsNotPacked)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, true}, {"B", 2, false}});
    const std::string before = dir.read("t.dbf");
    // The override makes the open below use a read-only mode although the test asks for exclusive
    // use. It is taken away with -1 right after the open, so that it doesn't reach later ones.
    SetOpenModeOverride(platform::fmode::kExclusiveRead);
    open(1, path, true);
    SetOpenModeOverride(-1);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_FALSE(Pack());
    EXPECT_EQ(ErrorCode(), 5);
    EXPECT_EQ(detail(), "Error packing " + path);
    CloseArea();
    EXPECT_EQ(dir.read("t.dbf"), before);
}

TEST_F(pack, ADamagedRecordCountIsReportedAndChangesNothing)
{
    testdbf::DbfImage img;
    img.fields = {{"CODIGO", 'C', 6, 0}};
    img.records = {" A     ", "*B     "};
    img.count = 5;  // the header promises more records than the file holds
    dir.write("roto.dbf", img.bytes());
    const std::string before = dir.read("roto.dbf");
    // Opening accepts the wrong count; the mismatch shows when Pack() tries to read five records
    // and finds two. The table must then be left as it was, with B still marked as deleted.
    open(1, dir.file("roto.dbf"), true);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_FALSE(Pack());
    EXPECT_EQ(ErrorCode(), 100);
    EXPECT_EQ(detail(), "Error packing " + dir.file("roto.dbf"));
    CloseArea();
    EXPECT_EQ(dir.read("roto.dbf"), before);
    EXPECT_TRUE(temporaryFiles(dir).empty());
}

// The detail text names the command that was called and the number of the selected area, so Pack()
// and Zap() each have to pass their own name.
TEST_F(pack, NoTableInTheArea)
{
    Select(4);
    EXPECT_FALSE(Pack());
    EXPECT_EQ(ErrorCode(), 215);
    EXPECT_EQ(detail(), "No database in use [Pack]  WorkArea = 4");
    EXPECT_FALSE(Zap());
    EXPECT_EQ(detail(), "No database in use [Zap]  WorkArea = 4");
}

// --- Zap ----------------------------------------------------------------------------------------

TEST_F(zap, LeavesAnEmptyTableAndAnEmptyMemoFileOfTheSameKind)
{
    struct Case {
        const memofixture::Format& format;
        std::uint16_t blockSize;
    };
    // The second format comes with two block sizes, so a Zap() that fell back on a fixed size
    // instead of keeping the one in the memo file would fail in one of the two rounds.
    const Case cases[] = {{memofixture::kFormats[0], 512},
                          {memofixture::kFormats[1], 512},
                          {memofixture::kFormats[1], 1024},
                          {memofixture::kFormats[2], 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format.name) + " " + std::to_string(c.blockSize));
        testsupport::ScratchDir fresh;
        // These files are never opened by the engine. They are the pattern of an empty table and
        // memo file that the zapped ones are compared with at the end of the round.
        memofixture::writeFiles(fresh, c.format, {}, c.blockSize);
        const std::string path = memoTable(dir, c.format, {{"UNO", std::string(700, 'a'), false}, {"DOS", "dos", true}},
                                           c.blockSize);
        open(1, path);  // shared
        EXPECT_TRUE(Zap()) << LastErrorText();
        EXPECT_EQ(ErrorCode(), 0);
        EXPECT_EQ(RecCount(), 0);
        EXPECT_EQ(RecNo(), 0);
        EXPECT_TRUE(dBOF());
        EXPECT_TRUE(dEOF());
        EXPECT_FALSE(WorkAreaAt(1)->exclusive);
        // The emptied table takes new records and memos at once.
        ASSERT_TRUE(ALock());
        ClearRecord();
        setText(1, "NUEVO");
        // Adding a memo straight after the zap shows that the open memo file has its free position
        // set back too, and not just the file on disk.
        SetSlotInt(FieldAddress(2), Memos().addMemo("nota nueva"));
        Append();
        Unlock();
        EXPECT_EQ(codes(), (std::vector<std::string>{"NUEVO"}));
        GoTop();
        EXPECT_EQ(memoOf(2), "nota nueva");
        CloseArea();

        // Zapped again the files equal new ones of the same kind.
        open(1, path, true);
        EXPECT_TRUE(Zap());
        CloseArea();
        EXPECT_EQ(dir.read(c.format.memoFile), fresh.read(c.format.memoFile));
        const std::string bytes = dir.read("notas.dbf");
        EXPECT_EQ(bytes.size(), headerLengthOf(bytes) + 1);
        EXPECT_EQ(bytes.back(), '\x1A');
        EXPECT_EQ(le32At(bytes, 4), 0u);
        EXPECT_EQ(bytes.substr(8, headerLengthOf(bytes) - 8), fresh.read("notas.dbf").substr(8, headerLengthOf(bytes) - 8));
    }
}

TEST_F(zap, ATableWithoutMemosKeepsItsHeader)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}});
    const std::string before = dir.read("t.dbf");
    open(1, path);
    EXPECT_TRUE(Zap());
    CloseArea();
    const std::string after = dir.read("t.dbf");
    const std::size_t h = headerLengthOf(before);
    ASSERT_EQ(after.size(), h + 1);
    EXPECT_EQ(after.substr(8, h - 8), before.substr(8, h - 8));
    // The kind mark in byte 0 lies outside the range compared above, so it gets a check of its
    // own.
    EXPECT_EQ(after[0], before[0]);
}

TEST_F(zap, ZapAndPackRebuildAnActiveIndex)
{
    // Static locals can be used in the lambdas below without a capture. They also outlive the test
    // body, so the hooks still have valid variables to read if they are called later.
    static int rebuilt;
    static bool active;
    for (bool withIndex : {false, true}) {
        const std::string path = tableWith(withIndex ? "i.dbf" : "t.dbf", {{"A", 1, true}, {"B", 2, false}});
        open(1, path, true);
        rebuilt = 0;
        active = withIndex;
        Indexes().indexOpen = [] { return active; };
        Indexes().reindex = [] { ++rebuilt; };
        EXPECT_TRUE(Pack());
        EXPECT_TRUE(Zap());
        // With an index open, Pack() and Zap() rebuild it once each, which makes 2. Without one,
        // reindex must not be called at all.
        EXPECT_EQ(rebuilt, withIndex ? 2 : 0);
        // From here on the indexOpen hook answers that there is no index, so closing the area
        // doesn't meet an index that exists only in this test.
        active = false;
        CloseArea();
    }
}

// --- AppendFrom ---------------------------------------------------------------------------------

TEST_F(appendfrom, SameLayoutCopiesRecordsByteForByteWithTheirDeleteFlag)
{
    const std::string source = tableWith("origen.dbf", {{"A", 1, false}, {"B", 2, true}, {"C", 3, false}});
    const std::string target = tableWith("destino.dbf", {{"Z", 9, false}});
    open(1, target, true);
    AppendFrom(dir.file("origen"));  // "DBF" added
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(CurrentArea(), 1);
    // A source that isn't open is opened in the area kAppendFromArea for the copy. AppendFrom()
    // has to close that area and select the target's again before it returns.
    EXPECT_EQ(WorkAreaAt(kAppendFromArea), nullptr);
    EXPECT_EQ(RecNo(), 4);  // on the last appended record
    EXPECT_EQ(RecCount(), 4);
    CloseArea();
    const std::vector<std::string> from = storedRecords(dir.read("origen.dbf"));
    const std::vector<std::string> to = storedRecords(dir.read("destino.dbf"));
    ASSERT_EQ(to.size(), 4u);
    // The target's own record Z comes first, so source record i is found at i + 1. That puts the
    // deleted B at index 2, where its '*' is checked.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(to[i + 1], from[i]);
    EXPECT_EQ(to[2][0], '*');
}

TEST_F(appendfrom, SameLayoutWithMemosCopiesTheMemosIntoTheTargetsMemoFile)
{
    const memofixture::Format& f = memofixture::kFormats[1];
    testsupport::ScratchDir other;
    memofixture::writeFiles(other, f, {});  // an empty notas.dbf elsewhere: the target
    const std::string source = memoTable(dir, f,
                                         {{"UNO", "nota uno", false}, {"DOS", "", false}, {"TRES", "nota tres", false}});
    open(1, other.file("notas.dbf"), true);
    // Both tables are called notas.dbf but lie in different folders, so this must not count as
    // appending a file to itself. The records can't be copied as plain bytes here: their block
    // numbers belong to the source's memo file and need new ones in the target.
    AppendFrom(source);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(codes(), (std::vector<std::string>{"UNO", "DOS", "TRES"}));
    std::vector<std::string> memos;
    GoTop();
    while (!dEOF()) {
        memos.push_back(memoOf(2));
        Skip(1);
    }
    EXPECT_EQ(memos, (std::vector<std::string>{"nota uno", "", "nota tres"}));
    CloseArea();
    // The target's memo file has grown past its first 512 bytes, so the texts were stored there
    // and not looked up in the source's file.
    EXPECT_GT(other.read(f.memoFile).size(), 512u);
}

TEST_F(appendfrom, DifferentLayoutsFollowTheConversionTable)
{
    // One field of the source and its counterpart in the target, paired by their common name. The
    // names read target first, then source: C_N is a character field filled from a numeric one.
    struct Pair {
        const char* name;
        TDbfField from, to;
        std::function<void(std::uint8_t*, int)> set;          // fills the source slot
        std::function<void(const std::uint8_t*, int)> check;  // checks the target slot
    };
    auto field = [](const char* name, char type, int length, int decimals = 0) {
        TDbfField f;
        f.name = name, f.type = type, f.length = static_cast<std::uint8_t>(length),
        f.decimals = static_cast<std::uint8_t>(decimals);
        return f;
    };
    // The expected value is captured by value because the returned function is called long after
    // this factory has returned.
    auto textIs = [](std::string expected) {
        return [expected](const std::uint8_t* slot, int) { EXPECT_EQ(SlotText(slot), expected); };
    };
    auto textTrimmedIs = [](std::string expected) {
        return [expected](const std::uint8_t* slot, int) { EXPECT_EQ(TrimTrailing(SlotText(slot)), expected); };
    };
    auto fillText = [](std::string t) { return [t](std::uint8_t* slot, int n) { SetSlotText(slot, t, FieldLen(n)); }; };
    // The slot type follows the decimals: a numeric field without decimals holds an integer, one
    // with decimals a double. A new row must pick its fill function by the source field and its
    // check by the target field.
    auto fillInt = [](std::int32_t v) { return [v](std::uint8_t* slot, int) { SetSlotInt(slot, v); }; };
    auto fillDouble = [](double v) { return [v](std::uint8_t* slot, int) { SetSlotDouble(slot, v); }; };
    auto fillBool = [](bool v) { return [v](std::uint8_t* slot, int) { slot[0] = v ? 1 : 0; }; };
    auto intIs = [](std::int32_t v) { return [v](const std::uint8_t* slot, int) { EXPECT_EQ(SlotInt(slot), v); }; };
    auto doubleIs = [](double v) { return [v](const std::uint8_t* slot, int) { EXPECT_DOUBLE_EQ(SlotDouble(slot), v); }; };
    auto boolIs = [](bool v) { return [v](const std::uint8_t* slot, int) { EXPECT_EQ(slot[0], v ? 1 : 0); }; };
    // Memos() belongs to the current area, so this must run with the target selected. The ASSERT
    // macros leave just this lambda, so a missing memo doesn't keep the remaining pairs from being
    // checked.
    auto memoIs = [](std::string v) {
        return [v](const std::uint8_t* slot, int) {
            std::string t;
            ASSERT_NE(SlotInt(slot), 0);
            ASSERT_TRUE(Memos().readText(SlotInt(slot), t));
            EXPECT_EQ(t, v);
        };
    };
    // Numbers are right-aligned and rounded to the source's decimals, so -3.146 gives " -3.15";
    // 12345 doesn't fit three places and gives "***". Going to an integer cuts towards zero, so
    // -7.9 gives -7. A date in 8 characters has a two-digit year, in 12 the full one, and in 4 it
    // is cut to "15/0". Pairs without a conversion, such as L from C or C from M, leave the target
    // blank, false or 0, as does the impossible date 31/02/2024.
    const std::vector<Pair> pairs = {
        {"C_C", field("C_C", 'C', 10), field("C_C", 'C', 4), fillText("ABCDEFGHIJ"), textIs("ABCD")},
        {"C_N", field("C_N", 'N', 6), field("C_N", 'C', 5), fillInt(42), textIs("   42")},
        {"C_NWIDE", field("C_NWIDE", 'N', 6), field("C_NWIDE", 'C', 3), fillInt(12345), textIs("***")},
        {"C_F", field("C_F", 'N', 8, 2), field("C_F", 'C', 6), fillDouble(-3.146), textIs(" -3.15")},
        {"C_L", field("C_L", 'L', 1), field("C_L", 'C', 3), fillBool(true), textTrimmedIs("T")},
        {"C_LF", field("C_LF", 'L', 1), field("C_LF", 'C', 1), fillBool(false), textIs("F")},
        {"C_D", field("C_D", 'D', 8), field("C_D", 'C', 8), fillText("15/06/2024"), textIs("15/06/24")},
        {"C_DCUT", field("C_DCUT", 'D', 8), field("C_DCUT", 'C', 4), fillText("15/06/2024"), textIs("15/0")},
        {"C_DFULL", field("C_DFULL", 'D', 8), field("C_DFULL", 'C', 12), fillText("15/06/2024"),
         textTrimmedIs("15/06/2024")},
        {"N_C", field("N_C", 'C', 8), field("N_C", 'N', 6, 2), fillText(" 12.75"), doubleIs(12.75)},
        {"I_C", field("I_C", 'C', 8), field("I_C", 'N', 4), fillText("12.75"), intIs(12)},
        {"F_I", field("F_I", 'N', 4), field("F_I", 'F', 8, 2), fillInt(7), doubleIs(7.0)},
        {"I_F", field("I_F", 'N', 8, 2), field("I_F", 'N', 4), fillDouble(-7.9), intIs(-7)},
        {"F_F", field("F_F", 'N', 8, 2), field("F_F", 'N', 10, 3), fillDouble(2.5), doubleIs(2.5)},
        {"I_I", field("I_I", 'N', 4), field("I_I", 'N', 6), fillInt(-321), intIs(-321)},
        {"L_L", field("L_L", 'L', 1), field("L_L", 'L', 1), fillBool(true), boolIs(true)},
        {"L_C", field("L_C", 'C', 1), field("L_C", 'L', 1), fillText("T"), boolIs(false)},
        {"L_N", field("L_N", 'N', 2), field("L_N", 'L', 1), fillInt(1), boolIs(false)},
        {"D_D", field("D_D", 'D', 8), field("D_D", 'D', 8), fillText("29/02/2024"), textIs("29/02/2024")},
        {"D_C", field("D_C", 'C', 10), field("D_C", 'D', 8), fillText("29/02/2024"), textIs("29/02/2024")},
        {"D_CBAD", field("D_CBAD", 'C', 10), field("D_CBAD", 'D', 8), fillText("31/02/2024"), textIs("  /  /    ")},
        {"D_N", field("D_N", 'N', 8), field("D_N", 'D', 8), fillInt(20240101), textIs("  /  /    ")},
        {"N_L", field("N_L", 'L', 1), field("N_L", 'N', 4), fillBool(true), intIs(0)},
        {"M_C", field("M_C", 'C', 20), field("M_C", 'M', 10), fillText("nota corta"), memoIs("nota corta")},
        {"M_M", field("M_M", 'M', 10), field("M_M", 'M', 10), nullptr, memoIs("memo de origen")},
        {"C_M", field("C_M", 'M', 10), field("C_M", 'C', 10), nullptr, textIs("          ")},
    };
    // Both tables get the fields in the order of the pairs, so pair i is field i + 1 on either
    // side and one number serves for filling and checking.
    std::vector<TDbfField> fromFields, toFields;
    for (const Pair& p : pairs) {
        fromFields.push_back(p.from);
        toFields.push_back(p.to);
    }
    toFields.push_back(field("SOLO", 'C', 5));  // no source field: stays blank
    const std::string source = createTable("origen.dbf", fromFields);
    const std::string target = createTable("destino.dbf", toFields);

    open(2, source, true);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    ClearRecord();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const int n = static_cast<int>(i + 1);
        // A pair without a fill function has a memo field as its source. Its text must go into the
        // source's memo file, so this has to happen while the source is the current area and
        // before Append().
        if (pairs[i].set) pairs[i].set(FieldAddress(n), n);
        else if (FieldType(n) == 'M') SetSlotInt(FieldAddress(n), Memos().addMemo("memo de origen"));
    }
    FieldAddress(0)[0] = 1;  // the delete flag travels
    Append();
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    CloseArea();

    open(1, target, true);
    AppendFrom(source);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    ASSERT_EQ(RecCount(), 1);
    Go(1);
    EXPECT_TRUE(Deleted());
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(pairs[i].name);
        const int n = static_cast<int>(i + 1);
        pairs[i].check(FieldAddress(n), n);
    }
    // The field after the last pair is SOLO. It has to come out blank and not hold something left
    // in the record buffer.
    EXPECT_EQ(text(static_cast<int>(pairs.size()) + 1), "");
}

TEST_F(appendfrom, AnOpenSourceKeepsItsVisibilityAndStartsAtItsRecordWithACondition)
{
    const std::string source = tableWith(
        "origen.dbf", {{"A", 1, false}, {"B", 2, false}, {"C", 3, true}, {"D", 4, false}, {"E", 5, false}, {"F", 6, false}});
    const std::string target = createTable("destino.dbf");
    open(2, source, true);
    SetIgnoreDel(1);
    // The open area's position matters for the first append: with a condition, copying starts at
    // the record it stands on, so A is passed over.
    Go(2);
    open(1, target, true);
    // From record 2 while NUM < 5; the deleted record is hidden.
    AppendFrom(source, [] { return intValue(2) < 5; });
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(codes(), (std::vector<std::string>{"B", "D"}));
    // Without a condition the open source is read from its top, through its filter.
    Select(2);
    Set_Filter_To("NUM<>4");
    Select(1);
    // An empty condition counts as none, so the source is read from its top wherever the first
    // append left it. The filter drops D and the deleted C stays hidden, which leaves A, B, E and
    // F behind the earlier B and D.
    AppendFrom(dir.file("origen"), {});
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(codes(), (std::vector<std::string>{"B", "D", "A", "B", "E", "F"}));
    EXPECT_EQ(CurrentArea(), 1);
}

TEST_F(appendfrom, AConditionIsNotUsedForAFileThatIsNotOpen)
{
    const std::string source = tableWith("origen.dbf", {{"A", 1, false}, {"B", 2, false}});
    open(1, createTable("destino.dbf"), true);
    // The condition is false for each record, yet both are copied, so it can't have been applied.
    // Callers who need a selection must open the source first.
    AppendFrom(source, [] { return false; });
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(appendfrom, RefusalsAndTheirTexts)
{
    const std::string target = tableWith("clientes.dbf", {{"A", 1, false}});
    const std::string before = dir.read("clientes.dbf");
    open(1, target);
    // The expected text ends with the name as AppendFrom() completed it: a name without an
    // extension is shown with ".DBF" added, as in the CLIENTES case.
    struct Case {
        std::string name;
        bool isVirtual;
        std::uint16_t code;
        std::string text;
    };
    const Case cases[] = {
        {target, false, 214, "Attempting to append file to itself. [AppendFrom(" + target + ")]"},
        // The same file under another spelling of its name is still the table itself.
        {dir.file("CLIENTES"), false, 214,
         "Attempting to append file to itself. [AppendFrom(" + dir.file("CLIENTES") + ".DBF)]"},
        {dir.file("nada.dbf"), false, 2, "[AppendFrom(" + dir.file("nada.dbf") + ")]"},
        {"LISTA", true, 215, "Virtual file must be open. [AppendFrom(LISTA)]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppendFrom(c.name, {}, c.isVirtual);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(detail(), c.text);
        // Each refusal must leave the target selected and open, since the next case appends to the
        // same area without opening it again.
        EXPECT_EQ(CurrentArea(), 1);
    }
    CloseArea();
    EXPECT_EQ(dir.read("clientes.dbf"), before);

    // Area 3 has no table to append to. The text shows the name just as given, without ".DBF", so
    // the target is checked before the name is completed.
    Select(3);
    AppendFrom("clientes");
    EXPECT_EQ(ErrorCode(), 215);
    EXPECT_EQ(detail(), "[AppendFrom(clientes)]");
}

TEST_F(appendfrom, AppendRefusedOnASharedTargetWithoutTheAppendLock)
{
    const std::string source = tableWith("origen.dbf", {{"A", 1, false}, {"B", 2, false}});
    const std::string target = createTable("destino.dbf");
    open(1, target);  // shared, no ALock
    AppendFrom(source);
    EXPECT_EQ(ErrorCode(), 5);
    // Looks for a part of the text only, so the test doesn't depend on what the message adds after
    // it.
    EXPECT_NE(detail().find("File must be locked to append: "), std::string::npos);
    EXPECT_EQ(CurrentArea(), 1);
    EXPECT_EQ(WorkAreaAt(kAppendFromArea), nullptr);
    // The refusal comes before anything is written, so the same call can be repeated under the
    // lock without doubling records.
    EXPECT_EQ(RecCount(), 0);
    // With the lock held the records go in.
    ASSERT_TRUE(ALock());
    AppendFrom(source);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    Unlock();
    EXPECT_EQ(codes(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(appendfrom, RaisedErrorsStillCloseTheSourceArea)
{
    const std::string source = tableWith("origen.dbf", {{"A", 1, false}});
    open(1, createTable("destino.dbf"));  // shared, no ALock
    SetImmediateErrors(true);
    SetRaiseMode(true);
    // The error leaves AppendFrom() as an exception in this mode, so closing the source area and
    // selecting the target again must also happen on that way out, not just on a normal return.
    EXPECT_THROW(AppendFrom(source), EDorvoError);
    SetImmediateErrors(false);
    EXPECT_EQ(CurrentArea(), 1);
    EXPECT_EQ(WorkAreaAt(kAppendFromArea), nullptr);
}
