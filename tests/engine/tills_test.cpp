// Several tills on one data folder. A walk of a filtered, indexed shared table, through the
// work areas and through the table component, ends at the end of file and shows only the
// records it should while another desktop appends past its end; tables cut short and tags
// naming records past the end give an error or exactly the records present, never a walk
// without end; a unique tag takes a record whose key another record already holds.
#include <algorithm>
#include <filesystem>
#include <set>
#include <tuple>

#include "engine/dvndx.h"
#include "engine/udvfds.h"
#include "platform/core/values.h"
#include "tests/engine/dsfixture.h"

using namespace engine;
using platform::Variant;

namespace {

// More steps than any walk here needs: a walk that goes round fails instead of hanging.
constexpr std::size_t kBound = 1000;

struct Line {
    std::string doc;
    int num = 0;
};

// Lines of three documents entered interleaved, some with a zero amount (outside the
// filter NUM>0). Record n is kLines[n - 1].
const std::vector<Line> kLines = {{"D3", 4}, {"D1", 5}, {"D2", 3}, {"D1", 0}, {"D3", 0}, {"D2", 0}, {"D1", 7}, {"D3", 6}};

std::string padded(const std::string& doc) { return doc + std::string(6 - doc.size(), ' '); }

class TillsTest : public dstest::DatasetTest {
protected:
    void SetUp() override
    {
        DatasetTest::SetUp();
        EngineStartup();  // the real expression language and index layer
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // The lines table (CODIGO, NUM, PRECIO) with a production index tagged DOC on CODIGO.
    std::string linesTable(const std::string& name)
    {
        const std::string path = createTable(name);
        open(1, path, true);
        for (const Line& l : kLines) add(l.doc, l.num);
        EXPECT_TRUE(MakeIndexAndOpen({{"DOC", "CODIGO", "", false, false}}, "")) << LastErrorText();
        CloseArea();
        rows = kLines;
        return path;
    }

    // A second desktop with the table and its index open.
    static void joinOther(testsupport::ProgramSession& other, const std::string& path)
    {
        ASSERT_EQ(other.ask("use " + path), "0");
        ASSERT_EQ(other.ask("index"), "1");
    }

    // The other desktop appends lines under its table lock.
    void appendElsewhere(testsupport::ProgramSession& other, const std::vector<Line>& lines)
    {
        ASSERT_EQ(other.ask("alock"), "1");
        for (const Line& l : lines) {
            ASSERT_EQ(other.ask("append " + l.doc + " " + std::to_string(l.num)), "0|");
            rows.push_back(l);
        }
        ASSERT_EQ(other.ask("unlock"), "ok");
    }

    // The records from the current one on, one Skip(step) at a time, to the end of file
    // (step 1) or the beginning (step -1); every move must succeed.
    static std::vector<std::int32_t> walk(int step)
    {
        std::vector<std::int32_t> seen;
        while (!(step > 0 ? dEOF() : dBOF()) && seen.size() < kBound) {
            seen.push_back(RecNo());
            Skip(step);
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        }
        EXPECT_LT(seen.size(), kBound) << "the walk did not end";
        return seen;
    }

    // The records of `doc` (every document when empty) with NUM>0, as a set.
    std::set<std::int32_t> passing(const std::string& doc = {}) const
    {
        std::set<std::int32_t> out;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].num > 0 && (doc.empty() || rows[i].doc == doc)) out.insert(static_cast<std::int32_t>(i + 1));
        return out;
    }

