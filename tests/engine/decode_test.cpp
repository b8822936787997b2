// A record's fields are decoded when they are read, not on every move: values of every
// type read in any order and on any record show the record the area or dataset stands
// on; an edited field is written with the others as they were read; an edit dropped by a
// move is gone; a caller's own buffer is filled on every move; a rewrite by another
// desktop shows after Skip(0); a memo written through a stream keeps the other fields;
// and a read that fails leaves the current record's values whole.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <memory>

#include "engine/dbf4.h"
#include "engine/memo.h"
#include "engine/quickfield.h"
#include "engine/timedate.h"
#include "engine/udvfds.h"
#include "tests/engine/dsfixture.h"

using namespace engine;
using dstest::LoggedTable;
using testsupport::ProgramSession;

namespace {

constexpr int kFields = 7;  // CODIGO, NUM, PRECIO, NOMBRE, FECHA, ACTIVO, NOTAS

// CODIGO C(6), NUM N(4,0) as the probe desktop fills them, then PRECIO N(8,2),
// NOMBRE C(12) with OEM text on disk, FECHA D, ACTIVO L and the memo NOTAS.
std::vector<TDbfField> wideFields()
{
    std::vector<TDbfField> f = areatest::defaultFields();
    TDbfField name, date, active, notes;
    name.name = "NOMBRE", name.type = 'C', name.length = 12;
    date.name = "FECHA", date.type = 'D';
    active.name = "ACTIVO", active.type = 'L';
    notes.name = "NOTAS", notes.type = 'M', notes.length = 10;
    f.insert(f.end(), {name, date, active, notes});
    return f;
}

struct Row {
    std::string code;
    int num;
    double price;
    std::string name;  // ANSI, as the program sees it
    std::string date;  // DD/MM/YYYY
    bool active;
    std::string memo;  // empty: no memo
    bool deleted;
};

// Accented text, decimals that round, blank and real dates, both logicals, a memo and a
// deleted record.
const std::vector<Row> kRows = {
    {"A1", 1, 12.5, "CAF\xC9 \xD1U", "01/02/2024", true, "", false},
    {"B2", -7, 0.05, "a\xF1o", "  /  /    ", false, "nota de b", false},
    {"C3", 9999, 99999.99,
     "PI\xD1"
     "A",
     "29/02/2000", true, "", true},
    {"D4", 0, -3.25, "", "31/12/1999", false, "otra nota", false},
};

class decode : public dstest::DatasetTest {
protected:
    void SetUp() override
    {
        DatasetTest::SetUp();
        SetDateStyle(2);  // DD/MM/YYYY
        SetCentury(true);
    }

    // The wide table with kRows, closed.
    std::string wideTable()
    {
        const std::string path = createTable("w.dbf", wideFields());
        open(1, path, true);
        for (const Row& r : kRows) {
            ClearRecord();
            setText(1, r.code);
            setInt(2, r.num);
            SetSlotDouble(FieldAddress(3), r.price);
            setText(4, r.name);
            SetSlotText(FieldAddress(5), r.date, 10);
            FieldAddress(6)[0] = r.active ? 1 : 0;
            if (!r.memo.empty()) SetSlotInt(FieldAddress(7), Memos().addMemo(r.memo));
            FieldAddress(0)[0] = r.deleted ? 1 : 0;
            Append();
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        }
        CloseArea();
        return path;
    }

    // Field n of the current record as text, read through the area's value slot.
    static std::string areaValue(int n)
    {
        const std::uint8_t* slot = FieldAddress(n);
        switch (n) {
        case 2: return std::to_string(SlotInt(slot));
        case 3: return FixedText(SlotDouble(slot), 2);
        case 5: return SlotText(slot);
        case 6: return slot[0] ? "T" : "F";
        case 7: {
            std::string memo;
            if (SlotInt(slot) != 0) Memos().readText(SlotInt(slot), memo);
            return memo;
        }
        default: return TrimTrailing(SlotText(slot));
        }
    }

    // Field n of row r as text, as areaValue shows it.
    static std::string expected(const Row& r, int n)
    {
        switch (n) {
        case 1: return r.code;
        case 2: return std::to_string(r.num);
        case 3: return FixedText(r.price, 2);
        case 4: return r.name;
        case 5: return r.date;
        case 6: return r.active ? "T" : "F";
        default: return r.memo;
        }
    }

