// The dataset over a real table: opening, browsing, inserting, editing, posting,
// cancelling and deleting with the events in the platform's order and the records on
// disk; the silent abort of a BeforePost rule; bookmarks; calculated fields whose handler
// moves another dataset; and a record lock held by another desktop.
#include "platform/core/events.h"
#include "tests/engine/dsfixture.h"
#include "tests/support/testsupport.h"

using namespace engine;
using dstest::LoggedTable;
using dstest::raisedText;
using Log = std::vector<std::string>;

namespace {

// Tests share the fixture's log, which LoggedTable fills as events fire. Each test clears it just
// before the step it checks, so an EXPECT_EQ on log covers that step alone.
class dataset : public dstest::DatasetTest {
protected:
    // CODIGO A, B, C with NUM 1, 2, 3, so NUM equals the record number until a test edits it. The
    // returned path serves both to open the table and to read its records from disk.
    std::string abc() { return tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}, {"C", 3, false}}); }
};

TEST_F(dataset, opensAndBrowsesInRecordOrder)
{
    LoggedTable t("T", abc(), log);
    t.Open();
    EXPECT_EQ(log, (Log{"BeforeOpen", "AfterOpen", "AfterScroll"}));
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(row(t), "A|1|0");
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.RecordCount(), 3);
    t.Next();
    EXPECT_EQ(row(t), "B|2|0");
    // The first Next reaches C, the second finds no further record: Eof turns true but the cursor
    // stays on C, which is why Prior then lands on record 2 and not 3.
    t.Next();
    t.Next();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "C");
    t.Prior();
    EXPECT_EQ(t.RecNo(), 2);
    t.Last();
    EXPECT_TRUE(t.Eof());
    EXPECT_EQ(t.RecNo(), 3);
    t.First();
    EXPECT_EQ(t.RecNo(), 1);
    // MoveBy returns the distance really covered: from record 1 of 3, a request for 5 stops at
    // record 3 and yields 2.
    EXPECT_EQ(t.MoveBy(5), 2);
    log.clear();
    t.Close();
    EXPECT_EQ(log, (Log{"BeforeClose", "AfterClose"}));
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(t.WorkArea(), 0);
}

TEST_F(dataset, appendPostsTheRecordAtTheEndWithEventsInOrder)
{
    const std::string path = abc();
    LoggedTable t("T", path, log);
    t.Open();
    t.Next();
    log.clear();
    t.Append();
    // BeforeScroll comes after BeforeInsert because the dataset leaves record 2 for the new one.
    // NewRecord fires before AfterInsert.
    EXPECT_EQ(log, (Log{"BeforeInsert", "BeforeScroll", "NewRecord", "AfterInsert", "AfterScroll"}));
    EXPECT_EQ(t.State(), platform::DataSetState::Insert);
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "");
    t.FieldByName("CODIGO").SetAsString("D");
    t.FieldByName("NUM").SetAsInteger(5);
    t.FieldByName("PRECIO").SetAsFloat(12.345);
    log.clear();
    t.Post();
    EXPECT_EQ(log, (Log{"BeforePost", "AfterPost"}));
    // The disk image is the deletion mark (blank), CODIGO in 6 columns, NUM right-aligned in 4 and
    // PRECIO in 8 with 2 decimals, so 12.345 is stored as 12.35.
    EXPECT_EQ(diskRecord(path, 4), " D        5   12.35");
    EXPECT_EQ(t.RecNo(), 4);
    // After the post the field gives the stored 12.35, not the 12.345 that was assigned.
    EXPECT_EQ(t.FieldByName("PRECIO").AsFloat(), 12.35);
    EXPECT_EQ(t.RecordCount(), 4);

    // Insert also adds at the end of the file, wherever the dataset stands.
    t.First();
    // Standing on record 1, the insert still becomes record 5 and record 1 keeps its A. Records
    // are never renumbered by an insert, which the bookmarks rely on.
    t.Insert();
    t.FieldByName("CODIGO").SetAsString("E");
    t.Post();
    EXPECT_EQ(diskRecord(path, 5).substr(0, 7), " E     ");
    EXPECT_EQ(diskRecord(path, 1).substr(0, 7), " A     ");
}