    // Each record of the list passes the filter (and the document's range), and their
    // keys follow the tag's order (descending for a backward walk).
    void expectInKeyOrder(const std::vector<std::int32_t>& records, bool backward, const std::string& doc = {})
    {
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Line& l = rows.at(static_cast<std::size_t>(records[i] - 1));
            EXPECT_GT(l.num, 0) << "record " << records[i] << " is outside the filter";
            if (!doc.empty()) {
                EXPECT_EQ(l.doc, doc) << "record " << records[i] << " is outside the range";
            }
            if (i == 0) continue;
            const std::string& before = rows.at(static_cast<std::size_t>(records[i - 1] - 1)).doc;
            EXPECT_TRUE(backward ? before >= l.doc : before <= l.doc) << "record " << records[i];
        }
    }

    static std::set<std::int32_t> asSet(const std::vector<std::int32_t>& v) { return {v.begin(), v.end()}; }

    // 34 records whose keys run opposite to their numbers, so the tag's first entries name
    // the last records; tagged CLAVE on CODIGO.
    void fullTable()
    {
        source = createTable("entera.dbf");
        open(1, source, true);
        for (int i = 1; i <= 34; ++i) add("K" + std::to_string(100 - i), i);
        EXPECT_TRUE(MakeIndexAndOpen({{"CLAVE", "CODIGO", "", false, false}}, "")) << LastErrorText();
        CloseArea();
    }

    // A copy of that table and its index in `d`, the table cut by `bytes` off its end.
    std::string cutCopy(const testsupport::ScratchDir& d, std::int64_t bytes) const
    {
        const std::string path = d.file("corta.dbf");
        std::filesystem::copy_file(source, path);
        std::filesystem::copy_file(dir.file("entera.mdx"), d.file("corta.mdx"));
        std::filesystem::resize_file(path, std::filesystem::file_size(source) - static_cast<std::uintmax_t>(bytes));
        return path;
    }

    std::vector<Line> rows;  // record n is rows[n - 1]
    std::string source;      // the table the cut ones are copied from
};

class tills : public TillsTest {};

// The component of the dataset tests: the lines table with its tag list.
void setUpLines(TDvDbf& t, const std::string& file)
{
    t.SetName("LINEAS");
    t.DbfFields = {"codigo, C, 6, 0", "num, N, 4, 0", "precio, N, 8, 2"};
    t.IndexList = {"DOC,F,F,codigo", ""};
    t.ShowProgress = false;
    t.SetDbfFileName(file);
}

// The records a dataset shows from First to Eof (or from Last to Bof), bounded.
std::vector<std::int32_t> datasetWalk(TDvDbf& t, bool forward)
{
    std::vector<std::int32_t> seen;
    forward ? t.First() : t.Last();
    while (!(forward ? t.Eof() : t.Bof()) && seen.size() < kBound) {
        seen.push_back(t.RecNo());
        forward ? t.Next() : t.Prior();
    }
    EXPECT_LT(seen.size(), kBound) << "the walk did not end";
    return seen;
}

}  // namespace

// --- End of file while another desktop appends ------------------------------------------------

TEST_F(tills, aFilteredIndexedWalkStaysAtItsEndsWhileAnotherDesktopAppends)
{
    const std::string path = linesTable("lineas.dbf");
    open(1, path);
    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    Set_Filter_To("NUM>0");
    testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
    joinOther(other, path);

    GoTop();
    const std::vector<std::int32_t> forward = walk(1);
    EXPECT_EQ(asSet(forward), passing());
    expectInKeyOrder(forward, false);
    ASSERT_TRUE(dEOF());

    // Past the end while the other desktop appends: a key after every other (in the filter
    // and not), one before every other, one among them outside the filter.
    appendElsewhere(other, {{"D9", 8}, {"D9", 0}, {"D0", 2}, {"D2", 0}});
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecCount(), 12);
    EXPECT_EQ(RecNo(), 13);
    Skip(1);
    EXPECT_EQ(ErrorCode(), errcode::kRequestBeyondRange);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 13);

    // Back from the end: the last record in key order, which is now the other desktop's.
    Skip(-1);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_FALSE(dEOF());
    EXPECT_EQ(RecNo(), 9);
    EXPECT_EQ(text(1), "D9");
    const std::vector<std::int32_t> backward = walk(-1);
    EXPECT_EQ(asSet(backward), passing());
    expectInKeyOrder(backward, true);

    // At the beginning another desktop appends a key before every other: still at the
    // beginning, on the record the walk ended on.
    ASSERT_TRUE(dBOF());
    ASSERT_EQ(RecNo(), 11);
    appendElsewhere(other, {{"A0", 1}});
    EXPECT_TRUE(dBOF());
    Skip(-1);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(dBOF());
    EXPECT_EQ(RecNo(), 11);
    Skip(1);
    EXPECT_EQ(text(1), "D1");

    // The ends of the table see every new record.
    GoTop();
    EXPECT_EQ(RecNo(), 13);
    GoBottom();
    EXPECT_EQ(RecNo(), 9);
    GoTop();
    std::vector<std::int32_t> expected = {13};
    expected.insert(expected.end(), backward.rbegin(), backward.rend());
    EXPECT_EQ(walk(1), expected);
}