    // Field n (1-based) as the dataset shows it, in the text of `expected`.
    static std::string shown(platform::Field& f, int n)
    {
        switch (n) {
        case 2: return std::to_string(f.AsInteger());
        case 3: return FixedText(f.AsFloat(), 2);
        case 5: return f.Text();
        case 6: return f.AsBoolean() ? "T" : "F";
        default: return f.AsString();
        }
    }

    // Record n (1-based) of the wide table as it is on disk.
    std::string wideRecord(int n)
    {
        const std::string bytes = dir.read("w.dbf");
        const std::size_t header = 32 + 32 * kFields + 1;
        const std::size_t length = 1 + 6 + 4 + 8 + 12 + 8 + 1 + 10;
        const std::size_t at = header + static_cast<std::size_t>(n - 1) * length;
        return bytes.substr(at, length);
    }
};

// Each record shows its own values whichever fields were read on the records before it:
// a field read on one record and not on the next, or read late, never shows a neighbour.
TEST_F(decode, everyFieldShowsTheRecordTheAreaStandsOnInAnyOrderOfReading)
{
    const std::string path = wideTable();
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        open(1, path, exclusive);
        // Pass p reads field ((record + p) mod 7) + 1 first, then the others backwards.
        for (int pass = 0; pass < kFields; ++pass) {
            GoTop();
            for (std::size_t r = 0; r < kRows.size(); ++r, Skip(1)) {
                ASSERT_FALSE(dEOF());
                const int first = static_cast<int>((r + static_cast<std::size_t>(pass)) % kFields) + 1;
                EXPECT_EQ(areaValue(first), expected(kRows[r], first)) << "record " << r + 1 << " field " << first;
                if (pass % 2 == 0) continue;  // the rest of the record stays unread
                EXPECT_EQ(Deleted(), kRows[r].deleted);
                for (int n = kFields; n >= 1; --n)
                    EXPECT_EQ(areaValue(n), expected(kRows[r], n)) << "record " << r + 1 << " field " << n;
            }
            EXPECT_TRUE(dEOF());
        }
        // Backwards and by number as well.
        GoBottom();
        EXPECT_EQ(areaValue(4), kRows[3].name);
        Skip(-2);
        EXPECT_EQ(areaValue(3), expected(kRows[1], 3));
        Go(3);
        EXPECT_TRUE(Deleted());
        EXPECT_EQ(areaValue(5), kRows[2].date);
        EXPECT_EQ(areaValue(4), kRows[2].name);
        CloseArea();
    }
}

// The whole value buffer handed out at once holds every field of the record.
TEST_F(decode, theWholeValueBufferHoldsEveryFieldOfTheRecord)
{
    open(1, wideTable(), true);
    Go(2);
    const std::uint8_t* values = FieldAddress(0);
    std::vector<std::uint8_t> whole(values, values + ValuesSize(CurrentWorkArea()->table));
    for (int n = 1; n <= kFields; ++n) {
        const std::size_t at = ValueSlotOffset(CurrentWorkArea()->table, n);
        const std::uint8_t* slot = FieldAddress(n);
        EXPECT_TRUE(std::equal(slot, slot + ValueSlotSize(CurrentWorkArea()->table.fields[n - 1]), whole.begin() + at))
            << "field " << n;
    }
    EXPECT_EQ(SlotText(whole.data() + ValueSlotOffset(CurrentWorkArea()->table, 4)).substr(0, 3), "a\xF1o");
}