TEST_F(dataset, editPostsOverTheRecordAndCancelLeavesTheFileAlone)
{
    const std::string path = abc();
    LoggedTable t("T", path, log);
    t.Open();
    t.Next();
    log.clear();
    t.Edit();
    EXPECT_EQ(log, (Log{"BeforeEdit", "AfterEdit"}));
    t.FieldByName("NUM").SetAsInteger(42);
    t.FieldByName("CODIGO").SetAsString("BBBBBBBBB");  // cut to the field's length
    log.clear();
    t.Post();
    EXPECT_EQ(log, (Log{"BeforePost", "AfterPost"}));
    EXPECT_EQ(diskRecord(path, 2), " BBBBBB  42    0.00");
    EXPECT_EQ(row(t), "BBBBBB|42|0");

    // The size taken here is compared after the cancelled append below, to show that Append adds
    // nothing to the file until Post.
    const std::size_t size = fileSize(path);
    t.Edit();
    t.FieldByName("NUM").SetAsInteger(7);
    log.clear();
    t.Cancel();
    // Cancelling an edit stays on the same record and so has no scroll events, unlike the
    // cancelled append further down, which has to leave the new record.
    EXPECT_EQ(log, (Log{"BeforeCancel", "AfterCancel"}));
    EXPECT_EQ(row(t), "BBBBBB|42|0");
    EXPECT_EQ(diskRecord(path, 2), " BBBBBB  42    0.00");

    t.Append();
    t.FieldByName("CODIGO").SetAsString("X");
    log.clear();
    t.Cancel();
    EXPECT_EQ(log, (Log{"BeforeCancel", "BeforeScroll", "AfterCancel", "AfterScroll"}));
    EXPECT_EQ(fileSize(path), size);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_EQ(row(t), "C|3|0");  // an append went to the end, and stays there

    // Cancel does nothing while browsing or closed.
    log.clear();
    t.Cancel();
    t.Close();
    t.Cancel();
    EXPECT_EQ(log, (Log{"BeforeClose", "AfterClose"}));
}

TEST_F(dataset, deleteMarksTheRecordAndHiddenRecordsAreSkipped)
{
    const std::string path = abc();
    LoggedTable t("T", path, log);
    t.SetHideDeletedRecs(true);
    t.Open();
    t.Next();
    log.clear();
    t.Delete();
    // A delete also scrolls, since the record under the cursor disappears from view: the cursor
    // moves on to the next visible record, here from B to C.
    EXPECT_EQ(log, (Log{"BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"}));
    // Deleting only writes * into the mark column. The data stays in place, which is why B can be
    // seen again at the end of this test.
    EXPECT_EQ(diskRecord(path, 2).substr(0, 2), "*B");
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "C");
    t.First();
    std::string seen;
    for (; !t.Eof(); t.Next()) seen += t.FieldByName("CODIGO").AsString();
    EXPECT_EQ(seen, "AC");
    EXPECT_EQ(t.RecordCount(), 3);  // the header's count, deleted records included

    // Shown again once deleted records are no longer hidden.
    t.SetHideDeletedRecs(false);
    seen.clear();
    for (t.First(); !t.Eof(); t.Next()) seen += t.FieldByName("CODIGO").AsString();
    EXPECT_EQ(seen, "ABC");
}

TEST_F(dataset, deletingTheLastVisibleRecordLeavesAnEmptyDataset)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    LoggedTable t("T", path, log);
    t.SetHideDeletedRecs(true);
    t.Open();
    t.Delete();
    EXPECT_TRUE(t.IsEmpty());
    // Both checks count visible records only: the file still holds record 1, marked as deleted,
    // while the dataset reports itself empty.
    EXPECT_TRUE(t.IsEmptyDbf());
    EXPECT_EQ(diskRecord(path, 1).substr(0, 2), "*A");
}

