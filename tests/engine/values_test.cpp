// Table creation (the bytes of a new table and its memo file) and the exchange between
// record bytes and the typed value buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/startup.h"
#include "engine/timedate.h"
#include "tests/engine/dbfimage.h"
#include "tests/support/testsupport.h"

using namespace engine;
using testdbf::DbfImage;
using testsupport::ScratchDir;

namespace {

// Tests here all run on this fixture. SetUp puts the engine's global settings into a known state,
// the static helpers build the exact bytes a new table must hold, and dir is the scratch folder
// for its files.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // EngineStartup comes first and the settings the tests rely on are laid over it. Immediate
        // errors are off so that a refused call returns and its code and text can be read with
        // ErrorCode and LastErrorText.
        EngineStartup();
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
        // The base year decides the century of a two-digit year: with 1956, 26 is read as 2026 and
        // 60 as 1960, which DatesInEveryStyle depends on.
        SetWindowBase(1956);
    }
    void TearDown() override
    {
        // NewTableBytesAndAppends turns flushing on and leaves it on, so it is turned off here for
        // the test that follows.
        SetFlushOnWriteState(false);
        EngineStartup();
        SetImmediateErrors(false);
    }
    // Low byte first, so 225 gives E1 00. The value must fit in 16 bits, since only two bytes are
    // made.
    static std::string le16(unsigned v) { return std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)}; }
    static std::string todayBytes()
    {
        // The header keeps the year as one byte counted from 1900, so 2024 is stored as 124,
        // followed by the month and the day.
        CalendarDay d = Today();
        return std::string{static_cast<char>((d.year - 1900) & 0xFF), static_cast<char>(d.month), static_cast<char>(d.day)};
    }
    static std::string descriptor(const std::string& name, char type, int length, int decimals)
    {
        // The name replaces as many zeros as it has characters, so the descriptor stays 32 bytes
        // long. The type stands at byte 11, which leaves a name of up to 10 characters with a zero
        // behind it.
        std::string d(32, '\0');
        d.replace(0, name.size(), name);
        d[11] = type;
        d[16] = static_cast<char>(length);
        d[17] = static_cast<char>(decimals);
        return d;
    }
    ScratchDir dir;
};

// TEST_F takes the suite's name from the fixture class, so these two empty classes only split the
// tests into two groups over the same setup.
class create : public EngineTest {};
class values : public EngineTest {};

// A one-record table in memory with the given fields, for the codec.
TDbfTable tableOf(std::vector<TDbfField> fields)
{
    TDbfTable t;
    // Offsets start at 1 because byte 0 of a record is the deletion flag. Widths 5, 3 and 8 give
    // offsets 1, 6 and 9, and the offset after the last field, 17, is the record length.
    std::uint16_t offset = 1;
    for (auto& f : fields) {
        f.offset = offset;
        offset = static_cast<std::uint16_t>(offset + f.length);
    }
    t.fields = fields;
    t.fieldCount = static_cast<std::uint8_t>(fields.size());
    t.recordLength = offset;
    t.record.assign(offset, ' ');
    return t;
}

std::string recordText(const TDbfTable& t) { return std::string(t.record.begin(), t.record.end()); }

}  // namespace