// One field set and written: the others go back to the file byte for byte as they came,
// text in the table's code page. One field set and then left by a move: nothing is
// written and the record shows its stored value again.
TEST_F(decode, anEditedFieldIsWrittenWithTheOthersAsReadAndAMoveDropsAnEdit)
{
    const std::string path = wideTable();
    const std::string before1 = wideRecord(1), before2 = wideRecord(2), before4 = wideRecord(4);
    EXPECT_EQ(before1.substr(19, 12), "CAF\x90 \xA5U     ");  // OEM on disk
    open(1, path, true);
    Go(1);
    SetSlotDouble(FieldAddress(3), 7.499);
    Replace();
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    CloseArea();
    EXPECT_EQ(wideRecord(1), before1.substr(0, 11) + "    7.50" + before1.substr(19));

    open(1, path, true);
    Go(2);
    setText(1, "ZZ");
    Skip(1);
    Skip(-1);
    EXPECT_EQ(areaValue(1), "B2");
    // A field set on record 4 and a move before any write: record 4 keeps its value.
    Go(4);
    SetSlotDouble(FieldAddress(3), 1.0);
    GoTop();
    Go(4);
    EXPECT_EQ(areaValue(3), "-3.25");
    // Set after the others were read: the write keeps them too.
    Go(2);
    for (int n = 1; n <= kFields; ++n) areaValue(n);
    FieldAddress(6)[0] = 1;
    Replace();
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    CloseArea();
    std::string want2 = before2;
    want2[39] = 'T';
    EXPECT_EQ(wideRecord(2), want2);
    EXPECT_EQ(wideRecord(4), before4);
}

// A buffer of the caller's own is read directly by the caller: every move fills it whole.
TEST_F(decode, aCallersOwnBufferIsFilledOnEveryMove)
{
    const std::string path = wideTable();
    TDbfTable probe;
    open(1, path, true);
    const std::uint16_t size = ValuesSize(CurrentWorkArea()->table);
    std::vector<std::size_t> offsets;
    for (int n = 1; n <= kFields; ++n) offsets.push_back(ValueSlotOffset(CurrentWorkArea()->table, n));
    CloseArea();
    std::vector<std::uint8_t> own(size, 0);
    Select(1);
    UseRequest r;
    r.path = path;
    r.exclusive = true;
    r.buffer = own.data();
    r.bufferSize = size;
    Use(r);
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        Go(static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(TrimTrailing(SlotText(own.data() + offsets[0])), kRows[i].code);
        EXPECT_EQ(SlotInt(own.data() + offsets[1]), kRows[i].num);
        EXPECT_EQ(FixedText(SlotDouble(own.data() + offsets[2]), 2), FixedText(kRows[i].price, 2));
        EXPECT_EQ(TrimTrailing(SlotText(own.data() + offsets[3])), kRows[i].name);
        EXPECT_EQ(SlotText(own.data() + offsets[4]), kRows[i].date);
        EXPECT_EQ(own[offsets[5]] != 0, kRows[i].active);
        EXPECT_EQ(own[0] != 0, kRows[i].deleted);
    }
}

// Another desktop rewrites a record this desktop stands on: Skip(0) shows the new value in
// the area and in the dataset, with the fields read before the rewrite as the file has them.
TEST_F(decode, aRewriteByAnotherDesktopShowsAfterSkipZero)
{
    const std::string path = wideTable();
    open(1, path, false, "AREA");
    Go(2);
    EXPECT_EQ(areaValue(2), "-7");
    LoggedTable t("W", path, log);
    t.Open();
    t.Next();
    ASSERT_EQ(t.RecNo(), 2);
    EXPECT_EQ(t.FieldByName("PRECIO").AsFloat(), 0.05);

    ProgramSession other({VENDARO_ENGINEPROBE});
    ASSERT_EQ(other.ask("use " + path), "0");
    ASSERT_EQ(other.ask("rlock 2"), "1");
    ASSERT_EQ(other.ask("replace 2 NUEVO"), "0|");
    ASSERT_EQ(other.ask("unlock"), "ok");

    Select(1);
    EXPECT_EQ(areaValue(1), "B2");  // nothing re-read yet
    Skip(0);
    EXPECT_EQ(areaValue(1), "NUEVO");
    EXPECT_EQ(areaValue(2), "-7");
    EXPECT_EQ(areaValue(4), kRows[1].name);
    EXPECT_EQ(areaValue(7), kRows[1].memo);

    t.Refresh();
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "NUEVO");
    EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), kRows[1].name);
    EXPECT_EQ(t.FieldByName("PRECIO").AsFloat(), 0.05);
    EXPECT_TRUE(t.FieldByName("FECHA").IsNull());
}

