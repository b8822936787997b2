// The table component over real files with the whole engine behind it: tables created
// from their field lists, production index files built and opened as the index policy
// says, seeks and orders, filters and WHILE ranges, master-detail through the scroll
// link, two components contending for one record's lock, and memo fields as streams.
#include <filesystem>
#include <functional>

#include "engine/dvndx.h"
#include "engine/filtertext.h"
#include "engine/semaphore.h"
#include "engine/startup.h"
#include "engine/workarea.h"
#include "platform/core/datalink.h"
#include "platform/core/faults.h"
#include "platform/core/progress.h"
#include "platform/core/values.h"
#include "tests/engine/dsfixture.h"

using namespace engine;
using dstest::raisedText;
using platform::Variant;
using Strings = std::vector<std::string>;

namespace {

// The component as forms place it, with the dataset's order test open to the tests.
class Dbf : public TDvDbf {
public:
    using TDvFileDataSet::IsSequenced;
};

// A component on a file of the scratch folder, with its field list and tag list.
void setUp(TDvDbf& t, const std::string& name, const std::string& file, Strings fields, Strings tags = {})
{
    t.SetName(name);
    t.DbfFields = std::move(fields);
    t.IndexList = std::move(tags);
    t.ShowProgress = false;
    t.SetDbfFileName(file);
}

// The articles of most tests: a code, a family and a price; tags on each of the first two.
const Strings kArticleFields = {"codigo, C, 6, 0", "familia, C, 4, 0", "precio, N, 8, 2"};
const Strings kArticleTags = {"CODIGO,F,T,codigo", "", "FAMILIA,F,F,familia", ""};

class DvdbfTest : public dstest::DatasetTest {
protected:
    void SetUp() override
    {
        DatasetTest::SetUp();
        EngineStartup();  // the real expression language, not the stand-in
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }

    // Creates the articles table with rows (code, family, price) and leaves it closed.
    std::string articles(const std::vector<std::tuple<std::string, std::string, double>>& rows,
                         const std::string& file = "arts.dbf")
    {
        Dbf t;
        setUp(t, "ARTS", dir.file(file), kArticleFields);
        t.SetExclusive(true);
        t.Open();
        for (const auto& [code, family, price] : rows) t.AppendRecord({Variant(code), Variant(family), Variant(price)});
        t.Close();
        return dir.file(file);
    }

    // The given field of every record the dataset shows, from its first to its last.
    static Strings walk(platform::DataSet& t, const std::string& field)
    {
        Strings seen;
        t.First();
        while (!t.Eof()) {
            seen.push_back(t.FieldByName(field).AsString());
            t.Next();
        }
        return seen;
    }

    // Two components, each in its own work area, on one shared table of two articles.
    std::string twoOnOneTable(Dbf& a, Dbf& b)
    {
        const std::string path = articles({{"A1", "F1", 1}, {"A2", "F2", 2}});
        setUp(a, "A", path, kArticleFields);
        setUp(b, "B", path, kArticleFields);
        a.Open();
        b.Open();
        return path;
    }

    static std::string code(platform::DataSet& t) { return t.FieldByName("CODIGO").AsString(); }

    std::string bytes(const std::string& path) { return dir.read(path.substr(dir.path().size() + 1)); }
    std::string mdx(const std::string& table) { return table.substr(0, table.size() - 3) + "mdx"; }
    // The tag list of an index file as the component's lines.
    static Strings tagsOf(TDvDbf& t, const std::string& indexFile)
    {
        t.SelectWorkArea("test");
        Strings lines;
        ReadTagList(lines, indexFile);
        return lines;
    }
};

class dvdbf : public DvdbfTest {};
class masterdetail : public DvdbfTest {};
class dvdbfLocks : public DvdbfTest {};

}  // namespace

// --- Tag list lines ---------------------------------------------------------------------------

