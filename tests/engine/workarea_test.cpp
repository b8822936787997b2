// Work areas: selection and its messages, the structured open, field access, the typed
// buffer, Append and Replace with their lock rules, the record count of shared tables,
// and the calls made through the index and memo hook tables.
#include <filesystem>

#include "engine/fieldaccess.h"
#include "engine/timedate.h"
#include "tests/engine/areafixture.h"

using namespace engine;
using areatest::AreaTest;

namespace {

// Each test opens small tables in its own folder, runs the public work area calls, and checks the
// error code, the exact message text and the state left behind. The calls take no area argument:
// they act on the current area, so the order of Select and open decides which table a line
// touches. Values travel through the typed buffer, which setText and setInt fill, Append and
// Replace store, and Go loads again. The last tests put their own functions into the index, memo
// and virtual file hooks, and read from globals what the engine asked of them.
class workarea : public AreaTest {};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

TEST_F(workarea, selectOutsideTheProgramAreasIsRefused)
{
    // A valid area comes first, so that the last check can tell a refused Select from one that
    // moved anyway.
    Select(5);
    Select(34);
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(LastErrorText(), "Error # 220 (Invalid parameter)\r\nInvalid workarea selected = [Select(34)]");
    EXPECT_EQ(CurrentArea(), 5);
}

TEST_F(workarea, selectZeroTakesTheLowestFreeAreaUntilNoneIsLeft)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    open(1, path, false, "A1");
    open(2, path, false, "A2");
    Select(0);
    EXPECT_EQ(CurrentArea(), 3);
    // Areas 1 and 2 are taken, so this fills 3 to 33, the last valid number. All of them share one
    // file, and each needs its own alias because a repeated alias is refused.
    for (int i = 3; i <= 33; ++i) open(i, path, false, "A" + std::to_string(i));
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    Select(7);
    Select(0);
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(detail(), "No free workarea available [Select(0)]");
    // The failed search leaves area 7 current instead of moving to 0.
    EXPECT_EQ(CurrentArea(), 7);
}

TEST_F(workarea, everyCommandOnAnEmptyAreaNamesItselfAndTheArea)
{
    struct Case {
        const char* tag;
        void (*run)();
    };
    // The tags are the exact names the messages carry, with or without parentheses, so they must
    // be copied as the engine spells them.
    const Case cases[] = {
        {"GoTop", [] { GoTop(); }},
        {"RecCount", [] { RecCount(); }},
        {"FieldCount()", [] { FieldCount(); }},
        {"Append", [] { Append(); }},
        {"Replace", [] { Replace(); }},
        {"SKIP()", [] { Skip(1); }},
        {"RLock", [] { RLock(); }},
        {"DeleteRec", [] { DeleteRec(); }},
        {"GO()", [] { Go(1); }},
        {"Set_Filter_To", [] { Set_Filter_To("NUM=1"); }},
    };
    Select(3);
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(ErrorCode(), 215) << c.tag;
        // Code 215 could be left over from the previous pass; the command name in the text ties
        // the error to this call.
        EXPECT_EQ(LastErrorText(),
                  std::string("Error # 215 (No database in use)\r\nNo database in use [") + c.tag + "]  WorkArea = 3");
    }
}

TEST_F(workarea, nothingOpensBeforeAnAreaIsSelected)
{
    const std::string path = tableWith("t.dbf", {});
    CloseAllAreas();
    // Select(0) would pick the lowest free area, so area 0 can only be set directly.
    SetCurrentAreaDirect(0);  // as at start-up
    UseRequest r;
    r.path = path;
    Use(r);
    EXPECT_EQ(ErrorCode(), 215);
    EXPECT_EQ(detail(), "No database in use [USE]  WorkArea = 0");
    Select(1);
    Use(r);
    EXPECT_EQ(ErrorCode(), 0);
}

TEST_F(workarea, anAliasInUseLeavesTheSecondAreaEmptyAndTheFirstOpen)
{
    const std::string one = tableWith("one.dbf", {{"A", 1, false}});
    const std::string two = tableWith("two.dbf", {{"B", 2, false}});
    open(1, one, false, "stock");
    // The aliases differ only in case. They clash because an alias is held in capitals, as the
    // message and Alias() show.
    open(2, two, false, "Stock");
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(detail(), "Alias name " + quoted("STOCK") + " already in use. [USE]");
    EXPECT_EQ(AreaName(), "");
    Select(1);
    EXPECT_EQ(Alias(), "STOCK");
    EXPECT_EQ(RecCount(), 1);
}