// The dataset's values of every type, read one field per record in turn and then all of
// them, show each record; an edit of one field posts the others byte for byte.
TEST_F(decode, datasetValuesShowEachRecordAndAPostKeepsTheFieldsNotEdited)
{
    const std::string path = wideTable();
    const std::string before3 = wideRecord(3);
    LoggedTable t("W", path, log);
    t.Open();
    auto value = [&](int n) { return shown(t.GetField(n - 1), n); };
    for (int pass = 0; pass < kFields; ++pass) {
        t.First();
        for (std::size_t r = 0; r < kRows.size(); ++r, t.Next()) {
            const int n = static_cast<int>((r + static_cast<std::size_t>(pass)) % kFields) + 1;
            EXPECT_EQ(value(n), expected(kRows[r], n)) << "record " << r + 1 << " field " << n;
        }
        EXPECT_TRUE(t.Eof());
    }
    // Backwards through the window, every field.
    t.Last();
    for (std::size_t r = kRows.size(); r-- > 0; t.Prior()) {
        for (int n = 1; n <= kFields; ++n) {
            EXPECT_EQ(value(n), expected(kRows[r], n)) << "record " << r + 1 << " field " << n;
        }
    }

    t.SetRecNo(3);
    t.Edit();
    t.FieldByName("NUM").SetAsInteger(42);
    t.Post();
    EXPECT_EQ(wideRecord(3), before3.substr(0, 7) + "  42" + before3.substr(11));
    // A cancelled edit leaves the record as it was, and the values shown are the file's.
    t.Edit();
    t.FieldByName("NOMBRE").SetAsString("OTRO");
    t.Cancel();
    EXPECT_EQ(t.FieldByName("NOMBRE").AsString(), kRows[2].name);
    EXPECT_EQ(t.FieldByName("NUM").AsInteger(), 42);
    EXPECT_EQ(wideRecord(3), before3.substr(0, 7) + "  42" + before3.substr(11));
    // An insert with two fields set writes blanks and zeros in the others (a memo of none as 0).
    t.Append();
    t.FieldByName("CODIGO").SetAsString("E5");
    t.FieldByName("ACTIVO").SetAsBoolean(true);
    t.Post();
    EXPECT_EQ(wideRecord(5), " E5       0    0.00            " + std::string(8, ' ') + "T" + std::string(9, ' ') + "0");
    t.Close();
}

// A walk forward reading the same fields on every record, then one reading none of them on
// a record and all of them on the next: no value of an earlier record shows through, a
// blank date stays blank after a real one.
TEST_F(decode, aFieldReadOnEveryMoveShowsEachRecordAndNeverTheOneBefore)
{
    const std::string path = wideTable();
    LoggedTable t("W", path, log);
    t.Open();
    for (const std::vector<int>& leidos : std::vector<std::vector<int>>{{5}, {1, 3, 5}, {1, 2, 3, 4, 5, 6, 7}}) {
        t.First();
        for (std::size_t r = 0; r < kRows.size(); ++r, t.Next())
            for (int n : leidos) {
                EXPECT_EQ(shown(t.GetField(n - 1), n), expected(kRows[r], n)) << "record " << r + 1 << " field " << n;
            }
    }
    t.First();
    EXPECT_FALSE(t.FieldByName("FECHA").IsNull());
    t.Next();
    EXPECT_TRUE(t.FieldByName("FECHA").IsNull());
    t.Close();
}

// A memo written through the dataset's stream on a record only browsed: the record gets
// the new memo's block and keeps every other field as it was.
TEST_F(decode, aMemoWrittenThroughTheStreamKeepsTheOtherFields)
{
    const std::string path = wideTable();
    const std::string before4 = wideRecord(4);
    LoggedTable t("W", path, log);
    t.Open();
    t.SetRecNo(4);
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "D4");
    {
        std::unique_ptr<platform::Stream> s = t.CreateBlobStream(t.FieldByName("NOTAS"), platform::BlobStreamMode::Write);
        ASSERT_NE(s, nullptr);
        const std::string text = "memo nuevo";
        EXPECT_EQ(s->Write(text.data(), text.size()), text.size());
    }
    if (t.State() == platform::DataSetState::Edit) t.Post();
    const std::string after = wideRecord(4);
    EXPECT_EQ(after.substr(0, 44), before4.substr(0, 44));
    EXPECT_NE(after.substr(44), before4.substr(44));
    Select(t.WorkArea());
    std::string memo;
    ASSERT_TRUE(Memos().readText(SlotInt(FieldAddress(7)), memo));
    EXPECT_EQ(memo, "memo nuevo");
    EXPECT_EQ(areaValue(3), "-3.25");
    EXPECT_EQ(areaValue(5), "31/12/1999");
    t.Close();
}