TEST_F(dvdbf, indexListPairsBecomeTagDefinitions)
{
    struct Case {
        Strings lines;
        std::vector<TagDefinition> tags;
    };
    const std::string longKey(230, 'k');
    const Case cases[] = {
        {{"DATOS_1,F,T,codigo_f", "", "DATOS_2,F,F,familia", ""},
         {{"DATOS_1", "codigo_f", "", false, true}, {"DATOS_2", "familia", "", false, false}}},
        // Only complete pairs count.
        {{"DATOS_1,F,T,codigo_f", "", "DATOS_2,F,F,familia"}, {{"DATOS_1", "codigo_f", "", false, true}}},
        {{"UNO"}, {}},
        // Name cut to 10, flags only "T", key and FOR cut to 220.
        {{"NOMBRELARGO12,T,X," + longKey, "precio>0"}, {{"NOMBRELARG", longKey.substr(0, 220), "precio>0", true, false}}},
        {{"SOLO", ""}, {{"SOLO", "", "", false, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.empty() ? std::string() : c.lines[0]);
        const std::vector<TagDefinition> got = IndexListTags(c.lines);
        ASSERT_EQ(got.size(), c.tags.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.tags[i].name);
            EXPECT_EQ(got[i].key, c.tags[i].key);
            EXPECT_EQ(got[i].forExpr, c.tags[i].forExpr);
            EXPECT_EQ(got[i].descending, c.tags[i].descending);
            EXPECT_EQ(got[i].unique, c.tags[i].unique);
        }
    }
}

// --- Index policy on open ---------------------------------------------------------------------

TEST_F(dvdbf, aMissingIndexIsBuiltFromTheTagListAndLaterOpensAsItIs)
{
    const std::string path = articles({{"PERA", "FRU", 2}, {"ACEITE", "ALI", 5}, {"MANZA", "FRU", 1}});
    const std::string index = mdx(path);
    ASSERT_FALSE(platform::fileExists(index));
    Strings made;
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, {"DATOS_1,F,T,codigo", "", "DATOS_2,F,F,familia", ""});
    t.OnBeforeMakeIndex = [&](const std::string& name, bool&) { made.push_back("before " + name); };
    t.OnAfterMakeIndex = [&](const std::string& name) { made.push_back("after " + name); };
    t.Open();
    EXPECT_EQ(made, (Strings{"before " + index, "after " + index}));
    EXPECT_EQ(tagsOf(t, index), (Strings{"DATOS_1,F,T,codigo", "", "DATOS_2,F,F,familia", ""}));
    EXPECT_EQ(t.CurrentTag(), "DATOS_1");
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"ACEITE", "MANZA", "PERA"}));
    t.Close();
    EXPECT_EQ(bytes(path)[28], '\x01');  // the production flag

    // The tags of the file win over a changed list.
    made.clear();
    t.IndexList = {"OTRO,F,F,precio", ""};
    t.Open();
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(t.CurrentTag(), "DATOS_1");
    EXPECT_EQ(tagsOf(t, index).size(), 4u);
}

TEST_F(dvdbf, thePolicyDecidesWhetherAnExistingIndexIsRebuilt)
{
    using P = TDvFileDataSet::TCreateIndexType;
    struct Case {
        const char* what;
        P policy;
        Strings tags;
        bool rebuilt;
    };
    const Case cases[] = {
        {"not found, same list", P::ciNotFound, kArticleTags, false},
        {"not found, other list", P::ciNotFound, {"PRECIO,F,F,precio", ""}, false},
        {"always", P::ciAlways, kArticleTags, true},
        {"verify, same list in other case", P::ciVerifyHeader, {"codigo,f,t,CODIGO", "", "familia,f,f,FAMILIA", ""}, false},
        {"verify, other list", P::ciVerifyHeader, {"PRECIO,F,F,precio", ""}, true},
        {"verify, one line more", P::ciVerifyHeader, {"CODIGO,F,T,codigo", "", "FAMILIA,F,F,familia", "", "X"}, true},
        {"never", P::ciNever, {"PRECIO,F,F,precio", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir d;
        const std::string path = d.file("arts.dbf");
        {
            Dbf first;
            setUp(first, "ARTS", path, kArticleFields, kArticleTags);
            first.Open();
            first.AppendRecord({Variant("PERA"), Variant("FRU"), Variant(2.0)});
        }
        ASSERT_FALSE(platform::fileExists(SemaphoreFileName(path)));  // the last logout erased it
        int builds = 0;
        Dbf t;
        setUp(t, "ARTS", path, kArticleFields, c.tags);
        t.CreateIndex = c.policy;
        t.OnBeforeMakeIndex = [&](const std::string&, bool&) { ++builds; };
        t.Open();
        EXPECT_EQ(builds, c.rebuilt ? 1 : 0);
        EXPECT_EQ(tagsOf(t, path.substr(0, path.size() - 3) + "mdx").size(), c.rebuilt ? c.tags.size() / 2 * 2 : 4u);
        EXPECT_EQ(t.RecordCount(), 1);
    }
}

TEST_F(dvdbf, anIndexInUseTodayIsNotRebuiltAndAnOldSemaphoreIsErased)
{
    const std::string path = articles({{"PERA", "FRU", 2}});
    Dbf other;
    setUp(other, "OTRO", path, kArticleFields, kArticleTags);
    other.Open();  // another area logs in to the index today
    const std::string semaphore = SemaphoreFileName(path);
    ASSERT_TRUE(platform::fileExists(semaphore));

    int builds = 0;
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, {"PRECIO,F,F,precio", ""});
    t.OnBeforeMakeIndex = [&](const std::string&, bool&) { ++builds; };
    for (auto policy : {TDvFileDataSet::TCreateIndexType::ciAlways, TDvFileDataSet::TCreateIndexType::ciVerifyHeader}) {
        t.CreateIndex = policy;
        t.Open();
        EXPECT_EQ(builds, 0);
        EXPECT_EQ(t.CurrentTag(), "CODIGO");
        t.Close();
    }
    other.Close();
    ASSERT_FALSE(platform::fileExists(semaphore));

    // A semaphore file left from an earlier day is erased and the index rebuilt.
    dir.write("arts.@S@", std::string("\x01\x00\x05\x00", 4));
    std::filesystem::last_write_time(semaphore, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
    t.CreateIndex = TDvFileDataSet::TCreateIndexType::ciAlways;
    t.Open();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(t.CurrentTag(), "PRECIO");
    t.Close();
}

TEST_F(dvdbf, aDamagedIndexIsRebuiltAndARefusedBuildLeavesTheTableWithoutIndex)
{
    const std::string path = articles({{"PERA", "FRU", 2}, {"ACEITE", "ALI", 5}});
    dir.write("arts.mdx", std::string(3000, 'x'));
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.Open();
    EXPECT_EQ(t.CurrentTag(), "CODIGO");
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"ACEITE", "PERA"}));
    t.Close();

    std::filesystem::remove(mdx(path));
    t.OnBeforeMakeIndex = [](const std::string&, bool& canMake) { canMake = false; };
    t.Open();
    EXPECT_EQ(t.CurrentTag(), "");
    EXPECT_TRUE(t.IsSequenced());
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"PERA", "ACEITE"}));
    EXPECT_FALSE(platform::fileExists(mdx(path)));
    t.Close();
    EXPECT_EQ(bytes(path)[28], '\x00');  // no production index any more

    // Without tags the flag alone decides; with ciNever a missing file only means no index.
    t.IndexList.clear();
    t.OnBeforeMakeIndex = nullptr;
    t.Open();
    EXPECT_EQ(t.CurrentTag(), "");
    t.Close();
    t.IndexList = kArticleTags;
    t.CreateIndex = TDvFileDataSet::TCreateIndexType::ciNever;
    t.Open();
    EXPECT_EQ(t.CurrentTag(), "");
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(dvdbf, aReadOnlyTableOpensItsIndexAndLeavesItsFilesAsTheyAre)
{
    const std::string path = articles({{"PERA", "FRU", 2}, {"ACEITE", "ALI", 5}});
    {
        Dbf first;
        setUp(first, "ARTS", path, kArticleFields, kArticleTags);
        first.Open();
    }
    const std::string table = bytes(path), index = bytes(mdx(path));
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.SetReadOnly(true);
    t.Open();
    EXPECT_EQ(t.CurrentTag(), "CODIGO");
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"ACEITE", "PERA"}));
    t.Close();
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(bytes(path), table);
    EXPECT_EQ(bytes(mdx(path)), index);
}