TEST_F(workarea, theAliasIsTheBaseNameWhenNoneIsGiven)
{
    const std::string path = tableWith("Clientes.dbf", {});
    // Dropping four characters removes ".dbf". The name is then completed with ".DBF", so the open
    // must find the file although its extension is in small letters on disk.
    open(1, path.substr(0, path.size() - 4));  // the extension is added
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(Alias(), "CLIENTES");
    EXPECT_EQ(AreaName(), path.substr(0, path.size() - 4) + ".DBF");  // the name as opened
}

TEST_F(workarea, wordsInsideAPathDoNotChangeTheOpen)
{
    // The names hold words that could be read as open options; they have to stay plain parts of
    // the path.
    const std::string folder = dir.file("caja EXCLUSIVE ALIAS X VIRTUAL FILE");
    std::filesystem::create_directory(folder);
    std::vector<TDbfField> fields = areatest::defaultFields();
    TDbfTable t;
    CreateDbf(t, folder + "/datos EXCLUSIVE.dbf", fields);
    ASSERT_EQ(ErrorCode(), 0);
    open(1, folder + "/datos EXCLUSIVE.dbf");
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(Alias(), "DATOS EXCLUSIVE");
    // Shared: a second area opens it too, and an append needs the append lock.
    open(2, folder + "/datos EXCLUSIVE.dbf", false, "OTRA");
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    Append();
    // An exclusive table takes an append without a lock, so this refusal also shows that EXCLUSIVE
    // in the name was not obeyed.
    EXPECT_EQ(ErrorCode(), 5);
}

TEST_F(workarea, buffersMustComeWithTheirSizeAndMatchTheRecord)
{
    const std::string path = tableWith("t.dbf", {});
    // The memory is 64 bytes throughout; only the size stated in the request changes, from 0 to 64
    // to 20.
    std::vector<std::uint8_t> buffer(64);
    UseRequest r;
    r.path = path;
    r.buffer = buffer.data();
    r.bufferSize = 0;
    Select(1);
    Use(r);
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(detail(), "Buffer is NIL or size is zero, attempting to open " + path + " [USE]");

    r.bufferSize = 64;  // the record needs 1 + 7 + 4 + 8 = 20
    Use(r);
    EXPECT_EQ(ErrorCode(), 266);
    // The comparison is exact, and this detail breaks its line with \n\r, unlike the \r\n after an
    // error's title.
    EXPECT_EQ(detail(), "Database record/buffer size mismatch: " + path + " [USE()]\n\rRecord Size=20, Buffer Size=64");
    EXPECT_EQ(AreaName(), "");

    r.bufferSize = 20;  // the caller's own buffer is the typed buffer
    Use(r);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(FieldAddress(0), buffer.data());
    // Address 0 is the start of the buffer. One leading byte and the 7 bytes of field 1 put field
    // 2 at 1 + 7 = 8.
    EXPECT_EQ(FieldAddress(2), buffer.data() + 8);
}

TEST_F(workarea, anEmptyTableOpensAtBothEndsWithABlankBuffer)
{
    open(1, createTable("t.dbf"));
    EXPECT_TRUE(dEOF());
    EXPECT_TRUE(dBOF());
    // Without records there is no current one, so the number is 0 and both end flags hold at once.
    EXPECT_EQ(RecNo(), 0);
    EXPECT_EQ(text(1), "");
    EXPECT_EQ(intValue(2), 0);
    EXPECT_FALSE(Deleted());
}