// A record the file cannot give whole (another program cut the file short in it) is an
// error, and the record the area stood on keeps its values, read or not.
TEST_F(decode, aReadThatFailsLeavesTheCurrentRecordsValuesWhole)
{
    const std::string path = wideTable();
    open(1, path);
    Go(2);
    EXPECT_EQ(areaValue(1), "B2");
    const std::size_t header = 32 + 32 * kFields + 1;
    const std::size_t length = 1 + 6 + 4 + 8 + 12 + 8 + 1 + 10;
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(header + 3 * length - 20)), 0);
    Go(3);
    EXPECT_NE(ErrorCode(), 0);
    SetErrorCode(0);
    EXPECT_EQ(RecNo(), 2);
    for (int n = 1; n <= kFields; ++n) EXPECT_EQ(areaValue(n), expected(kRows[1], n)) << "field " << n;
}

}  // namespace

// Numbers and dates are read straight from the plain texts a table holds and through the
// full decoding otherwise; both give the same values, whatever the text on disk: signs,
// blanks, a valid prefix, more decimals than the field keeps, an impossible date, and the
// same date on records in a row. A change of the date settings in the middle of a walk is
// honoured as a table opened afresh under them honours it.
TEST_F(decode, numbersAndDatesReadTheSameWhateverTheirTextOnDisk)
{
    struct Disk {
        const char* num;    // N(4,0)
        const char* price;  // N(8,2)
        const char* date;   // D
        long long wantNum;
        double wantPrice;
        const char* wantDate;  // as Text() shows it
    };
    const Disk cases[] = {
        {"  12", "   12.50", "20240201", 12, 12.5, "01/02/2024"},
        {"  -7", "   -0.00", "20240201", -7, 0.0, "01/02/2024"},
        {"12a ", "12.5xyz ", "20140231", 12, 12.5, "  /  /    "},
        {"+3  ", "  12.345", "        ", 3, 12.35, "  /  /    "},
        {"    ", "        ", "20000229", 0, 0.0, "29/02/2000"},
        {"-999", "1234567.", "20000229", -999, 1234567.0, "29/02/2000"},
        {" 1e3", "  -.5   ", "19991231", 1, -0.5, "31/12/1999"},
    };
    const std::string path = wideTable();
    {
        std::string bytes = dir.read("w.dbf");
        const std::size_t header = 32 + 32 * kFields + 1, length = 1 + 6 + 4 + 8 + 12 + 8 + 1 + 10;
        for (int i = 0; i < 4; ++i) {  // the wide table's four rows take the first four texts
            const Disk& c = cases[i];
            const std::size_t at = header + static_cast<std::size_t>(i) * length;
            bytes.replace(at + 7, 4, c.num);
            bytes.replace(at + 11, 8, c.price);
            bytes.replace(at + 31, 8, c.date);
            bytes[at] = ' ';
        }
        dir.write("w.dbf", bytes);
    }
    open(1, path, true);
    for (std::size_t i = 4; i < std::size(cases); ++i) {
        ClearRecord();
        Append();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    }
    CloseArea();
    {
        std::string bytes = dir.read("w.dbf");
        const std::size_t header = 32 + 32 * kFields + 1, length = 1 + 6 + 4 + 8 + 12 + 8 + 1 + 10;
        for (std::size_t i = 4; i < std::size(cases); ++i) {
            const std::size_t at = header + i * length;
            bytes.replace(at + 7, 4, cases[i].num);
            bytes.replace(at + 11, 8, cases[i].price);
            bytes.replace(at + 31, 8, cases[i].date);
        }
        dir.write("w.dbf", bytes);
    }

    LoggedTable t("W", path, log);
    t.Open();
    // A long walk's quick reads of the same fields give the same values.
    const QuickField quickNum(t, t.FieldByName("NUM")), quickPrice(t, t.FieldByName("PRECIO")),
        quickDate(t, t.FieldByName("FECHA"));
    for (int pass = 0; pass < 2; ++pass) {  // the second pass meets every text a second time
        t.First();
        for (const Disk& c : cases) {
            SCOPED_TRACE(std::string(c.num) + "|" + c.price + "|" + c.date);
            ASSERT_FALSE(t.Eof());
            // Read quickly first, while the values still wait for the record's bytes.
            EXPECT_EQ(quickNum.AsInteger(), c.wantNum);
            EXPECT_EQ(quickNum.AsFloat(), static_cast<double>(c.wantNum));
            const double quick = quickPrice.AsFloat();
            EXPECT_EQ(quick, c.wantPrice);
            EXPECT_FALSE(std::signbit(quick) && quick == 0);
            const double date = quickDate.AsDateTime().value;
            EXPECT_EQ(t.FieldByName("NUM").AsInteger(), c.wantNum);
            const double price = t.FieldByName("PRECIO").AsFloat();
            EXPECT_EQ(price, c.wantPrice);
            EXPECT_FALSE(std::signbit(price) && price == 0);
            EXPECT_EQ(t.FieldByName("FECHA").Text(), c.wantDate);
            EXPECT_EQ(date, t.FieldByName("FECHA").AsDateTime().value);
            t.Next();
        }
    }

    // The date settings changed under an open walk: the records read after it show what a
    // table opened afresh shows.
    const std::string format = platform::formatSettings().shortDateFormat;
    SetDateStyle(0);  // MM/DD/YYYY
    platform::formatSettings().shortDateFormat = "mm/dd/yyyy";
    std::vector<double> walked, quickWalked, fresh;
    for (t.First(); !t.Eof(); t.Next()) {
        quickWalked.push_back(quickDate.AsDateTime().value);
        walked.push_back(t.FieldByName("FECHA").AsFloat());
    }
    t.Close();
    LoggedTable again("W2", path, log);
    again.Open();
    for (again.First(); !again.Eof(); again.Next()) fresh.push_back(again.FieldByName("FECHA").AsFloat());
    again.Close();
    SetDateStyle(2);
    platform::formatSettings().shortDateFormat = format;
    EXPECT_EQ(walked, fresh);
    EXPECT_EQ(quickWalked, fresh);
    EXPECT_EQ(walked.front(), platform::encodeDate(2024, 2, 1).value);
}