// The totals walk: one document's lines through a WHILE range and a filter. The range is
// that of the last document in key order (the walk runs off the tag's end) and that of a
// document in the middle (the walk stops on the first line of the next one).
TEST_F(tills, aWhileRangedWalkKeepsItsEndWhileAnotherDesktopAppends)
{
    for (const std::string doc : {"D3", "D2"}) {
        SCOPED_TRACE("document " + doc);
        const std::string path = linesTable("lineas_" + doc + ".dbf");
        open(1, path);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        Set_Filter_To("NUM>0");
        ASSERT_TRUE(Find(doc));
        Set_While_To("CODIGO==\"" + padded(doc) + "\"");
        testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
        joinOther(other, path);

        GoTopWhile();
        const std::vector<std::int32_t> lines = walk(1);
        EXPECT_EQ(asSet(lines), passing(doc));
        ASSERT_TRUE(dEOF());

        // A line of the document in and out of the filter, a later document and an
        // earlier one.
        appendElsewhere(other, {{doc, 9}, {doc, 0}, {"D4", 5}, {"D1", 2}});
        EXPECT_TRUE(dEOF());
        Skip(1);
        EXPECT_EQ(ErrorCode(), errcode::kRequestBeyondRange);
        EXPECT_TRUE(dEOF());

        // Back into the range: a line of the document in the filter, then back to its first.
        Skip(-1);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_FALSE(dEOF());
        EXPECT_EQ(text(1), doc);
        EXPECT_GT(intValue(2), 0);
        const std::int32_t last = RecNo();
        const std::vector<std::int32_t> back = walk(-1);
        expectInKeyOrder(back, true, doc);

        // A fresh walk shows the new line in the filter too, and ends where the step back
        // from the end landed.
        GoTopWhile();
        const std::vector<std::int32_t> fresh = walk(1);
        EXPECT_EQ(asSet(fresh), passing(doc));
        expectInKeyOrder(fresh, false, doc);
        ASSERT_FALSE(fresh.empty());
        EXPECT_EQ(last, fresh.back());
        EXPECT_EQ(back, std::vector<std::int32_t>(fresh.rbegin(), fresh.rend()));
        GoBottomWhile();
        EXPECT_EQ(RecNo(), fresh.back());
        CloseArea();
    }
}

