/*
 * Drives a dataset over an in-memory table through opening, moving, editing, posting, deleting and
 * failing, and checks both sides of each step: what the fields and state show, and what the stored
 * rows hold. The usual path is to build a closed table, open it, attach handlers or links, act,
 * then compare. Edits live in a record buffer until Post writes them, so many checks look at the
 * field and the stored cell separately. Cell counts records from 1 and columns from 0, while the
 * rows vector counts from 0.
 */
#include <gtest/gtest.h>

#include "platform/core/datalink.h"
#include "platform/core/dataset.h"
#include "tests/support/memdataset.h"

using namespace platform;
using testsupport::MemDataSet;

namespace {

// Returns a closed table whose record i holds code i * 10 and name "ART" plus i, so record 3 is 30
// and ART3. A count of 0 gives an empty table.
std::unique_ptr<MemDataSet> articles(int count)
{
    auto ds = std::make_unique<MemDataSet>(
        "TB_ARTICULOS", std::vector<MemDataSet::Column>{{"CODIGO", FieldType::Integer}, {"NOMBRE", FieldType::String, 20}});
    for (int i = 1; i <= count; ++i) ds->AddRow({i * 10, "ART" + std::to_string(i)});
    return ds;
}

// Records every event of a dataset, in order, into one text.
struct EventLog {
    std::string text;
    void add(const std::string& e) { text += (text.empty() ? "" : " ") + e; }
    void attach(DataSet& ds)
    {
        // Only the pointer to the name is captured, which is enough because string literals last
        // for the whole run.
        auto on = [this](const char* name) { return [this, name](DataSet&) { add(name); }; };
        ds.BeforeOpen = on("BeforeOpen");
        ds.AfterOpen = on("AfterOpen");
        ds.BeforeClose = on("BeforeClose");
        ds.AfterClose = on("AfterClose");
        ds.BeforeInsert = on("BeforeInsert");
        ds.AfterInsert = on("AfterInsert");
        ds.BeforeEdit = on("BeforeEdit");
        ds.AfterEdit = on("AfterEdit");
        ds.BeforePost = on("BeforePost");
        ds.AfterPost = on("AfterPost");
        ds.BeforeCancel = on("BeforeCancel");
        ds.AfterCancel = on("AfterCancel");
        ds.BeforeDelete = on("BeforeDelete");
        ds.AfterDelete = on("AfterDelete");
        ds.BeforeScroll = on("BeforeScroll");
        ds.AfterScroll = on("AfterScroll");
        ds.OnNewRecord = on("NewRecord");
    }
};

// Walks the whole table, so it leaves the dataset at its end; callers must move again before
// relying on the current record. Deleted records do not appear, and an empty table gives an empty
// text.
std::string codes(MemDataSet& ds)
{
    std::string out;
    ds.First();
    while (!ds.Eof()) {
        out += (out.empty() ? "" : ",") + ds.FieldByName("CODIGO").AsString();
        ds.Next();
    }
    return out;
}

}  // namespace

TEST(dataset, OpensBrowsesAndReportsPositions)
{
    auto ds = articles(5);
    EXPECT_TRUE(ds->IsEmpty());  // closed
    EXPECT_EQ(ds->RecordCount(), 0);
    ds->Open();
    EXPECT_EQ(ds->State(), DataSetState::Browse);
    EXPECT_TRUE(ds->Bof());
    EXPECT_FALSE(ds->Eof());
    EXPECT_FALSE(ds->IsEmpty());
    EXPECT_EQ(ds->RecordCount(), 5);
    EXPECT_EQ(ds->RecNo(), 1);
    // Field names are found whatever their case.
    EXPECT_EQ(ds->FieldByName("codigo").AsInteger(), 10);
    // MoveBy returns the distance really moved. From record 1, a move of 3 reaches record 4 and
    // returns 3; the next move asks for 5, but only record 5 is left, so it returns 1 and sets
    // Eof.
    EXPECT_EQ(ds->MoveBy(3), 3);
    EXPECT_EQ(ds->RecNo(), 4);
    EXPECT_EQ(ds->MoveBy(5), 1);
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->FieldByName("NOMBRE").AsString(), "ART5");
    // Eof was set while still standing on the last record, so Prior goes to record 4, not back to
    // 5.
    ds->Prior();
    EXPECT_FALSE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 4);
    ds->Last();
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->RecNo(), 5);
    // Going back works the same way: from record 5 only four steps are possible, so the result is
    // -4 and Bof is set.
    EXPECT_EQ(ds->MoveBy(-10), -4);
    EXPECT_TRUE(ds->Bof());
    EXPECT_EQ(codes(*ds), "10,20,30,40,50");
    ds->Close();
    EXPECT_EQ(ds->State(), DataSetState::Inactive);
    EXPECT_THROW(ds->First(), EDatabaseError);
}

