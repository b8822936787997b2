#include <gtest/gtest.h>

#include "platform/core/datalink.h"
#include "tests/support/memdataset.h"

using namespace platform;
using testsupport::MemDataSet;

namespace {
std::unique_ptr<MemDataSet> numbers(int count)
{
    auto ds = std::make_unique<MemDataSet>("TB_NUMEROS", std::vector<MemDataSet::Column>{{"N", FieldType::Integer}});
    for (int i = 1; i <= count; ++i) ds->AddRow({i});
    return ds;
}

// A grid: remembers what it was told and reads its rows.
struct Grid : DataLink {
    std::vector<std::string> told;
    void ActiveChanged() override { told.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { told.push_back("changed"); }
    void DataSetScrolled(int distance) override { told.push_back("scrolled " + std::to_string(distance)); }
    std::string Rows()
    {
        std::string out;
        int saved = ActiveRecord();
        for (int r = 0; r < RecordCount(); ++r) {
            SetActiveRecord(r);
            out += (r == saved ? "[" : "") + GetDataSet()->FieldByName("N").AsString() + (r == saved ? "]" : "") + " ";
        }
        SetActiveRecord(saved);
        return out;
    }
};
}  // namespace

TEST(datalink, GridWindowFollowsTheCurrentRecord)
{
    auto ds = numbers(10);
    DataSource src(ds.get());
    Grid grid;
    grid.SetBufferCount(4);
    grid.SetDataSource(&src);
    ds->Open();
    EXPECT_EQ(ds->BufferCount(), 4);
    EXPECT_EQ(grid.Rows(), "[1] 2 3 4 ");
    grid.told.clear();
    ds->MoveBy(3);
    EXPECT_EQ(grid.Rows(), "1 2 3 [4] ");
    ds->Next();
    EXPECT_EQ(grid.Rows(), "2 3 4 [5] ");
    ds->MoveBy(2);
    EXPECT_EQ(grid.Rows(), "4 5 6 [7] ");
    EXPECT_EQ(grid.told, (std::vector<std::string>{"scrolled 0", "scrolled 1", "scrolled 2"}));
    ds->MoveBy(-4);
    EXPECT_EQ(grid.Rows(), "[3] 4 5 6 ");
    ds->Last();
    EXPECT_EQ(grid.Rows(), "7 8 9 [10] ");
    ds->Prior();
    EXPECT_EQ(grid.Rows(), "7 8 [9] 10 ");

    // A record found elsewhere is shown in the middle of the window.
    ds->Locate("N", {5}, {});
    EXPECT_EQ(grid.Rows(), "4 [5] 6 7 ");
    // Inserting makes a row in place; cancelling puts the window back.
    ds->Insert();
    EXPECT_EQ(grid.RecordCount(), 4);
    EXPECT_EQ(grid.ActiveRecord(), 1);
    EXPECT_TRUE(ds->FieldByName("N").IsNull());
    ds->Cancel();
    EXPECT_EQ(grid.Rows(), "4 [5] 6 7 ");
    // Deleting closes the gap.
    ds->Delete();
    EXPECT_EQ(grid.Rows(), "4 [6] 7 8 ");

    // A smaller grid shows fewer rows around the same record; a bigger one fills up.
    grid.SetBufferCount(2);
    EXPECT_EQ(ds->BufferCount(), 2);
    EXPECT_EQ(ds->FieldByName("N").AsInteger(), 6);
    EXPECT_EQ(grid.RecordCount(), 2);
    grid.SetBufferCount(6);
    EXPECT_EQ(ds->FieldByName("N").AsInteger(), 6);
    EXPECT_EQ(grid.RecordCount(), 6);
    ds->First();
    EXPECT_EQ(grid.Rows(), "[1] 2 3 4 6 7 ");
    grid.SetDataSource(nullptr);
    EXPECT_EQ(ds->BufferCount(), 1);
    EXPECT_EQ(ds->FieldByName("N").AsInteger(), 1);
}

TEST(datalink, TwoLinksOfDifferentSizesSeeTheSameCurrentRecord)
{
    auto ds = numbers(8);
    DataSource src(ds.get());
    Grid big, small;
    big.SetBufferCount(5);
    small.SetBufferCount(2);
    big.SetDataSource(&src);
    small.SetDataSource(&src);
    ds->Open();
    ds->MoveBy(3);
    EXPECT_EQ(big.Rows(), "1 2 3 [4] 5 ");
    EXPECT_EQ(small.Rows(), "3 [4] ");
    ds->MoveBy(-3);
    EXPECT_EQ(small.Rows(), "[1] 2 ");
    EXPECT_EQ(big.Rows(), "[1] 2 3 4 5 ");
}

TEST(datalink, SourcesAnnounceStatesAndChanges)
{
    auto ds = numbers(3);
    DataSource src(ds.get());
    std::vector<std::string> log;
    src.OnStateChange = [&](DataSource& s) { log.push_back("state " + std::to_string(int(s.State()))); };
    src.OnDataChange = [&](DataSource&, Field* f) { log.push_back(f ? "data " + f->FieldName() : "data"); };
    Grid grid;
    grid.SetDataSource(&src);
    ds->Open();
    EXPECT_EQ(log.front(), "state 1");
    EXPECT_EQ(grid.told.front(), "active");
    log.clear();
    ds->Edit();
    ds->FieldByName("N").SetAsInteger(9);
    EXPECT_EQ(log, (std::vector<std::string>{"state 2", "data", "data N"}));
    log.clear();
    ds->Post();
    EXPECT_EQ(log.front(), "state 1");
    src.SetEnabled(false);
    EXPECT_EQ(src.State(), DataSetState::Inactive);
    EXPECT_FALSE(grid.Active());
    log.clear();
    ds->Next();
    EXPECT_TRUE(log.empty());
    src.SetEnabled(true);
    EXPECT_TRUE(grid.Active());
    ds->Close();
    EXPECT_FALSE(grid.Active());
    EXPECT_EQ(grid.told.back(), "inactive");
    grid.SetDataSource(nullptr);
}

TEST(datalink, ASourceGoingAwayTellsItsLinksButNotItsOwnHandlers)
{
    auto ds = numbers(2);
    ds->Open();
    Grid grid;
    int stateChanges = 0;
    {
        DataSource src(ds.get());
        grid.SetDataSource(&src);
        src.OnStateChange = [&](DataSource&) { ++stateChanges; };
        EXPECT_TRUE(grid.Active());
    }
    EXPECT_EQ(stateChanges, 0);
    EXPECT_FALSE(grid.Active());
    EXPECT_EQ(grid.GetDataSource(), nullptr);
    EXPECT_EQ(grid.told.back(), "inactive");
    ds->Next();  // the dataset no longer knows the source
}

// A form's teardown lets go of its source before its widgets go: the widgets' links see the
// data go, the form's handlers hear nothing, and the dataset moves on without the source.
TEST(datalink, ASourceReleasedTellsItsLinksButNotItsOwnHandlers)
{
    auto ds = numbers(2);
    ds->Open();
    DataSource src(ds.get());
    Grid grid;
    grid.SetDataSource(&src);
    int calls = 0;
    src.OnStateChange = [&](DataSource&) { ++calls; };
    src.OnDataChange = [&](DataSource&, Field*) { ++calls; };
    src.Release();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(src.GetDataSet(), nullptr);
    EXPECT_FALSE(grid.Active());
    EXPECT_EQ(grid.told.back(), "inactive");
    ds->Next();
    ds->Close();
    EXPECT_EQ(calls, 0);
    grid.SetDataSource(nullptr);
}

TEST(datalink, FieldLinksEditPushTheirTextAndFollowTheirField)
{
    auto ds = std::make_unique<MemDataSet>(
        "TB_CLIENTES", std::vector<MemDataSet::Column>{{"CODIGO", FieldType::Integer}, {"NOMBRE", FieldType::String, 30}});
    ds->AddRow({1, "ANA"});
    ds->AddRow({2, "LUIS"});
    DataSource src(ds.get());
    FieldDataLink edit;
    std::string shown;  // what the control shows
    std::string typed;  // what the user typed and the control still holds
    int dataChanges = 0, editingChanges = 0;
    edit.OnDataChange = [&](FieldDataLink& l) {
        ++dataChanges;
        shown = l.GetField() ? l.GetField()->Text() : "";
    };
    edit.OnEditingChange = [&](FieldDataLink&) { ++editingChanges; };
    edit.OnUpdateData = [&](FieldDataLink& l) { l.GetField()->SetText(typed); };
    edit.SetDataSource(&src);
    edit.SetFieldName("NOMBRE");
    ds->Open();
    EXPECT_EQ(edit.GetField(), &ds->FieldByName("NOMBRE"));
    EXPECT_EQ(shown, "ANA");
    ds->Next();
    EXPECT_EQ(shown, "LUIS");

    // Typing: the control asks for editing (auto-edit), then the post takes its text.
    EXPECT_TRUE(edit.Edit());
    EXPECT_EQ(ds->State(), DataSetState::Edit);
    EXPECT_EQ(editingChanges, 1);
    typed = "LUISA";
    edit.Modify();
    int before = dataChanges;
    ds->FieldByName("CODIGO").SetAsInteger(5);  // another field: this control is not told
    EXPECT_EQ(dataChanges, before);
    ds->Post();
    EXPECT_EQ(ds->Cell(2, 1), Variant("LUISA"));
    EXPECT_EQ(ds->Cell(2, 0), Variant(5));
    EXPECT_EQ(shown, "LUISA");
    EXPECT_FALSE(edit.Modified());

    // Without auto-edit, or read-only, the control cannot start an edit.
    src.SetAutoEdit(false);
    EXPECT_FALSE(edit.Edit());
    src.SetAutoEdit(true);
    edit.SetReadOnly(true);
    EXPECT_FALSE(edit.Edit());
    EXPECT_FALSE(edit.CanModify());
    EXPECT_EQ(ds->State(), DataSetState::Browse);
    edit.SetReadOnly(false);
    EXPECT_TRUE(edit.CanModify());

    // The link lets go when its source goes first, and when the dataset goes first.
    {
        auto other = std::make_unique<DataSource>(ds.get());
        FieldDataLink l2;
        l2.SetDataSource(other.get());
        l2.SetFieldName("CODIGO");
        EXPECT_NE(l2.GetField(), nullptr);
        other.reset();
        EXPECT_EQ(l2.GetDataSource(), nullptr);
        EXPECT_FALSE(l2.Active());
    }
    ds.reset();
    EXPECT_EQ(src.GetDataSet(), nullptr);
    EXPECT_FALSE(edit.Active());
}

namespace {
// A dataset over shared files as the engine's is: its window's reads may run twice (when
// another desktop wrote meanwhile), and while they run a wait may let the application's
// events in - here a grid laid out again, asking for another number of rows.
class SharedNumbers : public MemDataSet {
public:
    SharedNumbers() : MemDataSet("TB_NUMEROS", {{"N", FieldType::Integer}})
    {
        for (int i = 1; i <= 20; ++i) AddRow({i});
    }
    DataLink* grid = nullptr;
    int resizeTo = 0;  // the rows the grid asks for at the next record read
    bool twice = false;

protected:
    bool ReadsMayRunTwice() override { return true; }
    void RunReads(const std::function<void()>& work) override
    {
        const int at = CursorRecNo();
        work();
        if (!twice || at == 0) return;
        InternalGotoBookmark(Bookmark::fromInt32(at));
        work();
    }
    GetResult GetRecord(RecordBuffer& buffer, GetMode mode, bool doCheck) override
    {
        if (resizeTo != 0 && grid) {
            const int rows = resizeTo;
            resizeTo = 0;
            grid->SetBufferCount(rows);
        }
        return MemDataSet::GetRecord(buffer, mode, doCheck);
    }
};
}  // namespace

TEST(datalink, AGridResizedWhileItsWindowIsReadGetsItsRowsOnceTheReadEnds)
{
    for (const bool twice : {false, true})
        for (const int rows : {8, 2}) {
            SCOPED_TRACE(std::string(twice ? "read twice, " : "read once, ") + std::to_string(rows) + " rows");
            SharedNumbers ds;
            DataSource src(&ds);
            Grid grid;
            grid.SetBufferCount(4);
            grid.SetDataSource(&src);
            ds.grid = &grid;
            ds.Open();
            ds.twice = twice;
            ds.resizeTo = rows;
            ds.Locate("N", {10}, {});
            EXPECT_EQ(ds.BufferCount(), rows);
            EXPECT_EQ(grid.RecordCount(), rows);
            EXPECT_EQ(ds.FieldByName("N").AsInteger(), 10);
            ds.resizeTo = rows == 8 ? 3 : 5;
            ds.Last();
            EXPECT_EQ(ds.BufferCount(), rows == 8 ? 3 : 5);
            EXPECT_EQ(grid.Rows(), rows == 8 ? "18 19 [20] " : "16 17 18 19 [20] ");
            grid.SetDataSource(nullptr);
        }
}