TEST_F(dvdbf, aBuildStepsTheProgressWindowOnlyWithShowProgress)
{
    struct Window : platform::ProgressWindow {
        int& steps;
        int& open;
        Window(int& s, int& o) : steps(s), open(o) { ++open; }
        ~Window() override { --open; }
        void Step() override { ++steps; }
    };
    Strings captions;
    int steps = 0, open = 0, openAfterBuild = -1;
    platform::setProgressWindowMaker([&](const std::string& caption) {
        captions.push_back(caption);
        return std::make_unique<Window>(steps, open);
    });
    const std::string path = articles({{"PERA", "FRU", 2}, {"ACEITE", "ALI", 5}});
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.ShowProgress = true;
    t.OnAfterMakeIndex = [&](const std::string&) { openAfterBuild = open; };
    t.Open();
    EXPECT_EQ(captions, Strings{"Indexing " + mdx(path) + "..."});
    EXPECT_EQ(steps, 200);  // 100 for each tag
    EXPECT_EQ(openAfterBuild, 0);
    EXPECT_EQ(open, 0);
    t.Close();

    std::filesystem::remove(mdx(path));
    t.ShowProgress = false;
    t.Open();
    EXPECT_EQ(captions.size(), 1u);
    EXPECT_EQ(t.CurrentTag(), "CODIGO");
    platform::setProgressWindowMaker(nullptr);
}

// --- Seeks, order, Locate ---------------------------------------------------------------------

TEST_F(dvdbf, findExactWantsTheWholeKeyAndFindTakesAPrefix)
{
    const std::string path = articles({{"ABCD", "F1", 1}, {"AB", "F2", 2}, {"ABC", "F1", 3}, {"X", "F3", 4}});
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.Open();
    struct Case {
        const char* key;
        bool exact;
        bool found;
        const char* shown;
    };
    const Case cases[] = {
        {"AB", true, true, "AB"},    {"ABC", true, true, "ABC"},
        {"ABX", true, false, "X"},                              // not found: the last record is shown
        {"A", true, false, "X"},                                // only "A" and blanks would match
        {"ABC", false, true, "ABC"}, {"A", false, true, "AB"},  // prefix: the first key beginning with it
        {"ZZ", false, false, "X"},                              // past the end: the last record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.exact ? " exact" : ""));
        const bool found = c.exact ? t.FindExact(c.key) : t.Find(c.key);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(FoundFlag(), c.found);
        EXPECT_EQ(code(t), c.shown);
    }
    EXPECT_FALSE(ExactOn());  // FindExact put the switch back
    ExactOff();

    // The near seek stays on the next greater key and answers false.
    EXPECT_FALSE(t.FindNear("ABCA"));
    EXPECT_EQ(code(t), "ABCD");

    // Order by tag; an unknown tag changes nothing.
    EXPECT_TRUE(t.SetOrderToTag("familia"));
    EXPECT_EQ(t.CurrentTag(), "FAMILIA");
    EXPECT_EQ(walk(t, "FAMILIA"), (Strings{"F1", "F1", "F2", "F3"}));
    EXPECT_FALSE(t.IsSequenced());
    EXPECT_THROW(t.SetOrderToTag("NOHAY"), EDorvoError);
    EXPECT_EQ(t.CurrentTag(), "FAMILIA");
    EXPECT_TRUE(t.SetOrderToTag(""));
    EXPECT_EQ(t.CurrentTag(), "");
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"ABCD", "AB", "ABC", "X"}));
    EXPECT_FALSE(t.Find("AB"));  // natural order: the engine refuses the seek
    EXPECT_EQ(ErrorCode(), 254);
}