// The same walks through the table component, as the totals routine makes them: First,
// then Next until Eof, with a filter and a WHILE range; and Last, then Prior until Bof.
TEST_F(tills, theComponentsWalkShowsOnlyItsLinesWhileAnotherDesktopAppends)
{
    const std::string path = linesTable("lineas.dbf");
    testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
    joinOther(other, path);
    TDvDbf t;
    setUpLines(t, path);
    t.Open();
    t.SetOrderToTag("DOC");
    t.SetFilterTo("num>0");
    t.FindExact("D3");
    t.SetWhileTo("codigo==\"" + padded("D3") + "\"");

    EXPECT_EQ(asSet(datasetWalk(t, true)), passing("D3"));
    EXPECT_TRUE(t.Eof());
    // Lines of this document and others come in while the walk stands at its end.
    appendElsewhere(other, {{"D3", 9}, {"D4", 5}, {"D3", 0}, {"D1", 2}});
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "D3");
    t.Prior();
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "D3");
    EXPECT_GT(t.FieldByName("NUM").AsInteger(), 0);

    const std::vector<std::int32_t> forward = datasetWalk(t, true);
    EXPECT_EQ(asSet(forward), passing("D3"));
    expectInKeyOrder(forward, false, "D3");
    const std::vector<std::int32_t> backward = datasetWalk(t, false);
    EXPECT_EQ(backward, std::vector<std::int32_t>(forward.rbegin(), forward.rend()));

    // The walk is at its end in the middle of a Next loop when the other desktop appends.
    t.First();
    std::vector<std::int32_t> seen;
    while (!t.Eof() && seen.size() < kBound) {
        seen.push_back(t.RecNo());
        if (seen.size() == forward.size()) appendElsewhere(other, {{"D5", 1}, {"D3", 8}});
        t.Next();
    }
    ASSERT_LT(seen.size(), kBound);
    expectInKeyOrder(seen, false, "D3");
    EXPECT_EQ(asSet(datasetWalk(t, true)), passing("D3"));

    // Without the range, the whole filtered table, both ways.
    t.SetWhileTo("");
    const std::vector<std::int32_t> all = datasetWalk(t, true);
    EXPECT_EQ(asSet(all), passing());
    expectInKeyOrder(all, false);
    appendElsewhere(other, {{"D9", 3}, {"D0", 0}});
    t.Next();
    EXPECT_TRUE(t.Eof());
    const std::vector<std::int32_t> allBack = datasetWalk(t, false);
    EXPECT_EQ(asSet(allBack), passing());
    expectInKeyOrder(allBack, true);
    EXPECT_EQ(allBack.front(), static_cast<std::int32_t>(rows.size()) - 1);  // D9, the other's
    t.Close();
}

// --- Tables cut short ---------------------------------------------------------------------------

namespace {

// How a table of 34 records is cut: bytes taken off its end.
struct Cut {
    const char* what;
    std::int64_t bytes;  // from the full file (header + 34 records + end mark)
};

constexpr std::int64_t kHeader = 129, kLength = 19;  // CODIGO C(6), NUM N(4), PRECIO N(8,2)
constexpr std::int64_t kFull = kHeader + 34 * kLength + 1;

const Cut kCuts[] = {{"the end mark", 1},
                     {"half a record", 1 + kLength / 2},
                     {"one record", 1 + kLength},
                     {"one record and a half", 1 + kLength + kLength / 2},
                     {"five records", 1 + 5 * kLength},
                     {"every record", 1 + 34 * kLength},
                     {"into the header", 1 + 34 * kLength + 40}};

// The whole records a cut leaves.
std::int64_t present(const Cut& cut) { return std::max<std::int64_t>(0, (kFull - cut.bytes - kHeader) / kLength); }

}  // namespace

TEST_F(tills, tablesCutShortGiveAnErrorOrExactlyTheRecordsPresent)
{
    fullTable();
    for (const Cut& cut : kCuts) {
        for (bool exclusive : {false, true}) {
            for (int order : {0, 1}) {
                for (int step : {1, -1}) {
                    SCOPED_TRACE(std::string(cut.what) + (exclusive ? ", exclusive" : ", shared") +
                                 (order ? ", index order" : ", natural order") + (step > 0 ? ", forward" : ", back"));
                    testsupport::ScratchDir d;
                    const std::string path = cutCopy(d, cut.bytes);
                    open(1, path, exclusive);
                    if (ErrorCode() != 0) {  // refused, or the first record missing: said so
                        EXPECT_FALSE(LastErrorText().empty());
                        if (CurrentWorkArea()) CloseArea();
                        continue;
                    }
                    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
                    Set_Order_To(order);
                    step > 0 ? GoTop() : GoBottom();
                    std::vector<std::int32_t> seen;
                    std::string error;
                    while (ErrorCode() == 0 && !(step > 0 ? dEOF() : dBOF()) && seen.size() < kBound) {
                        seen.push_back(RecNo());
                        Skip(step);
                    }
                    if (ErrorCode() != 0) error = LastErrorText();
                    ASSERT_LT(seen.size(), kBound) << "the walk did not end";
                    for (std::int32_t r : seen) EXPECT_TRUE(r >= 1 && r <= present(cut)) << "record " << r;
                    if (error.empty()) {
                        // No word: then every record present, each once.
                        EXPECT_EQ(static_cast<std::int64_t>(asSet(seen).size()), present(cut));
                        EXPECT_EQ(seen.size(), asSet(seen).size());
                    } else {
                        // A word, and the area off the records so that no walk goes on.
                        EXPECT_TRUE(dEOF());
                        EXPECT_TRUE(dBOF());
                    }
                    CloseArea();
                }
            }
        }
    }
}