TEST(dataset, EmptyTableIsBothEnds)
{
    auto ds = articles(0);
    ds->Open();
    EXPECT_TRUE(ds->Bof());
    EXPECT_TRUE(ds->Eof());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->FieldByName("CODIGO").IsNull());
    EXPECT_TRUE(ds->GetBookmark().empty());
    // With no record to act on, Delete throws, whereas Edit below turns into an insert.
    EXPECT_THROW(ds->Delete(), EDatabaseError);
    ds->Edit();  // an empty table edits by inserting
    EXPECT_EQ(ds->State(), DataSetState::Insert);
    ds->FieldByName("CODIGO").SetAsInteger(7);
    ds->Post();
    EXPECT_FALSE(ds->IsEmpty());
    EXPECT_EQ(ds->rows.size(), 1u);
    EXPECT_EQ(ds->Cell(1, 0), Variant(7));
}

TEST(dataset, EventsComeInThePlatformsOrder)
{
    struct Case {
        const char* name;
        std::function<void(MemDataSet&)> action;
        const char* events;
    } cases[] = {
        {"open",
         [](MemDataSet& d) {
             // Opening lands on a record, so it ends with AfterScroll, but no BeforeScroll comes
             // first.
             d.Close();
             d.Open();
         },
         "BeforeClose AfterClose BeforeOpen AfterOpen AfterScroll"},
        {"insert and post",
         [](MemDataSet& d) {
             // NewRecord fires before AfterInsert, so values a handler sets in it are already
             // there when AfterInsert runs. The post that follows brings no scroll events.
             d.Insert();
             d.FieldByName("CODIGO").SetAsInteger(99);
             d.Post();
         },
         "BeforeInsert BeforeScroll NewRecord AfterInsert AfterScroll BeforePost AfterPost"},
        {"append and cancel",
         [](MemDataSet& d) {
             // Cancelling an insert leaves the new row for another record, so it scrolls;
             // cancelling an edit, further down, stays on the same record and does not.
             d.Append();
             d.Cancel();
         },
         "BeforeInsert BeforeScroll NewRecord AfterInsert AfterScroll BeforeCancel BeforeScroll AfterCancel AfterScroll"},
        {"edit and post",
         [](MemDataSet& d) {
             d.Edit();
             d.FieldByName("NOMBRE").SetAsString("X");
             d.Post();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost"},
        {"edit and cancel",
         [](MemDataSet& d) {
             d.Edit();
             d.Cancel();
         },
         "BeforeEdit AfterEdit BeforeCancel AfterCancel"},
        {"delete", [](MemDataSet& d) { d.Delete(); }, "BeforeDelete BeforeScroll AfterDelete AfterScroll"},
        {"scroll",
         [](MemDataSet& d) {
             d.Next();
             d.Last();
             d.First();
         },
         "BeforeScroll AfterScroll BeforeScroll AfterScroll BeforeScroll AfterScroll"},
        {"edit then move posts first",
         [](MemDataSet& d) {
             // A changed record is posted before the move, so BeforePost can still stop the move
             // by throwing.
             d.Edit();
             d.FieldByName("NOMBRE").SetAsString("Y");
             d.Next();
         },
         "BeforeEdit AfterEdit BeforePost AfterPost BeforeScroll AfterScroll"},
        {"unchanged edit then move cancels",
         [](MemDataSet& d) {
             // Without an assigned field there is nothing to write, so the move cancels the edit
             // instead of posting it.
             d.Edit();
             d.Next();
         },
         "BeforeEdit AfterEdit BeforeCancel AfterCancel BeforeScroll AfterScroll"},
        {"cancel in browse does nothing", [](MemDataSet& d) { d.Cancel(); }, ""},
    };
    for (auto& c : cases) {
        auto ds = articles(3);
        ds->Open();
        EventLog log;
        // Attached after Open, so the log holds only what the action itself causes.
        log.attach(*ds);
        c.action(*ds);
        EXPECT_EQ(log.text, c.events) << c.name;
    }
}

TEST(dataset, InsertEditPostCancelDeleteChangeTheRows)
{
    auto ds = articles(3);
    ds->Open();
    ds->Next();  // on 20
    ds->Insert();
    EXPECT_EQ(ds->State(), DataSetState::Insert);
    EXPECT_TRUE(ds->FieldByName("CODIGO").IsNull());
    ds->FieldByName("CODIGO").SetAsInteger(15);
    EXPECT_TRUE(ds->Modified());
    ds->Post();
    // New records go to the end of the table, and the dataset shows the new one.
    EXPECT_EQ(ds->rows.size(), 4u);
    EXPECT_EQ(ds->Cell(4, 0), Variant(15));
    EXPECT_EQ(ds->RecNo(), 4);

    ds->First();
    ds->Edit();
    // The change reaches only the record buffer; Cancel drops it, and both the stored cell and the
    // field give ART1 again.
    ds->FieldByName("NOMBRE").SetAsString("CAMBIADO");
    ds->Cancel();
    EXPECT_EQ(ds->Cell(1, 1), Variant("ART1"));
    EXPECT_EQ(ds->FieldByName("NOMBRE").AsString(), "ART1");

    ds->Edit();
    ds->FieldByName("NOMBRE").SetAsString("CAMBIADO");
    ds->Post();
    EXPECT_EQ(ds->Cell(1, 1), Variant("CAMBIADO"));

    ds->Next();  // 20
    ds->Delete();
    // Deleting marks the row and keeps it in the vector, so the record numbers after it do not
    // shift.
    EXPECT_TRUE(ds->rows[1].deleted);
    EXPECT_EQ(ds->FieldByName("CODIGO").AsInteger(), 30);  // the next record shows
    EXPECT_EQ(codes(*ds), "10,30,15");

    // Cancelling an insert goes back to the record it was made on.
    ds->First();
    ds->Next();  // 30
    ds->Insert();
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName("CODIGO").AsInteger(), 30);
    // Four rows remain: the three original ones, counting the deleted 20, plus 15. The cancelled
    // insert added none.
    EXPECT_EQ(ds->rows.size(), 4u);

    // Inserts, fills the fields in column order and posts in one call. The deleted row still takes
    // up number 2, so the new record is number 5.
    ds->AppendRecord({77, "NUEVO"});
    EXPECT_EQ(ds->State(), DataSetState::Browse);
    EXPECT_EQ(ds->Cell(5, 1), Variant("NUEVO"));
    EXPECT_EQ(ds->FieldByName("CODIGO").AsInteger(), 77);
}

TEST(dataset, BeforePostAbortWritesNothingAndSaysNothing)
{
    auto ds = articles(2);
    ds->Open();
    // The handler runs before anything is written, so its exception leaves the row count and the
    // write counter untouched, and AfterPost is not reached.
    ds->BeforePost = [](DataSet& d) {
        if (d.FieldByName("NOMBRE").AsString().empty()) Abort();
    };
    bool afterPost = false;
    ds->AfterPost = [&](DataSet&) { afterPost = true; };
    ds->Append();
    ds->FieldByName("CODIGO").SetAsInteger(30);
    EXPECT_THROW(ds->Post(), EAbort);
    EXPECT_EQ(ds->rows.size(), 2u);
    EXPECT_EQ(ds->writes, 0);
    EXPECT_FALSE(afterPost);
    EXPECT_EQ(ds->State(), DataSetState::Insert);  // the user may correct and post again

    std::string reported;
    // The reporter is shared by the whole process, so the test takes it out again at the end;
    // otherwise it would keep a reference to a local string.
    setExceptionReporter([&](const std::string& m) { reported = m; });
    try {
        ds->Post();
    } catch (...) {
        handleException(std::current_exception());
    }
    EXPECT_EQ(reported, "");  // the abort is silent
    ds->FieldByName("NOMBRE").SetAsString("BIEN");
    ds->Post();
    EXPECT_TRUE(afterPost);
    EXPECT_EQ(ds->rows.size(), 3u);
    // The unchanged edit posts because its name is BIEN. The insert has an empty name, so its Post
    // aborts and leaves the dataset inserting, which is why Cancel follows.
    try {
        ds->Edit();
        ds->Post();
        ds->Insert();
        ds->Post();
    } catch (...) {
        handleException(std::current_exception());
    }
    EXPECT_EQ(reported, "");
    ds->Cancel();
    // An ordinary error does reach the reporter, which shows that the silence above came from the
    // abort and not from a reporter that was never called.
    handleException(std::make_exception_ptr(EDatabaseError("fallo")));
    EXPECT_EQ(reported, "fallo");
    setExceptionReporter(nullptr);
}

TEST(dataset, RefusedWriteFailsVisiblyAndStopsWhatFollows)
{
    auto ds = articles(2);
    ds->Open();
    ds->refuseLock = true;
    bool afterPost = false, afterDelete = false;
    ds->AfterPost = [&](DataSet&) { afterPost = true; };
    ds->AfterDelete = [&](DataSet&) { afterDelete = true; };
    ds->Edit();
    ds->FieldByName("NOMBRE").SetAsString("NO");
    try {
        ds->Post();
        FAIL() << "the post went through";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Lock failed [Post]");
    }
    EXPECT_FALSE(afterPost);
    // The refused post keeps the edit open with its typed value, while the stored row stays as it
    // was. The edit has to be cancelled before trying the delete.
    EXPECT_EQ(ds->State(), DataSetState::Edit);
    EXPECT_EQ(ds->Cell(1, 1), Variant("ART1"));
    ds->Cancel();
    EXPECT_THROW(ds->Delete(), Exception);
    EXPECT_FALSE(afterDelete);
    EXPECT_FALSE(ds->rows[0].deleted);
}

TEST(dataset, PostAndDeleteErrorEventsFailAbortOrRetry)
{
    struct Case {
        DataAction action;
        const char* outcome;
    } cases[] = {{DataAction::Fail, "error"}, {DataAction::Abort, "abort"}, {DataAction::Retry, "written"}};
    for (auto& c : cases) {
        auto ds = articles(2);
        ds->Open();
        ds->refuseLock = true;
        int calls = 0;
        std::string seen;
        ds->OnPostError = [&](DataSet& d, const Exception& e, DataAction& action) {
            ++calls;
            seen = e.what();
            action = c.action;
            // The lock is freed whatever the action, so the outcome depends on the action alone:
            // Fail and Abort must leave the row unwritten even though a second try would succeed.
            static_cast<MemDataSet&>(d).refuseLock = false;  // the lock is free on the retry
        };
        ds->Edit();
        ds->FieldByName("NOMBRE").SetAsString("Z");
        std::string outcome;
        try {
            ds->Post();
            outcome = "written";
        } catch (const EAbort&) {
            outcome = "abort";
        } catch (const Exception&) {
            outcome = "error";
        }
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(seen, "Lock failed [Post]");
        EXPECT_EQ(ds->Cell(1, 1) == Variant("Z"), c.action == DataAction::Retry);
    }

    auto ds = articles(2);
    ds->Open();
    ds->refuseLock = true;
    int tries = 0;
    ds->OnDeleteError = [&](DataSet& d, const Exception&, DataAction& action) {
        // The first attempt fails and is retried with the lock still held. The second failure
        // frees it, so the third attempt deletes the record after two calls of the handler.
        if (++tries == 2) static_cast<MemDataSet&>(d).refuseLock = false;
        action = DataAction::Retry;
    };
    ds->Delete();
    EXPECT_EQ(tries, 2);
    EXPECT_TRUE(ds->rows[0].deleted);
}

TEST(dataset, BookmarksSurviveInsertsAndDeletesElsewhere)
{
    auto ds = articles(5);
    ds->Open();
    ds->MoveBy(2);  // 30
    Bookmark mark = ds->GetBookmark();
    ASSERT_FALSE(mark.empty());
    // The bookmark holds the physical record number. Deleting record 1, adding records 6 and 7 and
    // deleting 7 do not renumber record 3, so the mark still finds code 30.
    EXPECT_EQ(mark.toInt32(), 3);
    ds->First();
    ds->Delete();  // 10
    ds->AppendRecord({60, "ART6"});
    ds->Insert();
    ds->FieldByName("CODIGO").SetAsInteger(70);
    ds->Post();
    ds->Last();
    ds->Delete();
    ds->GotoBookmark(mark);
    EXPECT_EQ(ds->FieldByName("CODIGO").AsInteger(), 30);
    EXPECT_EQ(ds->RecNo(), 3);
    EXPECT_TRUE(ds->BookmarkValid(mark));

    ds->First();
    // Record 1 is already deleted, so this marks record 2, code 20.
    Bookmark first = ds->GetBookmark();
    ds->Delete();
    EXPECT_FALSE(ds->BookmarkValid(first));
    // Comparison goes by position and works even when one record is gone: 2 comes before 3. An
    // empty bookmark sorts after a real one, and two empty ones are equal.
    EXPECT_EQ(ds->CompareBookmarks(first, mark), -1);
    EXPECT_EQ(ds->CompareBookmarks(mark, first), 1);
    EXPECT_EQ(ds->CompareBookmarks(mark, mark), 0);
    EXPECT_EQ(ds->CompareBookmarks({}, {}), 0);
    EXPECT_EQ(ds->CompareBookmarks({}, mark), 1);
    EXPECT_EQ(ds->CompareBookmarks(mark, {}), -1);
    ds->GotoBookmark({});  // no bookmark: nothing happens
    EXPECT_EQ(ds->FieldByName("CODIGO").AsInteger(), 30);
    ds->Insert();
    EXPECT_TRUE(ds->GetBookmark().empty());  // a new record has none yet
    ds->Cancel();
}

TEST(dataset, CalculatedFieldsFollowEveryRecordEvenWhenTheyMoveAnotherDataset)
{
    MemDataSet families("TB_FAMILIAS", {{"CODIGO", FieldType::Integer}, {"NOMBRE", FieldType::String, 20}});
    families.AddRow({1, "BEBIDAS"});
    families.AddRow({2, "LIMPIEZA"});
    families.AddRow({3, "FRUTA"});
    MemDataSet arts("TB_ARTICULOS", {{"CODIGO", FieldType::Integer}, {"FAMILIA", FieldType::Integer}});
    // The families run 2, 3, 1, 2, 3, 1, which gives LIMPIEZA, FRUTA, BEBIDAS and then the same
    // again.
    for (int i = 1; i <= 6; ++i) arts.AddRow({i, (i % 3) + 1});
    arts.AddRow({7, 9});  // a family that does not exist

    arts.AddField<IntegerField>("CODIGO");
    arts.AddField<IntegerField>("FAMILIA");
    auto& dFamilia = arts.AddField<StringField>("D_FAMILIA", FieldKind::Calculated, 20);
    int familyScrolls = 0;
    families.AfterScroll = [&](DataSet&) { ++familyScrolls; };
    // Runs in the CalcFields state, which is what lets it assign the calculated field; the same
    // assignment while browsing throws, as checked below. Its Locate moves the families dataset,
    // and that must not disturb the articles being read.
    arts.OnCalcFields = [&](DataSet& d) {
        EXPECT_EQ(d.State(), DataSetState::CalcFields);
        if (families.Locate("CODIGO", {d.FieldByName("FAMILIA").Value()}, {}))
            dFamilia.SetAsString(families.FieldByName("NOMBRE").AsString());
        else dFamilia.SetAsString("SIN DEFINIR");
    };
    families.Open();
    // A grid of three rows over the articles: every buffer keeps its own value.
    DataSource src(&arts);
    struct Grid : DataLink {
    } grid;
    grid.SetBufferCount(3);
    grid.SetDataSource(&src);
    arts.Open();
    EXPECT_EQ(grid.RecordCount(), 3);
    std::vector<std::string> names;
    for (int row = 0; row < grid.RecordCount(); ++row) {
        int saved = grid.ActiveRecord();
        // Selecting a row makes the fields read that row's buffer without moving the dataset, so
        // the old row must be put back afterwards.
        grid.SetActiveRecord(row);
        names.push_back(dFamilia.AsString());
        grid.SetActiveRecord(saved);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"LIMPIEZA", "FRUTA", "BEBIDAS"}));
    // At least one scroll for each visible row proves that the other dataset really moved during
    // the calculation.
    EXPECT_GE(familyScrolls, 3);

    std::string walk;
    for (arts.First(); !arts.Eof(); arts.Next()) walk += dFamilia.AsString() + ";";
    EXPECT_EQ(walk, "LIMPIEZA;FRUTA;BEBIDAS;LIMPIEZA;FRUTA;BEBIDAS;SIN DEFINIR;");

    // Editing the key recomputes the calculated field at once.
    arts.First();
    arts.Edit();
    // The handler runs again on the assignment, before any post: family 3 gives FRUTA, and
    // cancelling returns to family 2, LIMPIEZA.
    arts.FieldByName("FAMILIA").SetAsInteger(3);
    EXPECT_EQ(dFamilia.AsString(), "FRUTA");
    arts.Cancel();
    EXPECT_EQ(dFamilia.AsString(), "LIMPIEZA");
    EXPECT_THROW(dFamilia.SetAsString("x"), EDatabaseError);  // browsing

    // Lookup reads another record's values, calculated ones too, without moving.
    arts.MoveBy(1);
    // Code 6 has family 1, hence BEBIDAS, while the current record stays on code 2. A key that is
    // not found gives an empty vector, not a vector of nulls.
    std::vector<Variant> found = arts.Lookup("CODIGO", {6}, "D_FAMILIA");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], Variant("BEBIDAS"));
    EXPECT_EQ(arts.FieldByName("CODIGO").AsInteger(), 2);
    EXPECT_EQ(arts.State(), DataSetState::Browse);
    EXPECT_TRUE(arts.Lookup("CODIGO", {99}, "D_FAMILIA").empty());
    grid.SetDataSource(nullptr);
}