TEST_F(dvdbf, locateSeeksInTheControllingTagAndScansWithoutOne)
{
    const std::string path = articles({{"PERA", "FRU", 2}, {"PERAL", "ARB", 5}, {"MANZA", "FRU", 1}});
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.Open();
    // The field names play no part: the tag on the code is searched.
    EXPECT_TRUE(t.Locate("FAMILIA", {Variant("PERA")}, {}));
    EXPECT_EQ(code(t), "PERA");
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_FALSE(t.Locate("CODIGO", {Variant("PER")}, {}));
    EXPECT_TRUE(t.Locate("CODIGO", {Variant("PERAL")}, {}));
    EXPECT_EQ(t.RecNo(), 2);
    platform::LocateOptions partial;
    partial.partialKey = true;
    EXPECT_TRUE(t.Locate("FAMILIA", {Variant("MAN")}, partial));
    EXPECT_EQ(code(t), "MANZA");

    t.SetOrderToTag("");
    EXPECT_TRUE(t.Locate("FAMILIA", {Variant("ARB")}, {}));
    EXPECT_EQ(code(t), "PERAL");
}

// --- Filters and WHILE ranges -----------------------------------------------------------------

TEST_F(dvdbf, aDateRangeFilterAsTheFormsWriteItSelectsTheRecordsOfTheRange)
{
    Dbf t;
    setUp(t, "VENTAS", dir.file("ventas.dbf"), {"numero, N, 4, 0", "fecha, D, 8, 0"});
    t.Open();
    const int days[][3] = {{31, 12, 2023}, {1, 1, 2024}, {15, 6, 2024}, {31, 12, 2024}, {1, 1, 2025}};
    int n = 0;
    for (const auto& d : days) t.AppendRecord({Variant(++n), Variant(platform::encodeDate(d[2], d[1], d[0]))});
    t.AppendRecord({Variant(++n), Variant()});

    const std::string filter = "fecha>=" + FilterDateLiteral(platform::encodeDate(2024, 1, 1)) +
                               " .AND. fecha<=" + FilterDateLiteral(platform::encodeDate(2024, 12, 31));
    t.SetFilterTo(filter);
    EXPECT_TRUE(t.Filtered());
    EXPECT_EQ(t.Filter(), filter);
    EXPECT_FALSE(t.IsSequenced());
    // The current record (number 1) fails the filter: the last record of the filtered set.
    EXPECT_EQ(t.FieldByName("NUMERO").AsInteger(), 4);
    EXPECT_EQ(walk(t, "NUMERO"), (Strings{"2", "3", "4"}));
    EXPECT_EQ(t.GetFilteredCount(), 3);
    EXPECT_EQ(t.RecCount(), 6);  // the header's count

    // A current record that passes stays current.
    t.First();
    t.Next();
    t.SetFilterTo("fecha>=" + FilterDateLiteral(platform::encodeDate(2024, 6, 1)));
    EXPECT_EQ(t.FieldByName("NUMERO").AsInteger(), 3);

    t.SetFilterTo("");
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ(t.Filter(), "");
    EXPECT_EQ(t.GetFilteredCount(), 6);
    EXPECT_EQ(t.FieldByName("NUMERO").AsInteger(), 3);

    // A filter that does not compile is reported, and no filter is claimed.
    const std::string text = raisedText([&] { t.SetFilterTo("fecha>=ctod('01/01/2024') .AND."); });
    EXPECT_EQ(text.rfind("Dataset error: ", 0), 0u) << text;
    EXPECT_FALSE(t.Filtered());
    EXPECT_EQ(t.GetFilteredCount(), 6);
    EXPECT_THROW(t.SetWhileTo("numero>"), platform::Exception);
    EXPECT_FALSE(t.IsWhileOn());
}

TEST_F(dvdbf, theCountFollowsDeletedRecordsAndWhileRangesAndKeepsThePosition)
{
    const std::string path = articles({{"A1", "F1", 1}, {"A2", "F2", 2}, {"A3", "F1", 3}, {"A4", "F1", 4}});
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.Open();
    t.SetOrderToTag("FAMILIA");
    t.FindExact("F1");
    t.Next();
    ASSERT_EQ(code(t), "A3");
    EXPECT_EQ(t.GetFilteredCount(), 4);
    EXPECT_EQ(code(t), "A3");
    t.SetWhileTo("familia=='F1  '");
    EXPECT_TRUE(t.IsWhileOn());
    EXPECT_EQ(code(t), "A3");
    EXPECT_EQ(t.GetFilteredCount(), 3);
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"A1", "A3", "A4"}));
    t.GoBottom();
    EXPECT_EQ(code(t), "A4");
    t.GoTop();
    EXPECT_EQ(code(t), "A1");
    t.Delete();
    t.SetHideDeletedRecs(true);
    EXPECT_EQ(t.GetFilteredCount(), 2);
    EXPECT_FALSE(t.Deleted());
    t.SetWhileTo("");
    EXPECT_FALSE(t.IsWhileOn());
    EXPECT_EQ(t.GetFilteredCount(), 3);
}