// A quick read shows what the field shows while the record is edited (the value typed),
// after the edit is dropped (the stored value again) and on the records a walk moves to.
TEST_F(decode, quickReadsShowAnEditAndEachRecordAWalkMovesTo)
{
    LoggedTable t("W", wideTable(), log);
    t.Open();
    const QuickField num(t, t.FieldByName("NUM")), price(t, t.FieldByName("PRECIO")), date(t, t.FieldByName("FECHA"));
    t.First();
    EXPECT_EQ(price.AsFloat(), 12.5);
    t.Edit();
    t.FieldByName("PRECIO").SetAsFloat(7.25);
    t.FieldByName("NUM").SetAsInteger(42);
    EXPECT_EQ(price.AsFloat(), 7.25);
    EXPECT_EQ(num.AsInteger(), 42);
    t.Cancel();
    EXPECT_EQ(price.AsFloat(), 12.5);
    EXPECT_EQ(num.AsInteger(), 1);
    EXPECT_EQ(date.AsDateTime().value, platform::encodeDate(2024, 2, 1).value);
    const std::vector<double> prices = {12.5, 0.05, 99999.99, -3.25};
    std::vector<double> seen;
    for (t.First(); !t.Eof(); t.Next()) seen.push_back(price.AsFloat());
    EXPECT_EQ(seen, prices);
    t.First();
    t.Next();
    EXPECT_EQ(num.AsInteger(), -7);
    EXPECT_EQ(date.AsDateTime().value, 0.0);  // a blank date
    EXPECT_TRUE(t.FieldByName("FECHA").IsNull());
}