TEST_F(create, NewTableBytesAndAppends)
{
    // The definitions are untidy on purpose. CreateDbf corrects them in this same vector: names
    // are trimmed and put in capitals, types too, and D, L and M get the fixed lengths 8, 1 and 10
    // whatever was asked.
    std::vector<TDbfField> fields = {{" Codigo ", 'c', 6, 0}, {"PRECIO", 'N', 8, 2}, {"PESO", 'F', 7, 3},
                                     {"FECHA", 'D', 10, 2},   {"ACTIVO", 'L', 5, 0}, {"NOTAS", 'M', 0, 0}};
    TDbfTable t;
    CreateDbf(t, dir.file("t.dbf"), fields);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(t.state, DbfState::Closed);

    // The definitions come back as written.
    const char* names[] = {"CODIGO", "PRECIO", "PESO", "FECHA", "ACTIVO", "NOTAS"};
    const char types[] = {'C', 'N', 'F', 'D', 'L', 'M'};
    const int lengths[] = {6, 8, 7, 8, 1, 10};
    const int decimals[] = {0, 2, 3, 0, 0, 0};
    // Type byte, date, a record count of zero, header length, record length and 20 zeros make 32
    // bytes. The header length 225 is 32, plus 6 descriptors of 32, plus the closing 0D; the
    // record length 41 is the deletion flag plus 6 + 8 + 7 + 8 + 1 + 10.
    std::string expected = std::string("\x8B") + todayBytes() + std::string(4, '\0') + le16(225) + le16(41) +
                           std::string(20, '\0');
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(fields[i].name, names[i]);
        EXPECT_EQ(fields[i].type, types[i]);
        EXPECT_EQ(fields[i].length, lengths[i]);
        EXPECT_EQ(fields[i].decimals, decimals[i]);
        expected += descriptor(names[i], types[i], lengths[i], decimals[i]);
    }
    expected += "\x0D\x1A";
    EXPECT_EQ(dir.read("t.dbf"), expected);
    const std::string memo = dir.read("t.dbt");
    // The length 24 has to be given, since a string made from the bare literal would end at its
    // first zero. The table's name stands at byte 8 and the block size, 512, at byte 20 with its
    // low byte first.
    EXPECT_EQ(memo, std::string("\x01\0\0\0\0\0\0\0t\0\0\0\0\0\0\0\0\0\x02\x01\0\x02\0\0", 24));

    // Records written through the value buffer, the header current after each append.
    SetFlushOnWriteState(true);
    t.fileName = dir.file("t.dbf");
    OpenDbf(t);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    // After the deletion flag, text takes a length byte plus its width, so 6 becomes 7 and a date,
    // held as 10 characters, becomes 11. Numbers with decimals are 8-byte doubles, a logical is
    // one byte and a memo number is a 32-bit integer.
    EXPECT_EQ(ValuesSize(t), 1 + 7 + 8 + 8 + 11 + 1 + 4);
    std::vector<std::uint8_t> v(ValuesSize(t), 0);
    auto slot = [&](int n) { return v.data() + ValueSlotOffset(t, n); };
    SetSlotText(slot(1), "Ana", 6);
    // Halves round away from zero: 12.345 is written as 12.35 and -0.0005, with three decimals, as
    // -0.001. The rounded values are what comes back when the record is read below.
    SetSlotDouble(slot(2), 12.345);
    SetSlotDouble(slot(3), -0.0005);
    SetSlotText(slot(4), "31/12/2024", 10);
    slot(5)[0] = 1;
    SetSlotInt(slot(6), 0);
    ASSERT_TRUE(ValuesToRecord(t, v.data()));
    AppendDbfRecord(t);
    const std::string first = " Ana      12.35 -0.00120241231T         0";
    std::string disk = dir.read("t.dbf");
    // Only the count in bytes 4 to 7 may differ from the new header. The expected bytes are
    // therefore the first 4, the count, the remaining 217 up to 225, the record and the end mark
    // 1A.
    EXPECT_EQ(disk, expected.substr(0, 4) + std::string("\x01\0\0\0", 4) + expected.substr(8, 217) + first + "\x1A");

    v.assign(v.size(), 0);
    // A deletion flag of 1 is written as an asterisk. The logical slot is not set again after the
    // buffer was cleared, so its zero must come out as F.
    v[0] = 1;
    SetSlotText(slot(1), "", 6);
    SetSlotDouble(slot(2), -3);
    SetSlotDouble(slot(3), 0);
    SetSlotText(slot(4), BlankDate(DateStyle()), 10);
    SetSlotInt(slot(6), 27);
    ASSERT_TRUE(ValuesToRecord(t, v.data()));
    AppendDbfRecord(t);
    const std::string second = "*         -3.00  0.000        F        27";
    // The second record takes the place of the first one's end mark, and a single new mark follows
    // it.
    disk = dir.read("t.dbf");
    EXPECT_EQ(disk,
              expected.substr(0, 4) + std::string("\x02\0\0\0", 4) + expected.substr(8, 217) + first + second + "\x1A");

    // And they read back as they were given.
    GetDbfRecord(t, 1);
    RecordToValues(t, v.data());
    EXPECT_EQ(v[0], 0);
    // Text comes back at the full width of its field, with the blanks that padded it on disk.
    EXPECT_EQ(SlotText(slot(1)), "Ana   ");
    EXPECT_DOUBLE_EQ(SlotDouble(slot(2)), 12.35);
    EXPECT_DOUBLE_EQ(SlotDouble(slot(3)), -0.001);
    EXPECT_EQ(SlotText(slot(4)), "31/12/2024");
    EXPECT_EQ(slot(5)[0], 1);
    EXPECT_EQ(SlotInt(slot(6)), 0);
    GetDbfRecord(t, 2);
    RecordToValues(t, v.data());
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(SlotText(slot(4)), "  /  /    ");
    EXPECT_EQ(slot(5)[0], 0);
    EXPECT_EQ(SlotInt(slot(6)), 27);
    CloseDbf(t);
}