// The filter and the move to its first record in one call leave the table as the two
// calls do: the same rows in the same order, and on a filter that lets nothing through the
// same ends of file for the dataset and the engine, in the tag's order and in file order.
TEST_F(dvdbf, aFilterSetFromTheTopLeavesWhatTheFilterAndTheTopLeave)
{
    const std::string path = articles({{"A1", "F1", 1}, {"A2", "F2", 2}, {"A3", "F1", 3}, {"A4", "F1", 4}});
    Dbf t;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.Open();
    struct Estado {
        Strings filas;
        bool bof, eof, motorBof, motorEof;
        std::int32_t registro;
        bool operator==(const Estado&) const = default;
    };
    auto estado = [&t] {
        Estado e{};
        e.bof = t.Bof();
        e.eof = t.Eof();
        EXPECT_TRUE(t.SelectWorkArea("test"));
        e.motorBof = engine::dBOF();
        e.motorEof = engine::dEOF();
        e.registro = engine::RecNo();
        e.filas = walk(t, "CODIGO");
        return e;
    };
    const std::pair<const char*, const char*> casos[] = {
        {"", "familia=='F1  '"}, {"", "codigo=='ZZ'"}, {"FAMILIA", "familia=='F1  '"}, {"FAMILIA", "codigo=='ZZ'"}};
    for (const auto& [tag, filtro] : casos) {
        SCOPED_TRACE(std::string(tag) + " " + filtro);
        t.SetOrderToTag(tag);  // "" for file order
        t.GoBottom();
        t.SetFilterTo(filtro);
        t.GoTop();
        const Estado dosLlamadas = estado();
        t.SetFilterTo("");
        t.GoBottom();
        t.SetFilterToAndGoTop(filtro);
        const Estado unaLlamada = estado();
        EXPECT_TRUE(unaLlamada == dosLlamadas);
        EXPECT_EQ(unaLlamada.filas.empty(), std::string(filtro) == "codigo=='ZZ'");
        if (unaLlamada.filas.empty()) {
            // Where the step back the engine leaves out would have ended: the same place.
            t.SetFilterToAndGoTop(filtro);
            ASSERT_TRUE(t.SelectWorkArea("test"));
            const std::int32_t antes = engine::RecNo();
            engine::Skip(-1);
            EXPECT_EQ(engine::ErrorCode(), 0);
            EXPECT_EQ(engine::RecNo(), antes);
            EXPECT_EQ(engine::dBOF(), unaLlamada.motorBof);
            EXPECT_EQ(engine::dEOF(), unaLlamada.motorEof);
        }
        t.SetFilterTo("");
    }
}

// --- Moves and whole-table commands -----------------------------------------------------------

TEST_F(dvdbf, skipZeroShowsWhatAnotherComponentWroteToTheRecord)
{
    Dbf a, b;
    twoOnOneTable(a, b);
    a.Go(2);
    EXPECT_EQ(code(a), "A2");
    b.Go(2);
    b.Edit();
    b.FieldByName("PRECIO").SetAsFloat(7.5);
    b.Post();
    EXPECT_EQ(a.FieldByName("PRECIO").AsFloat(), 2.0);
    a.Skip(0);
    EXPECT_EQ(a.FieldByName("PRECIO").AsFloat(), 7.5);
    a.Skip(-1);
    EXPECT_EQ(code(a), "A1");
    EXPECT_FALSE(a.IsEof());
    a.Skip(5);
    EXPECT_TRUE(a.IsEof());

    // A record number that does not exist is the engine's error; the dataset stays put.
    a.GoTop();
    a.Go(9);
    EXPECT_EQ(ErrorCode(), errcode::kRequestBeyondRange);
    EXPECT_EQ(code(a), "A1");
}

TEST_F(dvdbf, packZapAndAppendFromWorkOnTheWholeTable)
{
    const std::string source = articles({{"N1", "F1", 1}, {"N2", "F2", 2}}, "nuevos.dbf");
    const std::string path = articles({{"A1", "F1", 1}, {"A2", "F2", 2}, {"A3", "F3", 3}});
    int structureChanges = 0;
    struct Counted : Dbf {
        int* changes = nullptr;
        void AfterStructureChange() override { ++*changes; }
    } t;
    t.changes = &structureChanges;
    setUp(t, "ARTS", path, kArticleFields, kArticleTags);
    t.SetExclusive(true);
    t.Open();
    t.Go(2);
    t.Delete();
    EXPECT_TRUE(t.Pack());
    EXPECT_EQ(t.RecCount(), 2);
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"A1", "A3"}));

    t.FindExact("A3");
    t.AppendFrom(source);
    EXPECT_EQ(ErrorCode(), 0) << LastErrorText();
    EXPECT_EQ(code(t), "A3");  // back on the record it was on
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"A1", "A3", "N1", "N2"}));
    t.AppendFrom(dir.file("nohay.dbf"));
    EXPECT_EQ(ErrorCode(), errcode::kFileNotFound);  // the failure stays for the caller
    EXPECT_EQ(t.RecCount(), 4);

    EXPECT_TRUE(t.Zap());
    EXPECT_EQ(t.RecCount(), 0);
    EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(structureChanges, 4);
    t.AppendRecord({Variant("Z1"), Variant("F1"), Variant(1.0)});
    EXPECT_TRUE(t.FindExact("Z1"));
}