TEST_F(dataset, aBeforePostAbortWritesNothing)
{
    const std::string path = abc();
    const std::string before = dir.read("t.dbf");
    LoggedTable t("T", path, log);
    t.Open();
    // This handler takes the place of the logging one, so it has to log BeforePost itself for the
    // check on the order of events to work.
    t.BeforePost = [&](platform::DataSet&) {
        log.push_back("BeforePost");
        platform::Abort();
    };
    t.Append();
    t.FieldByName("CODIGO").SetAsString("N");
    log.clear();
    EXPECT_THROW(t.Post(), platform::EAbort);
    EXPECT_EQ(log, (Log{"BeforePost"}));
    // The abort leaves the insert pending with its values, so the user could correct them and post
    // again. Here Cancel ends it before the test moves to another record.
    EXPECT_EQ(t.State(), platform::DataSetState::Insert);
    t.Cancel();

    t.First();
    t.Edit();
    t.FieldByName("NUM").SetAsInteger(99);
    EXPECT_THROW(t.Post(), platform::EAbort);
    EXPECT_EQ(t.State(), platform::DataSetState::Edit);
    t.Cancel();
    EXPECT_EQ(row(t), "A|1|0");
    t.Close();
    // The whole file is compared byte by byte, so a header rewritten by a refused post would show
    // up as well as a changed record.
    EXPECT_EQ(dir.read("t.dbf"), before);
}

TEST_F(dataset, anEmptyTableOpensEmptyAndTakesItsFirstRecord)
{
    const std::string path = createTable("e.dbf");
    LoggedTable t("E", path, log);
    t.Open();
    // There is no AfterScroll, unlike the opening of a filled table: no record exists for the
    // cursor to arrive at.
    EXPECT_EQ(log, (Log{"BeforeOpen", "AfterOpen"}));
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_TRUE(t.Eof());
    EXPECT_TRUE(t.Bof());
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "");
    platform::Variant v;
    // With no current record GetData returns false, while AsString on the same field gives an
    // empty text. Only GetData tells a missing value from a blank one.
    EXPECT_FALSE(t.FieldByName("CODIGO").GetData(v));
    t.Refresh();
    EXPECT_TRUE(t.IsEmpty());
    t.Append();
    t.FieldByName("CODIGO").SetAsString("F");
    t.Post();
    EXPECT_FALSE(t.IsEmpty());
    EXPECT_EQ(t.RecNo(), 1);
    // NUM and PRECIO were never assigned and are written as 0 and 0.00, not as blanks.
    EXPECT_EQ(diskRecord(path, 1), " F        0    0.00");
}

TEST_F(dataset, aValueTooWideForItsFieldIsRefusedAndNothingIsWritten)
{
    const std::string path = abc();
    LoggedTable t("T", path, log);
    t.Open();
    t.Edit();
    // The assignment itself is accepted. The width is checked when Post writes the record: 123456
    // needs six columns and NUM has four.
    t.FieldByName("NUM").SetAsInteger(123456);
    log.clear();
    const std::string text = raisedText([&] { t.Post(); });
    // rfind with start 0 returns 0 only if the text begins with the prefix, so the detail that
    // follows the error number is left unchecked.
    EXPECT_EQ(text.rfind("Dataset error: Error # 201 ", 0), 0u) << text;
    EXPECT_EQ(log, (Log{"BeforePost"}));
    EXPECT_EQ(diskRecord(path, 1), " A        1    0.00");
    t.Cancel();
    // The record lock of the refused write is not left behind.
    testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
    ASSERT_EQ(other.ask("use " + path), "0");
    // The answer 1 means the lock was granted. It could not be if this process still held record 1
    // after its failed write.
    EXPECT_EQ(other.ask("rlock 1"), "1");
}