TEST(dataset, FieldAssignmentsNeedAnEditingStateAndAWritableField)
{
    auto ds = articles(2);
    ds->AddField<IntegerField>("CODIGO").SetReadOnly(true);
    ds->AddField<StringField>("NOMBRE").SetDisplayLabel("Descripci\xF3n");
    // The literal is split because d is a hex digit and would otherwise become part of the escape.
    ds->FieldByName("CODIGO").SetDisplayLabel(
        "C\xF3"
        "digo");
    ds->Open();
    try {
        ds->FieldByName("NOMBRE").SetAsString("X");
        FAIL();
    } catch (const EDatabaseError& e) {
        // Messages are ANSI text, so the accented letters are single bytes: E1 is á and F3 is ó.
        EXPECT_STREQ(e.what(), "El Dataset no est\xE1 en modo de edici\xF3n o inserci\xF3n");
    }
    ds->Edit();
    try {
        // A read-only field refuses the value even in the Edit state, and the message names it by
        // its display label, not by its field name.
        ds->FieldByName("CODIGO").SetAsInteger(5);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(),
                     "No es posible modificar el campo 'C\xF3"
                     "digo'");
    }
    ds->Cancel();
    try {
        // Post needs an editing state just as an assignment does and gives the same message,
        // whereas Cancel while browsing is silently ignored.
        ds->Post();
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "El Dataset no est\xE1 en modo de edici\xF3n o inserci\xF3n");
    }
    try {
        ds->FieldByName("PRECIO");
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_STREQ(e.what(), "TB_ARTICULOS: no se encuentra el campo 'PRECIO'");
    }
    try {
        RaiseDatasetError("1401");
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Dataset error: 1401");
    }
    ds->Close();
    EXPECT_TRUE(ds->FieldByName("CODIGO").IsNull());  // closed: no buffer, no value
}