TEST_F(dvdbf, fieldsAsIndexKeyTexts)
{
    Dbf t;
    setUp(t, "T", dir.file("t.dbf"),
          {"codigo, C, 6, 0", "cantidad, N, 5, 0", "precio, N, 8, 2", "activo, L, 1, 0", "alta, D, 8, 0"});
    t.Open();
    t.AppendRecord({Variant("AB"), Variant(42), Variant(3.5), Variant(true), Variant(platform::encodeDate(2024, 3, 9))});
    EXPECT_EQ(t.FieldAsKey("codigo"), "AB    ");
    EXPECT_EQ(t.FieldAsKey("CANTIDAD"), "   42");
    EXPECT_EQ(t.FieldAsKey("activo"), "T");
    EXPECT_EQ(t.FieldAsKey("alta"), "09/03/2024");
    EXPECT_EQ(t.FieldAsInteger("cantidad"), 42);
    t.Edit();
    t.FieldByName("ALTA").Clear();
    t.FieldByName("ACTIVO").SetAsBoolean(false);
    EXPECT_EQ(t.FieldAsKey("alta"), "  /  /    ");
    EXPECT_EQ(t.FieldAsKey("activo"), "F");
    t.Cancel();
}

TEST_F(dvdbf, memoFieldsAreReadAndWrittenAsStreamsInTheTablesCharacterSet)
{
    Dbf t;
    setUp(t, "NOTAS", dir.file("notas.dbf"), {"codigo, C, 4, 0", "notas, M, 10, 0"});
    t.Open();
    t.AppendRecord({Variant("A1")});
    t.Edit();
    t.FieldByName("NOTAS").SetAsString(
        "Ma\xF1"
        "ana");
    EXPECT_TRUE(t.Modified());
    t.Post();
    t.AppendRecord({Variant("A2")});
    t.Close();
    // OEM on disk: the n with tilde is A4h.
    EXPECT_NE(dir.read("notas.dbt")
                  .find("Ma\xA4"
                        "ana"),
              std::string::npos);
    t.Open();
    EXPECT_EQ(t.FieldByName("NOTAS").AsString(),
              "Ma\xF1"
              "ana");
    t.Next();
    EXPECT_EQ(t.FieldByName("NOTAS").AsString(), "");
    // Writing from browse state puts the dataset into editing; Post stores the block.
    t.First();
    t.FieldByName("NOTAS").SetAsString("otra");
    EXPECT_EQ(t.State(), platform::DataSetState::Edit);
    t.Post();
    t.Close();
    t.Open();
    EXPECT_EQ(t.FieldByName("NOTAS").AsString(), "otra");
}

// An append refused at any one of its writes (once) is reported with the write's own error
// (101): the record it withdraws lacks keys the index never got, and moving off it must
// not put the move's error (212, "not in index") or an empty text in its place.
TEST_F(dvdbf, anAppendRefusedAtAnyWriteReportsThatWritesError)
{
    namespace pf = platform::faults;
    const std::string path = articles({{"A1", "F1", 1}, {"A2", "F2", 2}, {"A3", "F1", 3}});
    // Appends `codigo` with write n of its post refused (0: none refused, the writes counted).
    long writes = 0;
    auto alta = [&](const std::string& codigo, long n) {
        Dbf t;
        setUp(t, "ARTS", path, kArticleFields, kArticleTags);
        t.Open();
        t.SetOrderToTag("CODIGO");
        t.SetHideDeletedRecs(true);
        t.Append();
        t.FieldByName("CODIGO").SetAsString(codigo);
        t.FieldByName("FAMILIA").SetAsString("F9");
        if (n > 0) pf::arm(pf::Kind::Write, n);
        else pf::count();
        std::string text;
        try {
            t.Post();
        } catch (const std::exception& e) {
            text = e.what();
        }
        writes = pf::calls(pf::Kind::Write);
        pf::disarm();
        SetErrorCode(0);
        if (!text.empty()) t.Cancel();
        t.Close();
        return text;
    };
    ASSERT_EQ(alta("N0", 0), "");
    const long total = writes;
    ASSERT_GT(total, 2);
    for (long n = 1; n <= total; ++n) {
        const std::string text = alta("N" + std::to_string(n), n);
        EXPECT_TRUE(text.rfind("Dataset error: Error # 101 ", 0) == 0 || text.rfind("Error # 101 ", 0) == 0)
            << "write " << n << " of " << total << ": " << text;
    }
}