TEST_F(dataset, readOnlyAndExclusiveTables)
{
    const std::string path = abc();
    const std::string before = dir.read("t.dbf");
    LoggedTable t("T", path, log);
    t.SetReadOnly(true);
    t.Open();
    EXPECT_FALSE(t.CanModify());
    // Edit is refused before the dataset changes state. The message starts with the dataset's
    // name, and \xF3 is the accented o in ANSI.
    EXPECT_EQ(raisedText([&] { t.Edit(); }), "T: no se puede modificar un Dataset de s\xF3lo lectura");
    EXPECT_THROW(t.Append(), platform::EDatabaseError);
    EXPECT_THROW(t.Delete(), platform::EDatabaseError);
    t.Close();
    EXPECT_EQ(dir.read("t.dbf"), before);

    // The other desktop is started, and has answered, before this one opens: until its
    // program starts it shares this process's open files.
    testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
    EXPECT_EQ(other.ask("unlock"), "ok");
    t.SetReadOnly(false);
    t.Open();
    t.SetExclusive(true);  // reopens the open table for this desktop alone
    EXPECT_TRUE(t.Active());
    // Any answer but 0 is a refused open. The same request succeeds below once the table is shared
    // again, so the exclusive reopening is what blocked it.
    EXPECT_EQ(other.ask("use " + path), "32");
    t.SetExclusive(false);
    EXPECT_EQ(other.ask("use " + path), "0");
}

TEST_F(dataset, openingErrorsAndFieldAssignmentErrors)
{
    LoggedTable unnamed("U", "", log);
    EXPECT_EQ(raisedText([&] { unnamed.Open(); }), "Missing DbfFilename property");
    EXPECT_FALSE(unnamed.Active());

    LoggedTable missing("M", dir.file("nada.dbf"), log);
    // With this switched off a missing file is an error at Open, and the dataset stays inactive
    // after the exception.
    missing.CreateIfNotFound = false;
    const std::string text = raisedText([&] { missing.Open(); });
    EXPECT_EQ(text.rfind("Dataset error: Error # 2 (File not found)\r\n", 0), 0u) << text;
    EXPECT_FALSE(missing.Active());

    LoggedTable t("T", abc(), log);
    t.Open();
    EXPECT_EQ(raisedText([&] { t.FieldByName("NUM").SetAsInteger(3); }),
              "El Dataset no est\xE1 en modo de edici\xF3n o inserci\xF3n");
    // The field's own refusal differs from the one for a dataset not in edit mode, so Edit must
    // come before the assignment for this check to reach it. The message uses the display label,
    // not the field name.
    t.FieldByName("NUM").SetReadOnly(true);
    t.FieldByName("NUM").SetDisplayLabel("Numero");
    t.Edit();
    EXPECT_EQ(raisedText([&] { t.FieldByName("NUM").SetAsInteger(3); }), "No es posible modificar el campo 'Numero'");
    t.Cancel();
}

TEST_F(dataset, aCommandOnAClosedTableRecordsTheErrorAndEndsTheProgram)
{
    LoggedTable t("TB_X", abc(), log);
    // On a closed table this call does not throw. It records error 1103 with the dataset and
    // method names in the detail and asks the program to end, so the caller carries on until it
    // looks at either.
    t.IsEmptyDbf();
    EXPECT_EQ(ErrorCode(), 1103);
    EXPECT_EQ(LastErrorText(), "Error # 1103 (Invalid Operation )\r\nDatabase is not open [TB_X.s_IsEmptyDbf]");
    EXPECT_TRUE(platform::terminateRequested());

    t.DirectOpenClose(true);
    EXPECT_EQ(ErrorCode(), 1103);
    EXPECT_EQ(TakeErrorDetail(), "DataSet must be active. TB_X");
}