TEST_F(workarea, fieldsByNumberAndName)
{
    std::vector<TDbfField> fields = areatest::defaultFields();
    TDbfField date;
    date.name = "FECHA", date.type = 'D', date.length = 8;
    fields.push_back(date);
    open(1, createTable("t.dbf", fields));
    EXPECT_EQ(FieldCount(), 4);
    EXPECT_EQ(Field(1), "CODIGO");
    EXPECT_EQ(FieldType(3), 'N');
    EXPECT_EQ(FieldLen(1), 6);
    EXPECT_EQ(FieldDec(3), 2);
    // A date reports its width as shown, which follows the century setting: 10 with it, 8 without.
    // The 8 stored bytes do not change.
    EXPECT_EQ(FieldLen(4), 10);
    SetCentury(false);
    EXPECT_EQ(FieldLen(4), 8);
    SetCentury(true);
    EXPECT_EQ(FieldNo("precio  "), 3);
    // An unknown name is an ordinary answer of 0 with no error, while a field number out of range
    // raises 220.
    EXPECT_EQ(FieldNo("nada"), 0);
    EXPECT_EQ(ErrorCode(), 0);
    // This is the stored size, 27 bytes. The typed buffer differs: there the 6 character field
    // takes 7 bytes.
    EXPECT_EQ(RecSize(), 1 + 6 + 4 + 8 + 8);

    struct Bad {
        const char* text;
        void (*run)();
    };
    const Bad bad[] = {{"Invalid field number. [FieldType(5)]", [] { FieldType(5); }},
                       {"Invalid field number. [Field(0)]", [] { Field(0); }},
                       {"Invalid field number. [FieldLen(-1)]", [] { FieldLen(-1); }},
                       {"Invalid field number. [FieldAddress(9)]", [] { FieldAddress(9); }}};
    for (const Bad& b : bad) {
        b.run();
        EXPECT_EQ(ErrorCode(), 220);
        EXPECT_EQ(detail(), b.text);
    }
}

TEST_F(workarea, sharedWritesNeedTheirLocks)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    open(1, path);
    ClearRecord();
    setText(1, "NUEVO");
    // No ALock has been taken on this shared table, so the append must fail and leave the count at
    // 1.
    Append();
    EXPECT_EQ(ErrorCode(), 5);
    EXPECT_EQ(LastErrorText(), "Error # 5 (File access denied)\r\nFile must be locked to append: " + path + " [APPEND]");
    EXPECT_EQ(RecCount(), 1);

    ASSERT_TRUE(ALock());
    Append();
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(RecNo(), 2);

    // The append lock alone does not allow a rewrite.
    Go(1);
    setText(1, "CAMBIO");
    Replace();
    EXPECT_EQ(ErrorCode(), 1200);
    EXPECT_EQ(LastErrorText(), "Error # 1200 (Record not locked)\r\nRecord #1 in " + path + " [REPLACE]");

    Unlock();
    Go(1);
    setText(1, "CAMBIO");
    // The lock is taken after the edit, and CAMBIO is still what gets stored, so RLock must not
    // reload the buffer.
    ASSERT_TRUE(RLock());
    Replace();
    EXPECT_EQ(ErrorCode(), 0);
    Unlock();
    Go(1);
    EXPECT_EQ(text(1), "CAMBIO");
    CloseArea();
    const std::string bytes = dir.read("t.dbf");
    // The count is a little-endian number starting at offset 4, so its low byte is enough for 2.
    // The area is closed before the file is read.
    EXPECT_EQ(bytes[4], 2);  // the count in the header
    EXPECT_EQ(bytes.back(), '\x1A');
}

TEST_F(workarea, exclusiveWritesNeedNoLock)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    open(1, path, true);
    add("B", 2);
    Go(1);
    setText(1, "Z");
    Replace();
    EXPECT_EQ(ErrorCode(), 0);
    Go(1);
    EXPECT_EQ(text(1), "Z");
    EXPECT_EQ(RecCount(), 2);
}

TEST_F(workarea, replaceOffTheRecordsIsRefused)
{
    const std::string path = createTable("t.dbf");
    // Exclusive use rules out a lock error, so the refusals below can only come from the position.
    open(1, path, true);
    Replace();
    EXPECT_EQ(ErrorCode(), 212);
    EXPECT_EQ(detail(), "Database " + quoted(path) + " is empty. [REPLACE]");
    add("A", 1);
    // The table now has one record, and one step past it reaches the end: same code as for the
    // empty table, but another text.
    Skip(1);
    Replace();
    EXPECT_EQ(ErrorCode(), 212);
    EXPECT_EQ(detail(), "Database " + quoted(path) + " is at EOF. [REPLACE]");
}