// The table component opens the cut table as the program does (shared, its index from the
// tag list, with and without the record count fixed from the file's size): each walk
// raises the engine's message or shows exactly the records present.
TEST_F(tills, theComponentsWalksOfACutTableRaiseTheEnginesMessageOrShowTheRecordsPresent)
{
    fullTable();
    for (const Cut& cut : kCuts) {
        for (bool autoFix : {false, true}) {
            for (bool tagOrder : {false, true}) {
                for (bool forward : {true, false}) {
                    SCOPED_TRACE(std::string(cut.what) + (autoFix ? ", count fixed" : "") +
                                 (tagOrder ? ", index order" : ", natural order") + (forward ? ", forward" : ", back"));
                    testsupport::ScratchDir d;
                    const std::string path = cutCopy(d, cut.bytes);
                    TDvDbf t;
                    setUpLines(t, path);
                    t.IndexList = {"CLAVE,F,F,codigo", ""};
                    t.AutoFixRecCount = autoFix;
                    std::vector<std::int32_t> seen;
                    const std::string text = dstest::raisedText([&] {
                        t.Open();
                        if (tagOrder) t.SetOrderToTag("CLAVE");
                        seen = datasetWalk(t, forward);
                    });
                    for (std::int32_t r : seen) EXPECT_TRUE(r >= 1 && r <= present(cut)) << "record " << r;
                    if (text.empty()) {
                        EXPECT_EQ(static_cast<std::int64_t>(asSet(seen).size()), present(cut));
                        EXPECT_EQ(seen.size(), asSet(seen).size());
                    } else {
                        EXPECT_EQ(text.rfind("Dataset error: ", 0), 0u) << text;
                    }
                    t.Close();
                }
            }
        }
    }
}

// A tag built for a longer table: its entries name records this table does not have.
TEST_F(tills, aTagNamingRecordsPastTheEndIsReportedByTheWalksThatMeetThem)
{
    const std::string longer = createTable("larga.dbf");
    open(1, longer, true);
    for (int i = 1; i <= 12; ++i) add("K" + std::to_string(50 - i), i);
    ASSERT_TRUE(MakeIndexAndOpen({{"CLAVE", "CODIGO", "", false, false}}, "")) << LastErrorText();
    CloseArea();
    const std::string shorter = createTable("corta.dbf");
    open(1, shorter, true);
    for (int i = 1; i <= 5; ++i) add("K" + std::to_string(50 - i), i);
    CloseArea();
    std::filesystem::copy_file(dir.file("larga.mdx"), dir.file("corta.mdx"));

    for (bool exclusive : {false, true}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        open(1, shorter, exclusive);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        // The lowest keys are those of records 12 down to 6, which the table lacks.
        GoTop();
        EXPECT_EQ(ErrorCode(), errcode::kCorruptedIndex);
        EXPECT_NE(LastErrorText().find("past the end of"), std::string::npos);
        EXPECT_TRUE(dEOF());
        EXPECT_TRUE(dBOF());
        Skip(1);
        EXPECT_NE(ErrorCode(), 0);

        // Back from the highest key: records 1 to 5, then the step onto record 6 is reported.
        GoBottom();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        std::vector<std::int32_t> seen;
        while (ErrorCode() == 0 && !dBOF() && seen.size() < kBound) {
            seen.push_back(RecNo());
            Skip(-1);
        }
        EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(ErrorCode(), errcode::kCorruptedIndex);
        EXPECT_TRUE(dBOF());
        EXPECT_TRUE(dEOF());
        Go(5);
        Skip(1);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(RecNo(), 4);

        // A seek of a key whose record is missing says so; one whose record is there finds it.
        EXPECT_FALSE(Find("K40"));
        EXPECT_EQ(ErrorCode(), errcode::kCorruptedIndex);
        EXPECT_NE(LastErrorText().find("past the end of"), std::string::npos);
        EXPECT_TRUE(dEOF());
        EXPECT_EQ(RecNo(), 6);
        EXPECT_TRUE(Find("K46"));
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(RecNo(), 4);

        // With the engine's errors raised at once the move raises, off the records already.
        SetRaiseMode(true);
        SetImmediateErrors(true);
        EXPECT_THROW(GoTop(), EDorvoError);
        EXPECT_THROW(Find("K40"), EDorvoError);
        SetImmediateErrors(false);
        SetRaiseMode(false);
        EXPECT_TRUE(dEOF());
        CloseArea();
    }

    // Through the table component the walk raises the engine's message.
    TDvDbf t;
    setUpLines(t, shorter);
    t.IndexList = {"CLAVE,F,F,codigo", ""};
    t.Open();
    const std::string text = dstest::raisedText([&] {
        t.SetOrderToTag("CLAVE");
        std::size_t n = 0;
        t.First();
        while (!t.Eof() && ++n < kBound) t.Next();
    });
    EXPECT_NE(text.find("past the end of"), std::string::npos) << text;
    t.Close();
}