TEST_F(dataset, bookmarksSurviveInsertsAndDeletesElsewhere)
{
    const std::string path = abc();
    LoggedTable t("T", path, log);
    t.SetHideDeletedRecs(true);
    t.Open();
    t.Next();
    const platform::Bookmark b = t.GetBookmark();
    // A bookmark holds the physical record number. It stays good because deletes only mark records
    // and inserts go to the end of the file.
    EXPECT_EQ(b.toInt32(), 2);
    t.First();
    t.Delete();
    t.Append();
    t.FieldByName("CODIGO").SetAsString("D");
    t.Post();
    // Last lands on D, record 4, since record 1 is hidden by now. After its delete the next append
    // becomes record 5, so both ends of the table have changed around B.
    t.Last();
    t.Delete();
    t.Append();
    t.FieldByName("CODIGO").SetAsString("E");
    t.Post();

    log.clear();
    t.GotoBookmark(b);
    EXPECT_EQ(log, (Log{"BeforeScroll", "AfterScroll"}));
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "B");
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_TRUE(t.BookmarkValid(b));
    EXPECT_FALSE(t.BookmarkValid(platform::Bookmark::fromInt32(0)));
    // The table has five records by now, so 0 and 99 both lie outside it.
    EXPECT_FALSE(t.BookmarkValid(platform::Bookmark::fromInt32(99)));

    // A bookmark beyond the table puts the cursor after the last record: no record to show.
    EXPECT_EQ(raisedText([&] { t.GotoBookmark(platform::Bookmark::fromInt32(99)); }), "T: registro no encontrado");
    t.Last();
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "E");

    const platform::Bookmark none;
    EXPECT_EQ(t.CompareBookmarks(none, none), 0);
    // A bookmark without a value sorts after any set one and equals another unset one. Set
    // bookmarks compare by record number, so 2 comes before 5.
    EXPECT_EQ(t.CompareBookmarks(none, b), 1);
    EXPECT_EQ(t.CompareBookmarks(b, none), -1);
    EXPECT_EQ(t.CompareBookmarks(b, platform::Bookmark::fromInt32(5)), -1);
    EXPECT_EQ(t.CompareBookmarks(platform::Bookmark::fromInt32(5), b), 1);
    EXPECT_EQ(t.CompareBookmarks(b, platform::Bookmark::fromInt32(2)), 0);
}

TEST_F(dataset, recNoIsThePhysicalNumberAndSettingItMoves)
{
    LoggedTable t("T", abc(), log);
    t.Open();
    log.clear();
    // Setting the number of the record already current is no move and fires no events.
    t.SetRecNo(1);
    EXPECT_TRUE(log.empty());
    t.SetRecNo(3);
    EXPECT_EQ(log, (Log{"BeforeScroll", "AfterScroll"}));
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "C");
    EXPECT_EQ(t.RecNo(), 3);
}