TEST_F(create, TableWithoutMemoAndNames)
{
    std::vector<TDbfField> fields = {{"NOMBRE_DEMASIADO", 'C', 20, 3}, {"ALTA", 'd', 8, 0}};
    TDbfTable t;
    // Blanks round the path are dropped and the missing extension is added, giving VENTAS.DBF. The
    // first name is cut to 10 characters, and a C field loses its decimals.
    CreateDbf(t, "  " + dir.file("VENTAS") + "  ", fields);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(fields[0].name, "NOMBRE_DEM");
    EXPECT_EQ(fields[0].decimals, 0);
    const std::string bytes = dir.read("VENTAS.DBF");
    ASSERT_EQ(bytes.size(), 32u + 64 + 1 + 1);
    EXPECT_EQ(bytes[0], 0x03);
    EXPECT_EQ(bytes.substr(32, 32), descriptor("NOMBRE_DEM", 'C', 20, 0));
    EXPECT_FALSE(platform::fileExists(dir.file("VENTAS.DBT")));

    // Memo types B, G and P make a memo table too; its memo file follows the table's case.
    std::vector<TDbfField> blobs = {{"FOTO", 'b', 4, 2}, {"OLE", 'G', 0, 0}, {"PIC", 'p', 0, 0}};
    CreateDbf(t, dir.file("Fotos.DBF"), blobs);
    ASSERT_EQ(ErrorCode(), 0);
    for (const auto& f : blobs) EXPECT_EQ(f.length, 10);
    EXPECT_EQ(blobs[0].type, 'B');
    // The character literal matters: where char is signed this byte is -117, which would not equal
    // the int 0x8B.
    EXPECT_EQ(dir.read("Fotos.DBF")[0], '\x8B');
    EXPECT_EQ(dir.read("Fotos.DBT").substr(8, 8), std::string("Fotos\0\0\0", 8));

    // A created table opens; re-creating truncates.
    t.fileName = dir.file("VENTAS.DBF");
    OpenDbf(t);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(t.recordCount, 0);
    CloseDbf(t);
}

TEST_F(create, InvalidDefinitionsWriteNothing)
{
    struct {
        const char* what;
        std::vector<TDbfField> fields;
    } cases[] = {
        {"empty name", {{"   ", 'C', 5, 0}}},
        {"C of length 0", {{"A", 'C', 0, 0}}},
        {"N of length 0", {{"A", 'N', 0, 0}}},
        {"unknown type", {{"A", 'C', 4, 0}, {"B", 'X', 4, 0}}},
        {"more than 255 fields", std::vector<TDbfField>(256, TDbfField{"F", 'C', 1, 0, 0})},
    };
    // The cases are taken by plain reference because CreateDbf may rewrite the definitions it is
    // given. One bad field refuses the whole table: in "unknown type" the first field is good, and
    // still no file is left.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TDbfTable t;
        CreateDbf(t, dir.file("mal.dbf"), c.fields);
        EXPECT_EQ(LastErrorText(),
                  "Error # 211 (Invalid database field type encountered)\r\nInvalid dBASE field definition [CreateDBF]");
        EXPECT_FALSE(platform::fileExists(dir.file("mal.dbf")));
    }

    // 255 fields is the most; none writes a header that cannot be opened.
    std::vector<TDbfField> many(255, TDbfField{"F", 'C', 1, 0, 0});
    TDbfTable t;
    CreateDbf(t, dir.file("many.dbf"), many);
    EXPECT_EQ(ErrorCode(), 0);
    t.fileName = dir.file("many.dbf");
    OpenDbf(t);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(t.fieldCount, 255);
    CloseDbf(t);

    std::vector<TDbfField> none;
    CreateDbf(t, dir.file("none.dbf"), none);
    EXPECT_EQ(ErrorCode(), 0);
    // With no descriptors the file is the 32-byte header, the closing 0D and the end mark 1A.
    // Creating it reports no error; it is OpenDbf that refuses it, with 210.
    EXPECT_EQ(dir.read("none.dbf").size(), 34u);
    t.fileName = dir.file("none.dbf");
    OpenDbf(t);
    EXPECT_EQ(ErrorCode(), 210);

    std::vector<TDbfField> one = {{"A", 'C', 1, 0}};
    CreateDbf(t, dir.file("no/such/folder/t.dbf"), one);
    EXPECT_EQ(LastErrorText(),
              "Error # 3 (Path not found)\r\nError writing " + dir.file("no/such/folder/t.dbf") + ". [CreateDbf]");
}