TEST_F(dvdbf, commandsOnAClosedTableRecordTheErrorWithTheirTagAndEndTheProgram)
{
    Dbf t;
    setUp(t, "TB_X", dir.file("x.dbf"), kArticleFields);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"SetFilterTo", [&] { t.SetFilterTo("codigo='A'"); }},
        {"SetWhileTo", [&] { t.SetWhileTo(""); }},
        {"GetFilteredCount", [&] { EXPECT_EQ(t.GetFilteredCount(), 0); }},
        {"Skip", [&] { t.Skip(0); }},
        {"Pack", [&] { EXPECT_FALSE(t.Pack()); }},
        {"FindExact", [&] { EXPECT_FALSE(t.FindExact("A")); }},
        {"SetOrderToTag", [&] { EXPECT_FALSE(t.SetOrderToTag("CODIGO")); }},
        {"RLock", [&] { EXPECT_FALSE(t.RLock()); }},
    };
    for (const auto& [tag, run] : cases) {
        SCOPED_TRACE(tag);
        SetErrorCode(0);
        platform::resetTerminateRequest();
        run();
        EXPECT_EQ(ErrorCode(), 1103);
        EXPECT_EQ(TakeErrorDetail(), std::string("Database is not open [TB_X.") + tag + "]");
        EXPECT_TRUE(platform::terminateRequested());
    }
}

// --- Master and detail ------------------------------------------------------------------------

namespace {

// A document header table and its lines, the lines tagged on the document number, and the
// scroll link a form sets on the header.
class Documents {
public:
    Documents(testsupport::ScratchDir& dir, int gridRows = 0)
    {
        setUp(header, "CAB", dir.file("cab.dbf"), {"numero, C, 6, 0", "cliente, C, 10, 0"}, {"NUMERO,F,T,numero", ""});
        setUp(lines, "DET", dir.file("det.dbf"), {"numero, C, 6, 0", "linea, N, 3, 0", "articulo, C, 8, 0"},
              {"NUMERO,F,F,numero", ""});
        if (gridRows > 0) {
            grid.SetDataSource(&source);
            grid.SetBufferCount(gridRows);
            source.SetDataSet(&lines);
        }
    }

    void fill()
    {
        header.Open();
        lines.Open();
        for (const char* n : {"000001", "000002", "000003", "000004"}) header.AppendRecord({Variant(n), Variant("C")});
        // Lines of several documents interleaved, as they are entered.
        const std::pair<const char*, int> rows[] = {{"000001", 1}, {"000004", 1}, {"000001", 2},
                                                    {"000002", 1}, {"000004", 2}, {"000001", 3}};
        for (const auto& [n, l] : rows) lines.AppendRecord({Variant(n), Variant(l), Variant("ART")});
    }

    void link()
    {
        header.SetScrollLink([this] {
            ++linkRuns;
            lines.SetWhileTo("");
            const std::string key = header.FieldAsKey("NUMERO");
            lines.FindExact(key);
            lines.SetWhileTo("numero==\"" + key + "\"");
        });
    }

    // "numero/linea" of every line the detail shows.
    Strings shown()
    {
        Strings seen;
        lines.First();
        while (!lines.Eof()) {
            seen.push_back(lines.FieldByName("NUMERO").AsString() + "/" + lines.FieldByName("LINEA").AsString());
            lines.Next();
        }
        return seen;
    }

    Dbf header, lines;
    platform::DataSource source;
    platform::DataLink grid;
    int linkRuns = 0;
};

}  // namespace

TEST_F(masterdetail, movingTheHeaderShowsExactlyItsLines)
{
    for (int rows : {0, 4}) {
        SCOPED_TRACE(rows ? "with a grid of 4 rows" : "without a grid");
        testsupport::ScratchDir d;
        Documents docs(d, rows);
        docs.fill();
        docs.header.First();
        docs.link();
        EXPECT_EQ(docs.linkRuns, 1);  // run at once
        // Among equal keys a line entered later comes first.
        EXPECT_EQ(docs.shown(), (Strings{"000001/3", "000001/2", "000001/1"}));
        EXPECT_EQ(docs.lines.GetFilteredCount(), 3);

        docs.header.Next();
        EXPECT_EQ(docs.shown(), (Strings{"000002/1"}));
        EXPECT_EQ(docs.lines.GetFilteredCount(), 1);

        docs.header.Next();  // a document without lines
        EXPECT_TRUE(docs.lines.IsEmpty());
        EXPECT_TRUE(docs.lines.Eof());
        EXPECT_EQ(docs.shown(), Strings{});
        EXPECT_EQ(docs.lines.GetFilteredCount(), 0);

        docs.header.Next();
        EXPECT_EQ(docs.shown(), (Strings{"000004/2", "000004/1"}));
        docs.lines.Last();
        EXPECT_EQ(docs.lines.FieldByName("LINEA").AsInteger(), 1);
        docs.lines.Next();
        EXPECT_TRUE(docs.lines.Eof());
        EXPECT_EQ(docs.lines.FieldByName("NUMERO").AsString(), "000004");

        docs.header.Prior();
        EXPECT_EQ(docs.lines.GetFilteredCount(), 0);
        docs.header.First();
        EXPECT_EQ(docs.lines.GetFilteredCount(), 3);

        // A new header has no lines; once it is posted the form links it again, and its
        // first line goes to it.
        docs.header.Append();
        docs.header.FieldByName("NUMERO").SetAsString("000005");
        docs.header.Post();
        docs.link();
        EXPECT_EQ(docs.header.FieldByName("NUMERO").AsString(), "000005");
        EXPECT_EQ(docs.lines.GetFilteredCount(), 0);
        EXPECT_TRUE(docs.lines.IsEmpty());
        docs.lines.AppendRecord({Variant("000005"), Variant(1), Variant("NUEVO")});
        EXPECT_EQ(docs.shown(), (Strings{"000005/1"}));
        docs.header.First();
        EXPECT_EQ(docs.lines.GetFilteredCount(), 3);

        // Closing the header drops the link.
        const int runs = docs.linkRuns;
        docs.header.Close();
        EXPECT_FALSE(docs.header.HasScrollLink());
        docs.header.Open();
        EXPECT_EQ(docs.linkRuns, runs);
    }
}