TEST_F(dataset, locateMovesAndLookupDoesNot)
{
    LoggedTable t("T", abc(), log);
    t.Open();
    // The first option ignores case, which lets c find C. A failed Locate, as with Z below, leaves
    // the cursor where it was.
    EXPECT_TRUE(t.Locate("CODIGO", {platform::Variant("c")}, {true, false}));
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_FALSE(t.Locate("CODIGO", {platform::Variant("Z")}, {}));
    EXPECT_EQ(t.RecNo(), 3);
    t.First();
    // The values come back in the order of the requested names, NUM before CODIGO, not in the
    // table's field order.
    const std::vector<platform::Variant> found = t.Lookup("CODIGO", {platform::Variant("B")}, "NUM;CODIGO");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].toInt(), 2);
    EXPECT_EQ(found[1].toString(), "B");
    EXPECT_TRUE(t.Lookup("CODIGO", {platform::Variant("Z")}, "NUM").empty());
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(row(t), "A|1|0");
    // Next checks the position in the engine as well as the record shown: if Lookup had left the
    // table elsewhere, this step would not arrive at record 2.
    t.Next();
    EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(dataset, calculatedFieldsFollowEveryRecordWhileTheirHandlerMovesAnotherDataset)
{
    // Family names in another table, found by code from the calculated field's handler.
    const std::string families = tableWith("fam.dbf", {{"F1", 1, false}, {"F2", 2, false}, {"F3", 3, false}});
    const std::string items = tableWith("art.dbf", {{"X", 3, false}, {"Y", 1, false}, {"Z", 2, false}});
    // The families table logs apart, because the handler moves it on each calculation and its
    // events would mix with those of the items.
    Log other;
    LoggedTable fam("FAM", families, other);
    fam.Open();
    LoggedTable art("ART", items, log);
    art.AddField<platform::StringField>("CODIGO");
    art.AddField<TDvIntegerField>("NUM");
    auto& family = art.AddField<platform::StringField>("FAMILIA", platform::FieldKind::Calculated, 10);
    auto& twice = art.AddField<TDvIntegerField>("DOBLE", platform::FieldKind::Calculated);
    int calls = 0;
    // For X, NUM 3 finds F3 and doubles to 6, giving XF36. The handler must move only fam: it runs
    // while art itself is loading a record.
    art.OnCalcFields = [&](platform::DataSet& d) {
        ++calls;
        fam.Locate("NUM", {d.FieldByName("NUM").Value()}, {});
        family.SetAsString(fam.FieldByName("CODIGO").AsString());
        twice.SetAsInteger(d.FieldByName("NUM").AsInteger() * 2);
    };
    art.Open();
    std::string seen;
    for (; !art.Eof(); art.Next()) seen += art.FieldByName("CODIGO").AsString() + family.AsString() + twice.AsString() + " ";
    EXPECT_EQ(seen, "XF36 YF12 ZF24 ");
    // How often the handler runs is left open; at least once per record is all that is required.
    EXPECT_GE(calls, 3);
    EXPECT_EQ(fam.RecNo(), 2);

    // Also for a record being edited, and after a post.
    art.First();
    art.Edit();
    art.FieldByName("NUM").SetAsInteger(2);
    // The calculated field follows the assignment at once, before any post: NUM 2 now finds F2.
    EXPECT_EQ(family.AsString(), "F2");
    art.Post();
    EXPECT_EQ(twice.AsInteger(), 4);
    EXPECT_EQ(art.RecNo(), 1);
    art.Next();
    EXPECT_EQ(art.FieldByName("CODIGO").AsString() + family.AsString(), "YF1");
}

TEST_F(dataset, twoDatasetsEachWorkOnTheirOwnArea)
{
    const std::string a = tableWith("a.dbf", {{"A1", 1, false}, {"A2", 2, false}});
    const std::string b = tableWith("b.dbf", {{"B1", 1, false}, {"B2", 2, false}});
    LoggedTable ta("TA", a, log), tb("TB", b, log);
    ta.Open();
    tb.Open();
    EXPECT_NE(ta.WorkArea(), tb.WorkArea());
    ta.Next();
    tb.Edit();
    tb.FieldByName("NUM").SetAsInteger(9);
    // Moving ta while tb has an edit pending makes another work area current. The post must still
    // select tb's own area, or the 9 would end up in a.dbf, whose record 1 is checked at the end.
    ta.Prior();
    tb.Post();
    EXPECT_EQ(ta.FieldByName("CODIGO").AsString(), "A1");
    EXPECT_EQ(row(tb), "B1|9|0");
    EXPECT_EQ(diskRecord(a, 1).substr(0, 11), " A1       1");
}

TEST_F(dataset, findRecordWalksFromEitherEnd)
{
    LoggedTable t("T", abc(), log);
    t.Open();
    EXPECT_TRUE(t.FindLast());
    EXPECT_EQ(t.RecNo(), 3);
    EXPECT_TRUE(t.FindPrior());
    EXPECT_EQ(t.RecNo(), 2);
    EXPECT_TRUE(t.FindFirst());
    EXPECT_EQ(t.RecNo(), 1);
    // A failed search does not move the cursor, so FindNext then goes from record 1 to 2.
    EXPECT_FALSE(t.FindPrior());
    EXPECT_TRUE(t.FindNext());
    EXPECT_EQ(t.RecNo(), 2);
}