TEST_F(create, MemoFilesOfEachKind)
{
    // A name without an extension gets one by its type, .DBT for 0x83 and .FPT for 0xF5, while
    // notas_largas.dbt below keeps its own. The 513 bytes are one 512-byte block and the end mark.
    CreateMemoFile(dir.file("d3"), 0x83, 512, "test");
    std::string d3 = dir.read("d3.DBT");
    ASSERT_EQ(d3.size(), 513u);
    EXPECT_EQ(d3[0], 1);
    EXPECT_EQ(d3.substr(1, 511), std::string(511, '\0'));
    EXPECT_EQ(d3[512], '\x1A');

    CreateMemoFile(dir.file("fox"), 0xF5, 64, "test");
    std::string fox = dir.read("fox.FPT");
    ASSERT_EQ(fox.size(), 512u);
    // These numbers have their high byte first, unlike those of the .dbt files: 0x40 is the block
    // size 64, and 8 blocks of 64 make up the 512 bytes of the header.
    EXPECT_EQ(fox.substr(0, 8), std::string("\0\0\0\x08\0\0\0\x40", 8));
    EXPECT_EQ(fox.substr(8), std::string(504, '\0'));

    CreateMemoFile(dir.file("notas_largas.dbt"), 0x8B, 1024, "test");
    // The name is cut to 8 characters, and the block size 1024 is 00 04 at byte 20.
    EXPECT_EQ(dir.read("notas_largas.dbt"), std::string("\x01\0\0\0\0\0\0\0notas_la\0\0\x02\x01\0\x04\0\0", 24));

    // The last argument names the caller and is what closes the error text in brackets.
    CreateMemoFile(dir.file("no/folder/m.dbt"), 0x8B, 512, "CreateDbf()");
    EXPECT_EQ(LastErrorText(),
              "Error # 3 (Path not found)\r\nCannot create memo file " + dir.file("no/folder/m.dbt") + " [CreateDbf()]");
    CreateMemoFile(dir.file("zero"), 0xF5, 0, "test");
    EXPECT_EQ(ErrorCode(), 220);
    EXPECT_FALSE(platform::fileExists(dir.file("zero.FPT")));
}