// --- A unique tag and a repeated key --------------------------------------------------------------

TEST_F(tills, aRecordWithARepeatedKeyStandsOnItsUniqueTagsEntry)
{
    // Records 2, 3 and 5 share the key B; the unique tag keeps only record 2's entry.
    const std::string path = tableWith(
        "unica.dbf", {{"A", 1, false}, {"B", 2, false}, {"B", 3, false}, {"C", 4, false}, {"B", 5, false}});
    open(1, path, true);
    ASSERT_TRUE(MakeIndexAndOpen({{"NUM", "NUM", "", false, false}, {"UNICA", "CODIGO", "", false, true}}, ""));
    CloseArea();
    for (bool exclusive : {true, false}) {
        SCOPED_TRACE(exclusive ? "exclusive" : "shared");
        open(1, path, exclusive);
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();

        // Choosing the unique order on a record without an entry of its own.
        Set_Order_To(1);
        Go(3);
        ASSERT_EQ(ErrorCode(), 0);
        Set_Order_To(2);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(RecNo(), 3);
        Skip(1);
        EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
        EXPECT_EQ(RecNo(), 4);
        Skip(1);
        EXPECT_TRUE(dEOF());

        // Going to such records with the unique tag controlling, then a step either way.
        const std::tuple<std::int32_t, int, std::int32_t> moves[] = {
            {3, 1, 4}, {5, 1, 4}, {2, 1, 4}, {5, -1, 1}, {3, -1, 1}};
        for (const auto& [record, step, landing] : moves) {
            Go(record);
            EXPECT_EQ(ErrorCode(), 0) << "Go(" << record << "): " << LastErrorText();
            EXPECT_EQ(RecNo(), record);
            Skip(step);
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
            EXPECT_EQ(RecNo(), landing) << "from " << record << " by " << step;
        }

        // Another area used the shared path of the index since: the step finds the entry again.
        Go(5);
        if (!exclusive) {
            open(2, path, false, "OTRA");
            ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
            Set_Order_To(1);
            GoBottom();
            Select(1);
            Skip(1);
            EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
            EXPECT_EQ(RecNo(), 4);
            Select(2);
            CloseArea();
        }
        Select(1);

        // With the engine's errors raised at once, none is raised.
        SetRaiseMode(true);
        SetImmediateErrors(true);
        EXPECT_NO_THROW(Go(3));
        EXPECT_NO_THROW(Set_Order_To(1));
        EXPECT_NO_THROW(Set_Order_To(2));
        SetImmediateErrors(false);
        SetRaiseMode(false);
        CloseArea();
    }
}