// --- Two components, one record ----------------------------------------------------------------

TEST_F(dvdbfLocks, aPostMeetingAnotherComponentsRecordLockIsAbortedAndKeepsTheUsersValues)
{
    Dbf holder, t;
    const std::string path = twoOnOneTable(holder, t);
    const std::string before = bytes(path);
    holder.Go(2);
    ASSERT_TRUE(holder.RLock());

    t.Go(2);
    t.Edit();
    t.FieldByName("PRECIO").SetAsFloat(9.25);
    int afterPost = 0;
    t.AfterPost = [&](platform::DataSet&) { ++afterPost; };
    EXPECT_THROW(t.Post(), platform::EAbort);
    EXPECT_EQ(messages, (Strings{"Lock failed [Post]"}));
    EXPECT_EQ(afterPost, 0);
    EXPECT_EQ(t.State(), platform::DataSetState::Edit);
    EXPECT_EQ(t.FieldByName("PRECIO").AsFloat(), 9.25);
    EXPECT_EQ(bytes(path), before);  // the record keeps its old values on disk

    // A handler that declines: the same abort, no notice.
    messages.clear();
    int asked = 0;
    t.OnRLockFailedOnPost = [&](TDvFileDataSet& sender, bool& retry) {
        EXPECT_EQ(&sender, &t);
        ++asked;
        retry = false;
    };
    EXPECT_THROW(t.Post(), platform::EAbort);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(messages.empty());

    // A handler that gets the lock released and tries again: the post goes through.
    t.OnRLockFailedOnPost = [&](TDvFileDataSet&, bool& retry) {
        ++asked;
        holder.UnLock();
        retry = true;
    };
    t.Post();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(afterPost, 1);
    EXPECT_EQ(t.State(), platform::DataSetState::Browse);
    holder.Skip(0);
    EXPECT_EQ(holder.FieldByName("PRECIO").AsFloat(), 9.25);
    EXPECT_TRUE(messages.empty());
}

// A delete taken back: the record's mark cleared on disk under its lock and the table
// standing on it, shown again where deleted records are hidden; refused with its notice
// while another component holds the record, and false for a record that is not there.
TEST_F(dvdbfLocks, aRecallTakesADeleteBackUnderTheRecordsLock)
{
    Dbf holder, t;
    const std::string path = twoOnOneTable(holder, t);
    auto marca = [&] { return bytes(path)[bytes(path).find("A1") - 1]; };
    t.SetHideDeletedRecs(true);
    t.First();
    t.Delete();
    EXPECT_EQ(marca(), '*');
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"A2"}));

    holder.Go(1);
    ASSERT_TRUE(holder.RLock());
    EXPECT_THROW(t.Recall(1), platform::EAbort);
    EXPECT_EQ(messages, (Strings{"Lock failed [Restore]"}));
    EXPECT_EQ(marca(), '*');
    holder.UnLock();

    EXPECT_TRUE(t.Recall(1));
    EXPECT_EQ(code(t), "A1");
    EXPECT_FALSE(t.Deleted());
    EXPECT_EQ(marca(), ' ');
    EXPECT_EQ(walk(t, "CODIGO"), (Strings{"A1", "A2"}));
    EXPECT_FALSE(t.Recall(3));
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(dvdbfLocks, deletesAndInsertsMeetingHeldLocksAreAbortedWithTheirNotice)
{
    Dbf holder, t;
    const std::string path = twoOnOneTable(holder, t);
    holder.Go(1);
    ASSERT_TRUE(holder.RLock());
    t.First();
    EXPECT_THROW(t.Delete(), platform::EAbort);
    EXPECT_EQ(messages, (Strings{"Lock failed [Delete]"}));
    EXPECT_FALSE(t.Deleted());
    EXPECT_EQ(bytes(path)[bytes(path).find("A1") - 1], ' ');
    holder.UnLock();

    messages.clear();
    ASSERT_TRUE(holder.ALock());
    const std::size_t size = bytes(path).size();
    t.Append();
    t.FieldByName("CODIGO").SetAsString("NUEVO");
    EXPECT_THROW(t.Post(), platform::EAbort);
    EXPECT_EQ(messages, (Strings{"Lock failed [Insert]"}));
    EXPECT_EQ(t.State(), platform::DataSetState::Insert);
    EXPECT_EQ(t.FieldByName("CODIGO").AsString(), "NUEVO");
    EXPECT_EQ(bytes(path).size(), size);
    holder.UnLock();
    t.Post();
    EXPECT_EQ(t.RecCount(), 3);
    EXPECT_EQ(messages.size(), 1u);
}