TEST_F(values, NumbersRoundAndRefuseWhatDoesNotFit)
{
    TDbfTable t = tableOf({{"A", 'N', 5, 2}, {"B", 'N', 3, 0}, {"C", 'F', 8, 3}});
    std::vector<std::uint8_t> v(ValuesSize(t), 0);
    // The decimals choose the slot: N with 2 decimals and F with 3 take a double, N without
    // decimals a 32-bit integer.
    ASSERT_EQ(v.size(), 1u + 8 + 4 + 8);
    auto put = [&](double a, std::int32_t b, double c) {
        SetSlotDouble(v.data() + ValueSlotOffset(t, 1), a);
        SetSlotInt(v.data() + ValueSlotOffset(t, 2), b);
        SetSlotDouble(v.data() + ValueSlotOffset(t, 3), c);
        return ValuesToRecord(t, v.data());
    };
    // A value that rounds to zero loses its minus sign: -0.001 with two decimals is written as
    // 0.00. Columns are as wide as their fields, so full ones touch, as in 99.99999, which is
    // 99.99 and then 999.
    struct {
        double a;
        std::int32_t b;
        double c;
        const char* record;
    } fits[] = {
        {0.125, 7, 2.5, " 0.13  7   2.500"},
        {-0.125, -99, -123.0005, "-0.13-99-123.001"},
        {99.994, 999, 0, "99.99999   0.000"},
        {-0.001, 0, -0.0004, " 0.00  0   0.000"},
    };
    for (const auto& c : fits) {
        SCOPED_TRACE(c.record);
        EXPECT_TRUE(put(c.a, c.b, c.c));
        EXPECT_EQ(recordText(t), std::string(" ") + c.record);
    }
    // Too wide: refused, the record buffer keeps what it had.
    const std::string before = recordText(t);
    // The width is judged after rounding: 99.994 fits as 99.99, but 99.995 becomes 100.00, six
    // characters for a field of five. The sign takes a place too, so -99 fits in three and -100
    // does not. NaN and infinity are refused as well.
    struct {
        double a;
        std::int32_t b;
        double c;
        const char* field;
    } wide[] = {
        {1234.5, 0, 0, "A"},
        {99.995, 0, 0, "A"},
        {0, 1000, 0, "B"},
        {0, -100, 0, "B"},
        {0, 0, 12345.0, "C"},
        {std::numeric_limits<double>::quiet_NaN(), 0, 0, "A"},
        {0, 0, std::numeric_limits<double>::infinity(), "C"},
    };
    for (const auto& c : wide) {
        SCOPED_TRACE(c.field);
        EXPECT_FALSE(put(c.a, c.b, c.c));
        EXPECT_EQ(ErrorCode(), 201);
        const std::string text = LastErrorText();
        EXPECT_EQ(text.rfind("Error # 201 (Range check error)\r\nValue ", 0), 0u) << text;
        EXPECT_NE(text.find(std::string(" does not fit field ") + c.field + " ("), std::string::npos) << text;
        EXPECT_EQ(recordText(t), before);
    }
    EXPECT_TRUE(put(1.5, 1, 1));
    // With immediate errors and raise mode both on, the refusal that returned false above throws
    // instead.
    SetImmediateErrors(true);
    SetRaiseMode(true);
    EXPECT_THROW(put(1234.5, 0, 0), EDorvoError);
    SetRaiseMode(false);
}

TEST_F(values, NumbersFromDiskIgnoreTheDecimalSeparator)
{
    // The test proves something only while the engine's separator differs from the point used on
    // disk, so that is checked first.
    ASSERT_EQ(DecimalSeparator(), ',');
    TDbfTable t = tableOf({{"A", 'N', 8, 2}, {"B", 'N', 11, 0}, {"M", 'M', 10, 0}});
    std::vector<std::uint8_t> v(ValuesSize(t), 0);
    // Reading stops at the first character that cannot belong to the number: 12abc gives 12, and
    // asterisks or letters give 0 as blanks do. Integers outside 32 bits go to the nearest limit,
    // so 2147483648 becomes 2147483647.
    struct {
        const char* a;
        const char* b;
        const char* m;
        double av;
        std::int32_t bv;
        std::int32_t mv;
    } cases[] = {
        {"   12.50", "        -42", "         7", 12.5, -42, 7},  {"        ", "           ", "          ", 0, 0, 0},
        {"********", "        12.", "         0", 0, 12, 0},      {"  12abc", " 2147483648", "00012", 12, 2147483647, 12},
        {"-0.5", "-9999999999", "abc", -0.5, -2147483647 - 1, 0},
    };
    // The text must not be longer than n, because the subtraction is unsigned and would wrap
    // round.
    auto pad = [](std::string s, std::size_t n) { return s.append(n - s.size(), ' '); };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + "|" + c.b + "|" + c.m);
        const std::string rec = " " + pad(c.a, 8) + pad(c.b, 11) + pad(c.m, 10);
        // The length is checked before the copy, which would otherwise run past the end of the
        // record buffer.
        ASSERT_EQ(rec.size(), t.recordLength);
        std::copy(rec.begin(), rec.end(), t.record.begin());
        RecordToValues(t, v.data());
        EXPECT_DOUBLE_EQ(SlotDouble(v.data() + ValueSlotOffset(t, 1)), c.av);
        EXPECT_EQ(SlotInt(v.data() + ValueSlotOffset(t, 2)), c.bv);
        EXPECT_EQ(SlotInt(v.data() + ValueSlotOffset(t, 3)), c.mv);
    }
}