TEST_F(workarea, theRecordCountOfASharedTableFollowsTheFile)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    open(1, path, false, "ONE");
    open(2, path, false, "TWO");
    // Area 2 is current here, so the lock and both appends go through TWO. ONE was opened when the
    // file held one record and must still see three.
    ASSERT_TRUE(ALock());
    add("B", 2);
    add("C", 3);
    Unlock();
    Select(1);
    EXPECT_EQ(RecCount(), 3);
    GoBottom();
    EXPECT_EQ(text(1), "C");
}

TEST_F(workarea, aValueTooWideIsRefusedAndNothingIsWritten)
{
    const std::string path = createTable("t.dbf");
    open(1, path, true);
    ClearRecord();
    // The value fits the integer in the buffer but not the four digits of the field, so it is
    // refused at Append, before a record is added.
    setInt(2, 123456);  // NUM is N(4)
    Append();
    EXPECT_EQ(ErrorCode(), 201);
    EXPECT_EQ(RecCount(), 0);
}

TEST_F(workarea, theProductionFlagIsWrittenAtClose)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    open(1, path, true);
    EXPECT_FALSE(ProductionFlag());
    SetProductionFlag(true);
    EXPECT_TRUE(ProductionFlag());
    CloseArea();
    // Byte 28 of the header is the flag for a production index.
    EXPECT_EQ(dir.read("t.dbf")[28], 1);
}

TEST_F(workarea, inRaiseModeARefusedWriteRaises)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    open(1, path);
    // With both settings on, the refusal arrives as an exception carrying the same text that
    // LastErrorText gives otherwise.
    SetRaiseMode(true);
    SetImmediateErrors(true);
    try {
        Append();
        FAIL() << "no exception";
    } catch (const EDorvoError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Error # 5 (File access denied)\r\nFile must be locked to append: " + path + " [APPEND]");
    }
    SetImmediateErrors(false);
    EXPECT_EQ(RecCount(), 1);
}

// --- Hook tables --------------------------------------------------------------------------

std::vector<std::string> g_calls;

TEST_F(workarea, writesRunTheIndexUpkeepInsideTheLockBracket)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    IndexHooks& h = Indexes();
    // These four answers stand in for an open index positioned on record 1, so no index file is
    // needed.
    h.indexOpen = [] { return true; };
    h.goTop = [] { return std::int32_t{1}; };
    h.eof = [] { return false; };
    h.bof = [] { return false; };
    h.lockBracket = [](bool begin) { g_calls.push_back(begin ? "lock(" : ")lock"); };
    h.readBracket = [](bool begin) { g_calls.push_back(begin ? "read(" : ")read"); };
    h.appendKeys = [] { g_calls.push_back("append keys"); };
    h.captureKeys = [] { g_calls.push_back("capture keys " + text(1)); };
    h.replaceKeys = [] { g_calls.push_back("replace keys " + text(1)); };
    h.close = [] { g_calls.push_back("close"); };
    g_calls.clear();
    open(1, path, true);
    add("B", 2);
    Go(1);
    setText(1, "Z");
    Replace();
    CloseArea();
    // Replace runs capture keys while text(1) still gives the stored A, although Z was already
    // set, and replace keys once it gives Z. Upkeep needs both values to swap the old key for the
    // new, and both steps must stay inside one lock bracket.
    const std::vector<std::string> expected = {"read(", ")read", "lock(",          "append keys",    ")lock", "read(",
                                               ")read", "lock(", "capture keys A", "replace keys Z", ")lock", "close"};
    EXPECT_EQ(g_calls, expected);
}

std::string g_memoName;

TEST_F(workarea, theMemoFileOpensWithTheTableAndAFailureLeavesTheAreaEmpty)
{
    const std::string path = createTable("memo.dbf", areatest::memoFields());
    Memos().open = [](const std::string& baseName) {
        g_memoName = baseName;
        return std::uint16_t{0};
    };
    open(1, path);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(g_memoName, dir.file("memo"));

    // The code the hook returns becomes the error of the open, and the table is not left open
    // without its memo.
    Memos().open = [](const std::string&) { return std::uint16_t{1003}; };
    open(1, path);
    EXPECT_EQ(ErrorCode(), 1003);
    EXPECT_EQ(detail(), "Problem opening memo file [USE(" + path + ",<@Buffer>,0)]");
    EXPECT_EQ(AreaName(), "");
}

}  // namespace