TEST(dataset, DisableControlsCountsAndSendsThePendingChangeOnce)
{
    auto ds = articles(5);
    DataSource src(ds.get());
    struct Counter : DataLink {
        int changes = 0, scrolls = 0;
        void DataSetChanged() override { ++changes; }
        void DataSetScrolled(int) override { ++scrolls; }
    } link;
    link.SetDataSource(&src);
    int states = 0;
    src.OnStateChange = [&](DataSource&) { ++states; };
    ds->Open();
    EXPECT_EQ(states, 1);
    // Opening sends its own notifications, so the counters start again from zero here.
    link.changes = link.scrolls = 0;

    ds->DisableControls();
    // Calls nest: two disables need two enables, so the first EnableControls below must still send
    // nothing.
    ds->DisableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    for (ds->First(); !ds->Eof(); ds->Next()) {}
    ds->Edit();
    ds->Cancel();
    ds->EnableControls();
    EXPECT_TRUE(ds->ControlsDisabled());
    EXPECT_EQ(link.changes + link.scrolls, 0);
    EXPECT_EQ(states, 1);
    ds->EnableControls();
    EXPECT_FALSE(ds->ControlsDisabled());
    // The whole walk is merged into one general change with no scrolls. The edit was cancelled
    // before enabling, so the state is Browse again and no state change is announced.
    EXPECT_EQ(link.changes, 1);
    EXPECT_EQ(link.scrolls, 0);
    ds->EnableControls();  // one too many does nothing
    EXPECT_EQ(link.changes, 1);

    // A state left changed while disabled is announced when enabled again.
    ds->DisableControls();
    ds->Edit();
    // While disabled, the source goes on giving the last state it announced, although the dataset
    // itself is already editing.
    EXPECT_EQ(src.State(), DataSetState::Browse);
    ds->EnableControls();
    EXPECT_EQ(src.State(), DataSetState::Edit);
    EXPECT_EQ(states, 2);
    ds->Cancel();

    // Nothing done while disabled: nothing sent.
    link.changes = 0;
    ds->DisableControls();
    ds->EnableControls();
    EXPECT_EQ(link.changes, 0);
    link.SetDataSource(nullptr);
}