TEST_F(dataset, resyncShowsTheRecordTheEngineMovedToAndDropsAPendingEdit)
{
    const std::string path = abc();
    LoggedTable t("T", path, log);
    t.Open();
    t.Edit();
    t.FieldByName("NUM").SetAsInteger(50);
    // Go moves the engine's cursor behind the dataset's back, so the dataset still shows record 1
    // with its pending edit until it is told to resync.
    Select(t.WorkArea());
    Go(3);
    log.clear();
    t.ResyncFromEngine();
    // The move has already happened by then, so only AfterScroll fires. The pending NUM 50 is
    // dropped without BeforeCancel or AfterCancel.
    EXPECT_EQ(log, (Log{"AfterScroll"}));
    EXPECT_EQ(t.State(), platform::DataSetState::Browse);
    EXPECT_EQ(row(t), "C|3|0");
    EXPECT_EQ(diskRecord(path, 1), " A        1    0.00");
    t.Prior();
    EXPECT_EQ(row(t), "B|2|0");

    // Nothing happens while the engine holds an error.
    SetError(212, "test");
    t.ResyncFromEngine();
    EXPECT_EQ(row(t), "B|2|0");
}

TEST_F(dataset, theScrollLinkFollowsTheMasterUntilItCloses)
{
    LoggedTable t("T", abc(), log);
    t.Open();
    log.clear();
    t.SetScrollLink([&] { log.push_back("link " + t.FieldByName("CODIGO").AsString()); });
    // Setting the link calls it once right away, so a dependent view starts in step with the
    // current record.
    EXPECT_EQ(log, (Log{"link A"}));
    log.clear();
    t.Next();
    // The link runs after the new record is loaded and before AfterScroll, so handlers of that
    // event find the dependent data already updated.
    EXPECT_EQ(log, (Log{"BeforeScroll", "link B", "AfterScroll"}));
    t.Edit();
    log.clear();
    t.Cancel();
    EXPECT_EQ(log, (Log{"BeforeCancel", "link B", "AfterCancel"}));
    t.Close();
    // Close drops the link, so it has to be set again after reopening.
    EXPECT_FALSE(t.HasScrollLink());
}

TEST_F(dataset, textIsKeptInTheTablesCharacterSet)
{
    const std::string oem = abc();
    LoggedTable t("T", oem, log);
    t.Open();
    t.Edit();
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the a of "and" would become part of the character code.
    t.FieldByName("CODIGO").SetAsString(
        "\xD1"
        "and\xFA");  // ANSI
    t.Post();
    EXPECT_EQ(diskRecord(oem, 1).substr(0, 7),
              " \xA5"
              "and\xA3 ");  // OEM on disk
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(),
              "\xD1"
              "and\xFA");
    t.Close();

    // Changed while the table is closed, and in force from the next Open: the ANSI byte \xD1 now
    // reaches the disk unconverted, where the first part of the test stored \xA5.
    t.TableLanguage = TDvTableLanguage::tlAnsi;
    t.Open();
    t.Edit();
    t.FieldByName("CODIGO").SetAsString("\xD1");
    t.Post();
    EXPECT_EQ(diskRecord(oem, 1).substr(0, 3), " \xD1 ");
}

TEST_F(dataset, aClosedDatasetsFieldsAreNull)
{
    LoggedTable t("T", abc(), log);
    auto& code = t.AddField<platform::StringField>("CODIGO");
    EXPECT_TRUE(code.IsNull());
    t.Open();
    EXPECT_EQ(code.AsString(), "A");
    t.Close();
    // The reference from AddField stays usable across Open and Close; while the dataset is closed
    // the field is simply null.
    EXPECT_TRUE(code.IsNull());
    EXPECT_EQ(t.FieldCount(), 1);  // declared fields stay
}