// --- Virtual files ------------------------------------------------------------------------

namespace {

// A list manager in miniature: records kept in memory, served through the hook.
struct FakeList {
    // Record n sits at index n - 1, and its byte 0 is the deletion mark.
    std::vector<std::vector<std::uint8_t>> records;
    // Reads are not logged, so the expected list holds only the other calls.
    std::vector<std::string> ops;
};
FakeList g_list;

// The engine puts the operation and record number into the table and calls this; the answer goes
// back through the same table's record, recordCount and currentRecord.
void serveList(TDbfTable& t)
{
    const auto n = static_cast<std::size_t>(t.virtualRecord);
    switch (t.virtualOp) {
    case VirtualOp::Start:
        g_list.records.clear();
        g_list.ops.push_back("start " + t.fileName);
        break;
    case VirtualOp::Write:
        // A number past the end adds a record, otherwise it replaces one: with two held, write 3
        // appends and write 2 overwrites index 1.
        if (n > g_list.records.size()) g_list.records.push_back(t.record);
        else g_list.records[n - 1] = t.record;
        t.recordCount = static_cast<std::int32_t>(g_list.records.size());
        t.currentRecord = t.virtualRecord;
        g_list.ops.push_back("write " + std::to_string(n));
        break;
    case VirtualOp::Read:
        t.record = g_list.records[n - 1];
        t.currentRecord = t.virtualRecord;
        break;
    case VirtualOp::Delete:
    case VirtualOp::Recall:
        // The mark is set in the kept record and in the table's copy together, so the two agree
        // without another read.
        g_list.records[n - 1][0] = t.record[0] = t.virtualOp == VirtualOp::Delete ? 1 : 0;
        g_list.ops.push_back((t.virtualOp == VirtualOp::Delete ? "delete " : "recall ") + std::to_string(n));
        break;
    case VirtualOp::Close: g_list.ops.push_back("close"); break;
    default: break;
    }
}

}  // namespace

TEST_F(workarea, aVirtualFileKeepsItsRecordsThroughTheListManager)
{
    g_list = FakeList{};
    SetVirtualFileHook(serveList);
    std::uint8_t buffer[4] = {};
    Select(4);
    VirtualUseRequest r;
    r.name = "lista.tmp";
    // Refused for lack of a buffer before the hook runs: the expected list has a single start.
    UseVirtual(r);
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_EQ(detail(), "NIL buffer pointer [USE(lista.tmp,Nil,<size>)]");

    r.buffer = buffer;
    r.bufferSize = sizeof buffer;
    UseVirtual(r);
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Alias(), "LISTA");
    EXPECT_TRUE(dEOF());
    for (std::uint8_t v : {7, 8, 9}) {
        // Byte 0 is the deletion mark, kept at 0, and byte 1 carries the value.
        buffer[0] = 0, buffer[1] = v;
        Append();  // a virtual file needs no lock
        ASSERT_EQ(ErrorCode(), 0);
    }
    EXPECT_EQ(RecCount(), 3);
    GoTop();
    EXPECT_EQ(buffer[1], 7);
    Skip(1);
    EXPECT_EQ(buffer[1], 8);
    DeleteRec();
    SetIgnoreDel(1);
    GoTop();
    // Record 2 is marked deleted and now passed over, so one step from 7 lands on 9.
    Skip(1);
    EXPECT_EQ(buffer[1], 9);

    EXPECT_FALSE(ALock());
    EXPECT_EQ(ErrorCode(), 1100);
    EXPECT_EQ(detail(), " [ALock]");
    Peek(1, 1);
    EXPECT_EQ(ErrorCode(), 1100);
    EXPECT_EQ(detail(), "Operation cannot be used on virtual files. [Peek]");
    CloseArea();
    const std::vector<std::string> expected = {"start lista.tmp", "write 1", "write 2", "write 3", "delete 2", "close"};
    EXPECT_EQ(g_list.ops, expected);
    // The hook outlives the test, so it is taken out here.
    SetVirtualFileHook(nullptr);
}