TEST(dataset, RefreshShowsChangesMadeBehindTheDataset)
{
    auto ds = articles(3);
    ds->Open();
    ds->Next();
    // Writes straight into the stored row, past the dataset, so the field keeps showing the
    // buffered ART2 until Refresh reads the record again. Refresh stays on record 2.
    ds->rows[1].values[1] = "CAMBIADO FUERA";
    EXPECT_EQ(ds->FieldByName("NOMBRE").AsString(), "ART2");
    ds->Refresh();
    EXPECT_EQ(ds->FieldByName("NOMBRE").AsString(), "CAMBIADO FUERA");
    EXPECT_EQ(ds->RecNo(), 2);
}

TEST(dataset, AFailedOpenLeavesTheDatasetClosed)
{
    struct Failing : MemDataSet {
        using MemDataSet::MemDataSet;
        void OpenCursor(bool infoQuery) override
        {
            // Fails the opening that is not just a query for information, so the error comes out
            // of Open itself.
            if (!infoQuery) RaiseDatasetError("1401");
            MemDataSet::OpenCursor(infoQuery);
        }
    } ds("TB_ROTA", {{"CODIGO", FieldType::Integer}});
    bool afterOpen = false;
    ds.AfterOpen = [&](DataSet&) { afterOpen = true; };
    try {
        ds.Open();
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Dataset error: 1401");
    }
    // A failed open must leave nothing half done: the dataset is inactive, no fields remain,
    // AfterOpen has not fired, and IsEmpty answers true instead of throwing.
    EXPECT_FALSE(ds.Active());
    EXPECT_FALSE(afterOpen);
    EXPECT_EQ(ds.FieldCount(), 0);
    EXPECT_TRUE(ds.IsEmpty());
    ds.Cancel();  // closed: nothing
}