// Another desktop holds the lock: the write is refused, the engine's notice is shown, the
// operation ends in the silent abort and nothing after it runs.
class datasetLocks : public dstest::DatasetTest {};

TEST_F(datasetLocks, aPostWhoseRecordIsLockedElsewhereFails)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}, {"B", 2, false}});
    testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
    ASSERT_EQ(other.ask("use " + path), "0");
    ASSERT_EQ(other.ask("rlock 2"), "1");

    LoggedTable t("T", path, log);
    t.Open();
    t.Next();
    t.Edit();
    t.FieldByName("NUM").SetAsInteger(77);
    log.clear();
    EXPECT_THROW(t.Post(), platform::EAbort);
    EXPECT_EQ(messages, (Log{"Lock failed [Post]"}));
    EXPECT_EQ(log, (Log{"BeforePost"}));  // no AfterPost: the rules after it do not run
    EXPECT_EQ(t.State(), platform::DataSetState::Edit);
    // The refused post keeps the edit and its value 77, so it can be posted again or cancelled.
    // Only Cancel brings back the 2 that is on disk.
    EXPECT_EQ(t.FieldByName("NUM").AsInteger(), 77);
    EXPECT_EQ(diskRecord(path, 2), " B        2    0.00");
    t.Cancel();
    EXPECT_EQ(row(t), "B|2|0");

    log.clear();
    messages.clear();
    EXPECT_THROW(t.Delete(), platform::EAbort);
    EXPECT_EQ(messages, (Log{"Lock failed [Delete]"}));
    // Both Before events have already run when the lock is refused, so handlers for them cannot
    // assume that the delete will happen.
    EXPECT_EQ(log, (Log{"BeforeDelete", "BeforeScroll"}));
    EXPECT_EQ(diskRecord(path, 2).substr(0, 2), " B");
    messages.clear();

    // The event may ask for another try once the other desktop lets go.
    int asked = 0;
    // The handler frees the record and sets retry, so Post tries the lock again. One call and no
    // notice show that the second try succeeded.
    t.OnRLockFailedOnPost = [&](TDvFileDataSet& sender, bool& retry) {
        EXPECT_EQ(&sender, &t);
        ++asked;
        EXPECT_EQ(other.ask("unlock"), "ok");
        retry = true;
    };
    t.Edit();
    t.FieldByName("NUM").SetAsInteger(78);
    t.Post();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(diskRecord(path, 2), " B       78    0.00");
    EXPECT_TRUE(messages.empty());
}

TEST_F(datasetLocks, anInsertWhileAnotherDesktopHoldsTheAppendLockFails)
{
    const std::string path = tableWith("t.dbf", {{"A", 1, false}});
    testsupport::ProgramSession other({VENDARO_ENGINEPROBE});
    ASSERT_EQ(other.ask("use " + path), "0");
    ASSERT_EQ(other.ask("alock"), "1");
    const std::size_t size = fileSize(path);

    LoggedTable t("T", path, log);
    t.Open();
    t.Append();
    t.FieldByName("CODIGO").SetAsString("N");
    EXPECT_THROW(t.Post(), platform::EAbort);
    EXPECT_EQ(messages, (Log{"Lock failed [Insert]"}));
    EXPECT_EQ(t.State(), platform::DataSetState::Insert);
    // The append lock is needed before the file grows, so a refused insert leaves no blank record
    // at the end.
    EXPECT_EQ(fileSize(path), size);
    t.Cancel();
    // A refused lock must not leave an error in the engine, since code such as ResyncFromEngine
    // does nothing while one is held.
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(other.ask("unlock"), "ok");
    t.Append();
    t.FieldByName("CODIGO").SetAsString("N");
    t.Post();
    EXPECT_EQ(diskRecord(path, 2).substr(0, 2), " N");
}

}  // namespace