TEST_F(values, LogicalsMemosAndText)
{
    TDbfTable t = tableOf({{"L", 'L', 1, 0}, {"T", 'C', 4, 0}, {"M", 'M', 10, 0}});
    std::vector<std::uint8_t> v(ValuesSize(t), 0);
    for (const char* c : {"T", "t", "Y", "y", "F", "N", "n", " ", "?"}) {
        t.record[1] = static_cast<std::uint8_t>(c[0]);
        RecordToValues(t, v.data());
        EXPECT_EQ(v[ValueSlotOffset(t, 1)], std::strchr("TtYy", c[0]) ? 1 : 0) << c;
    }
    v.assign(v.size(), 0);
    // Seven rather than 1, to show that T is written for a slot that is merely not zero.
    v[ValueSlotOffset(t, 1)] = 7;
    // The literal is split after \xF1 because the letter a that follows would be read as part of
    // the hex escape. Only the first four bytes fit the field.
    SetSlotText(v.data() + ValueSlotOffset(t, 2),
                "Pe\xF1"
                "as y m\xE1s",
                4);
    ASSERT_TRUE(ValuesToRecord(t, v.data()));
    EXPECT_EQ(recordText(t),
              " TPe\xF1"
              "a         0");
    v[ValueSlotOffset(t, 2)] = 200;  // a length byte larger than the field is cut to it
    SetSlotInt(v.data() + ValueSlotOffset(t, 3), 1234567890);
    ASSERT_TRUE(ValuesToRecord(t, v.data()));
    EXPECT_EQ(recordText(t),
              " TPe\xF1"
              "a1234567890");
    RecordToValues(t, v.data());
    EXPECT_EQ(v[ValueSlotOffset(t, 2)], 4);
    EXPECT_EQ(SlotInt(v.data() + ValueSlotOffset(t, 3)), 1234567890);
}

TEST_F(values, DatesInEveryStyle)
{
    TDbfTable t = tableOf({{"D", 'D', 8, 0}});
    std::vector<std::uint8_t> v(ValuesSize(t), 0);
    ASSERT_EQ(v.size(), 12u);
    auto decode = [&](const std::string& disk) {
        std::copy(disk.begin(), disk.end(), t.record.begin() + 1);
        RecordToValues(t, v.data());
        return SlotText(v.data() + 1);
    };
    // An impossible date is not refused as a too wide number is: ValuesToRecord still returns true
    // and the field becomes eight blanks.
    auto encode = [&](const std::string& text) {
        SetSlotText(v.data() + 1, text, 10);
        EXPECT_TRUE(ValuesToRecord(t, v.data()));
        return recordText(t).substr(1);
    };
    struct {
        int style;
        bool century;
        const char* text;
    } styles[] = {
        {0, true, "12/31/2024"}, {1, true, "2024.12.31"}, {2, true, "31/12/2024"}, {3, true, "31-12-2024"},
        {4, true, "31.12.2024"}, {5, true, "31.12.2024"}, {6, true, "31.12.2024"}, {7, true, "31.12.2024"},
        {8, true, "31.12.2024"}, {0, false, "12/31/24"},  {1, false, "24.12.31"},  {2, false, "31/12/24"},
        {3, false, "31-12-24"},  {6, false, "31.12.24"},
    };
    // Each style is tried both ways, with a real date and with its blank form. The disk always
    // holds year, month and day in eight digits, so only the text changes with style and century.
    for (const auto& c : styles) {
        SCOPED_TRACE(c.text);
        SetDateStyle(c.style);
        SetCentury(c.century);
        EXPECT_EQ(decode("20241231"), c.text);
        EXPECT_EQ(encode(c.text), "20241231");
        EXPECT_EQ(decode("        "), BlankDate(c.style));
        EXPECT_EQ(encode(BlankDate(c.style)), "        ");
    }

    SetDateStyle(2);
    SetCentury(true);
    struct {
        const char* text;
        const char* disk;
    } cases[] = {
        {"29/02/2024", "20240229"}, {"31/02/2024", "        "}, {"29/02/2023", "        "}, {"1/2/26", "20260201"},
        {"1/2/60", "19600201"},     {"", "        "},           {"  /  /  ", "        "},   {"  -  -    ", "        "},
        {"  .  .  ", "        "},   {"          ", "        "}, {"hoy", "        "},        {"99/99/9999", "        "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(encode(c.text), c.disk);
    }
    // Without the century a two-digit year goes through the window, 99 giving 1999, and a year
    // written with four digits is still accepted.
    SetCentury(false);
    EXPECT_EQ(encode("31/12/99"), "19991231");
    EXPECT_EQ(encode("25/12/2026"), "20261225");
    EXPECT_EQ(encode("31/02/24"), "        ");
}