// Quick reads of text columns give what the fields give: the OEM bytes on disk in the
// program's code page, trailing blanks and control characters dropped, leading and inner
// blanks kept, a blank column empty; the text typed while the record is edited, the stored
// one after the edit is dropped.
TEST_F(decode, quickTextReadsGiveWhatTheFieldsGive)
{
    const std::string path = wideTable();
    {
        std::string bytes = dir.read("w.dbf");
        const std::size_t header = 32 + 32 * kFields + 1, length = 1 + 6 + 4 + 8 + 12 + 8 + 1 + 10;
        // Each padded with blanks to the column's 12 characters.
        std::string names[] = {"  A  B \x01", "\x82XYZ\t", "", "123456789012"};
        for (std::size_t i = 0; i < std::size(names); ++i) {
            names[i].resize(12, ' ');
            bytes.replace(header + i * length + 19, 12, names[i]);
        }
        dir.write("w.dbf", bytes);
    }
    LoggedTable t("W", path, log);
    t.Open();
    const QuickField code(t, t.FieldByName("CODIGO")), name(t, t.FieldByName("NOMBRE"));
    const std::vector<std::string> want = {"  A  B", "\xE9XYZ", "", "123456789012"};
    std::vector<std::string> quick, fields;
    for (t.First(); !t.Eof(); t.Next()) {
        // Read quickly first, while the values still wait for the record's bytes.
        quick.push_back(name.AsString());
        EXPECT_EQ(code.AsString(), t.FieldByName("CODIGO").AsString());
        fields.push_back(t.FieldByName("NOMBRE").AsString());
    }
    // The deleted record is shown: the table does not hide them.
    EXPECT_EQ(fields, want);
    EXPECT_EQ(quick, fields);

    t.First();
    t.Edit();
    t.FieldByName("NOMBRE").SetAsString("NUEVO");
    EXPECT_EQ(name.AsString(), "NUEVO");
    t.Cancel();
    EXPECT_EQ(name.AsString(), "  A  B");
    EXPECT_EQ(code.AsString(), "A1");
}

// A number field's value slot as the engine's own reads fill it (expressions, the summaries'
// walks): the valid prefix of the text, read exactly as the general reading of decimal text
// reads it, the sign of a zero included.
TEST(decodeslot, numberFieldTextsGiveTheValueOfTheirValidPrefix)
{
    struct Case {
        const char* text;
        double want;
    };
    const Case cases[] = {
        {"   12.50", 12.5},
        {"   -0.00", -0.0},
        {"     12.", 12.0},
        {"    +3.5", 3.5},
        {"      .5", 0.5},
        {"     -.5", -0.5},
        {"   1.2.3", 1.2},
        {"12.5xyz ", 12.5},
        {"     1e3", 1.0},
        {"        ", 0.0},
        {"       -", 0.0},
        {"    abc ", 0.0},
        {"\t 0.1\r  ", 0.1},
        {"9999999.99", 9999999.99},
        {"123456789012.345", 123456789012.345},
        {"1234567890123456", 1234567890123456.0},
        {"12345678901234.567", 12345678901234.567},
        {"-98765.4321", -98765.4321},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string text = c.text;
        TDbfField f;
        f.name = "N";
        f.type = 'N';
        f.length = static_cast<std::uint8_t>(text.size());
        f.decimals = 2;
        f.offset = 1;
        std::vector<std::uint8_t> record(1 + text.size());
        std::copy(text.begin(), text.end(), record.begin() + 1);
        std::array<std::uint8_t, 16> slot{};
        FieldToValue(f, record.data(), slot.data());
        const double got = SlotDouble(slot.data());
        EXPECT_EQ(got, c.want);
        EXPECT_EQ(std::signbit(got), std::signbit(c.want));
        // A whole-number field keeps the value cut to a whole number, held to 32 bits.
        f.decimals = 0;
        FieldToValue(f, record.data(), slot.data());
        const double whole = std::clamp(std::trunc(c.want), double{INT32_MIN}, double{INT32_MAX});
        EXPECT_EQ(SlotInt(slot.data()), static_cast<std::int32_t>(whole));
    }
}
