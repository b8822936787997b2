// Index building: which keys a tag holds and in what order (unique, descending, FOR),
// sort runs through the temporary file, rebuilding, the tag list and build errors.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

#include "engine/dvutils.h"
#include "engine/mdxstate.h"
#include "tests/engine/mdxfixture.h"

using namespace engine;
using testmdx::le16;
using testmdx::le32;
using testmdx::NodeView;
using testmdx::readFile;

namespace {

// Builds tags with MakeIndex and reads back which records they hold and in what order. leafEntries
// finds a tag's header in the file bytes and hands its root to walk, which collects the leaf
// entries from left to right; records drops the keys where record numbers are enough. Other tests
// build the same tags by two routes, in sort runs or in memory, from field bytes or from the
// expression, and demand identical files. SortRunLimit is shared by all builds, so the tests that
// raise it put it back afterwards.
class mdxbuild : public testmdx::MdxTest {
protected:
    // (record, key) of every leaf entry of tag i, in tree order.
    std::vector<std::pair<std::uint32_t, std::string>> leafEntries(const std::string& file, int tag)
    {
        const std::size_t at = le32(file, 512 + 32 * static_cast<std::size_t>(tag)) * 512u;
        const int K = le16(file, at + 12), L = le16(file, at + 18);
        std::vector<std::pair<std::uint32_t, std::string>> out;
        walk(file, le32(file, at), K, L, out);
        return out;
    }
    void walk(const std::string& file, std::uint32_t block, int K, int L,
              std::vector<std::pair<std::uint32_t, std::string>>& out)
    {
        NodeView n(file, block, L, K);
        // An inner node has its last child in the trailing pointer, a leaf has 0 there. The root
        // leaf of an empty tag has no entries and adds nothing.
        const bool leaf = n.trailing() == 0;
        for (int j = 0; j < n.count(); ++j) {
            // A leaf's pointers are record numbers, an inner node's are blocks. Inner keys repeat
            // keys of the leaves and are not collected.
            if (leaf) out.emplace_back(n.pointer(j), n.key(j));
            else walk(file, n.pointer(j), K, L, out);
        }
        // The trailing child holds the last entries in tag order, so it is walked after the
        // others.
        if (!leaf) walk(file, n.trailing(), K, L, out);
    }
    static std::vector<std::uint32_t> records(const std::vector<std::pair<std::uint32_t, std::string>>& e)
    {
        std::vector<std::uint32_t> r;
        for (auto& p : e) r.push_back(p.first);
        return r;
    }
};

TEST_F(mdxbuild, uniqueDescendingAndForTagsHoldTheirKeys)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 1, 0}, {"CANT", 'N', 5, 0}},
                 {{"A", "1"}, {"B", "3"}, {"A", "2"}, {"C", "2"}});
    // The two flags are descending and unique. Tags are numbered in the order given here.
    ASSERT_TRUE(MakeIndex({{"UNICO", "CODIGO", "", false, true},
                           {"BAJANDO", "CANT", "", true, false},
                           {"NINGUNO", "CODIGO", "CANT > 5"},
                           {"ALGUNOS", "CODIGO", "CANT >= 2"},
                           {"DESCUNI", "CODIGO", "", true, true}},
                          ""));
    const std::string file = readFile(dir.file("t.mdx"));
    // Records 1 and 3 share the key A; the unique tag keeps the earlier one.
    EXPECT_EQ(records(leafEntries(file, 1)), (std::vector<std::uint32_t>{1, 2, 4}));
    // CANT is 1, 3, 2, 2. Descending reverses the keys, but equal ones stay in record order, 3
    // before 4.
    EXPECT_EQ(records(leafEntries(file, 2)), (std::vector<std::uint32_t>{2, 3, 4, 1}));
    EXPECT_TRUE(leafEntries(file, 3).empty());
    EXPECT_EQ(file[le32(file, 544 + 64) * 512 + 246], 0);  // FOR never met
    EXPECT_EQ(records(leafEntries(file, 4)), (std::vector<std::uint32_t>{3, 2, 4}));
    EXPECT_EQ(file[le32(file, 544 + 96) * 512 + 246], 1);
    // In a descending unique tag the lower record still wins: A is held by 1, not by 3.
    EXPECT_EQ(records(leafEntries(file, 5)), (std::vector<std::uint32_t>{4, 2, 1}));
}

TEST_F(mdxbuild, equalKeysStandInRecordOrderAndDeletedRecordsCount)
{
    // The asterisk marks record 2 as deleted. It is indexed all the same, before record 4 with the
    // same key.
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 3, 0}}, {{"BBB"}, {"*AAA"}, {"BBB"}, {"AAA"}, {"BBB"}});
    ASSERT_TRUE(MakeIndex({{"CODIGO", "CODIGO"}}, ""));
    EXPECT_EQ(records(leafEntries(readFile(dir.file("t.mdx")), 1)), (std::vector<std::uint32_t>{2, 4, 1, 3, 5}));
}

TEST_F(mdxbuild, oemTablesKeepOemKeyBytes)
{
    TDbfTable& t = areas.create(1, dir.file("t.dbf"), {{"NOMBRE", 'C', 4, 0}}, {});
    // Set before the rows are added, so that they go to disk as OEM bytes.
    t.oem = true;
    // The literal is split because A and B are hex digits and would otherwise be read as part of
    // the escape.
    areas.append(1, {"\xd1"
                     "ABA"});  // Ñ in ANSI; on disk as OEM 0xA5
    areas.append(1, {"ZETA"});
    ASSERT_TRUE(MakeIndex({{"NOMBRE", "NOMBRE"}}, ""));
    const auto e = leafEntries(readFile(dir.file("t.mdx")), 1);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].second, "ZETA");  // OEM 0xA5 sorts after the letters
    // 0xD1 would sort after the letters too, so it is this byte, not the order, that shows the key
    // was left in OEM.
    EXPECT_EQ(e[1].second,
              "\xa5"
              "ABA");
}

TEST_F(mdxbuild, sortRunsGiveTheSameFileAsAnInMemorySortAndLeaveNoRunFile)
{
    // The fixed seed gives the same rows at each run. 20000 records share at most 5000 codes, so
    // many keys are equal and their record order has to survive the merging of runs.
    std::mt19937 rng(7);
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 20000; ++i) rows.push_back({std::to_string(rng() % 5000), std::to_string(rng() % 1000)});
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 6, 0}, {"CANT", 'N', 6, 0}}, rows);
    const std::vector<TagDefinition> tags = {
        {"CODIGO", "CODIGO"}, {"CANT", "CANT", "", true, false}, {"UNICO", "CODIGO", "", false, true}};
    // A directory of its own lets the test count run files without meeting those of other
    // programs.
    const std::string tmp = dir.file("tmp");
    ASSERT_EQ(platform::createDirectory(tmp), 0u);
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied because setenv may invalidate the text getenv pointed to; later oldTmp just tells
    // whether the variable was set.
    const std::string saved = oldTmp ? oldTmp : "";
    setenv("TMPDIR", tmp.c_str(), 1);

    // Static so that the callback can reach them without a capture. They outlive the test, hence
    // the reset below.
    static std::vector<std::size_t> seen;
    static std::string watched;
    watched = tmp;
    seen.clear();
    SetIndexProgress(
        [] {
            std::vector<platform::FoundFile> f;
            platform::findFiles(watched, "*", f);
            seen.push_back(f.size());
        },
        10);
    ASSERT_TRUE(MakeIndex(tags, "runs"));
    SetIndexProgress(nullptr, 0);
    EXPECT_EQ(seen.size(), 30u);                                 // 10 calls per tag
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0u);  // the run file existed
    std::vector<platform::FoundFile> left;
    platform::findFiles(tmp, "*", left);
    EXPECT_TRUE(left.empty());

    // SortRunLimit answers a reference to the setting itself. This limit keeps all 20000 keys in
    // memory.
    mdx::SortRunLimit() = 1 << 30;
    ASSERT_TRUE(MakeIndex(tags, "memory"));
    mdx::SortRunLimit() = kMdxSortRun;
    if (oldTmp) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");

    // MakeIndex adds .MDX in capitals to a bare name, which matters where file names are
    // case-sensitive.
    const std::string a = readFile(dir.file("runs.MDX")), b = readFile(dir.file("memory.MDX"));
    // Keeps the comparison from passing on two empty or stunted files.
    ASSERT_GT(a.size(), 100000u);
    EXPECT_TRUE(a == b);
    auto codes = leafEntries(a, 1);
    EXPECT_EQ(codes.size(), 20000u);
    EXPECT_TRUE(std::is_sorted(codes.begin(), codes.end(), [](auto& x, auto& y) {
        return x.second < y.second || (x.second == y.second && x.first < y.first);
    }));
}

// Tags keyed on one field take their keys from the record's bytes: the file is the one the
// key expression builds, byte for byte, for text (OEM, a NUL inside, blank), numbers
// (decimals, negative, blank, not a number) and dates (blank, not a date), ascending,
// descending, unique and with a FOR condition, beside tags keyed on an expression.
TEST_F(mdxbuild, keysTakenFromTheFieldBytesBuildTheFileTheExpressionBuilds)
{
    std::mt19937 rng(11);
    // The length 3 keeps the NUL and the B of the third text; without it the string would end
    // after A.
    const std::vector<std::string> texts = {"ZETA",
                                            "\xd1"
                                            "ABA",
                                            std::string("A\0B", 3),
                                            "",
                                            "abc",
                                            "  X"};
    const std::vector<std::string> numbers = {"-12.50", "0", "", "3.1", "x7", "999.99", "-0.01", "12"};
    const std::vector<std::string> dates = {"20240229", "", "19991231", "20240101", "2024AB01", "00000000"};
    std::vector<std::vector<std::string>> rows;
    // One row in seven is marked deleted. The rows are drawn once, so both character sets index
    // the same data.
    for (int i = 0; i < 3000; ++i)
        rows.push_back({(i % 7 == 0 ? "*" : "") + texts[rng() % texts.size()], numbers[rng() % numbers.size()],
                        dates[rng() % dates.size()], std::to_string(rng() % 50)});
    // EXPR and SUMA are more than a lone field, so their keys come from the expression in both
    // builds.
    const std::vector<TagDefinition> tags = {{"NOMBRE", "NOMBRE"},
                                             {"IMPORTE", "IMPORTE", "", true, false},
                                             {"FECHA", "FECHA"},
                                             {"UNICO", "NOMBRE", "", false, true},
                                             {"CODIGO", "CODIGO", "IMPORTE > 0"},
                                             {"DESCUNI", "FECHA", "", true, true},
                                             {"EXPR", "UPPER(NOMBRE)+DTOS(FECHA)"},
                                             {"SUMA", "CODIGO+1"}};
    for (bool oem : {false, true}) {
        SCOPED_TRACE(oem ? "oem" : "ansi");
        const std::string name = oem ? "o" : "a";
        TDbfTable& t = areas.create(
            1, dir.file(name + ".dbf"),
            {{"NOMBRE", 'C', 4, 0}, {"IMPORTE", 'N', 7, 2}, {"FECHA", 'D', 8, 0}, {"CODIGO", 'N', 3, 0}}, {});
        t.oem = oem;
        for (const auto& r : rows) areas.append(1, r);
        // With the setting off the expression gives the keys, which makes this the reference file;
        // the second build takes them from the field bytes.
        mdx::DirectFieldKeys() = false;
        ASSERT_TRUE(MakeIndex(tags, name + "expr"));
        mdx::DirectFieldKeys() = true;
        ASSERT_TRUE(MakeIndex(tags, name + "direct"));
        const std::string a = readFile(dir.file(name + "expr.MDX")), b = readFile(dir.file(name + "direct.MDX"));
        ASSERT_GT(a.size(), 10000u);
        EXPECT_TRUE(a == b);
        EXPECT_EQ(leafEntries(b, 1).size(), 3000u);
    }
}

// Keys read in the tag's order already (a table written by code) give the file a sort
// gives, held in memory or written in runs, as keys out of order do.
TEST_F(mdxbuild, keysAlreadyInOrderBuildTheFileOfASort)
{
    // Each function gives the code of row i. "equal runs" has six codes of 5000 rows each. In "one
    // late record" the codes rise from 1 to 29999 and the last record, with 0, must move to the
    // front, so the order is not settled until the final key is read.
    const std::vector<std::pair<const char*, std::function<int(int)>>> orders = {
        {"ascending", [](int i) { return i; }},
        {"descending", [](int i) { return 30000 - i; }},
        {"equal runs", [](int i) { return i / 5000; }},
        {"one late record", [](int i) { return i == 29999 ? 0 : i + 1; }}};
    int n = 0;
    for (const auto& [what, code] : orders) {
        SCOPED_TRACE(what);
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < 30000; ++i) rows.push_back({std::to_string(code(i))});
        const std::string name = "o" + std::to_string(++n);
        areas.create(1, dir.file(name + ".dbf"), {{"CODIGO", 'N', 6, 0}}, rows);
        const std::vector<TagDefinition> tags = {{"CODIGO", "CODIGO"}, {"UNICO", "CODIGO", "", false, true}};
        ASSERT_TRUE(MakeIndex(tags, name + "runs"));
        mdx::SortRunLimit() = 1 << 30;
        ASSERT_TRUE(MakeIndex(tags, name + "memory"));
        mdx::SortRunLimit() = kMdxSortRun;
        const std::string a = readFile(dir.file(name + "runs.MDX")), b = readFile(dir.file(name + "memory.MDX"));
        EXPECT_TRUE(a == b);
        // Two identical files could share a mistake, so the first tag is also checked against an
        // order worked out without the index code.
        const auto e = leafEntries(a, 1);
        ASSERT_EQ(e.size(), 30000u);
        std::vector<std::pair<int, std::uint32_t>> want;
        for (int i = 0; i < 30000; ++i) want.emplace_back(code(i), static_cast<std::uint32_t>(i + 1));
        // Pairs compare by code and then by record, which is the order the tag must have.
        std::sort(want.begin(), want.end());
        for (std::size_t i = 0; i < e.size(); ++i) ASSERT_EQ(e[i].first, want[i].second) << i;
    }
}

TEST_F(mdxbuild, progressTicksExactlyTheRegisteredCount)
{
    static int ticks = 0;
    // 0 and 3 records are fewer than the 7 calls registered, yet each of the two tags still makes
    // all 7, 14 together.
    for (int records : {0, 3, 100}) {
        std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(records), {"X"});
        areas.create(1, dir.file("p" + std::to_string(records) + ".dbf"), {{"C", 'C', 1, 0}}, rows);
        ticks = 0;
        SetIndexProgress([] { ++ticks; }, 7);
        ASSERT_TRUE(MakeIndex({{"A", "C"}, {"B", "C"}}, ""));
        EXPECT_EQ(ticks, 14) << records;
    }
    // A null callback switches progress off, so the next build must not tick.
    SetIndexProgress(nullptr, 0);
    ticks = 0;
    ASSERT_TRUE(MakeIndex({{"A", "C"}}, ""));
    EXPECT_EQ(ticks, 0);
}

TEST_F(mdxbuild, aRepeatedNameReplacesTheEarlierTag)
{
    areas.create(1, dir.file("t.dbf"), {{"A", 'C', 2, 0}, {"B", 'C', 3, 0}}, {{"x", "y"}});
    // Names match without regard to case. The first UNO is dropped, not overwritten in place: DOS
    // moves up to entry 1 and the later tag follows, in capitals and keyed on B.
    ASSERT_TRUE(MakeIndex({{"UNO", "A"}, {"DOS", "A"}, {"uno", "B"}}, ""));
    const std::string file = readFile(dir.file("t.mdx"));
    EXPECT_EQ(file[28], 2);
    EXPECT_EQ(std::string(file.c_str() + 544 + 4), "DOS");
    EXPECT_EQ(std::string(file.c_str() + 576 + 4), "UNO");
    EXPECT_EQ(std::string(file.c_str() + le32(file, 576) * 512 + 24), "B");
}

TEST_F(mdxbuild, tagListLines)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 5, 0}, {"CANT", 'N', 4, 0}}, {{"a", "1"}});
    ASSERT_TRUE(MakeIndex({{"CODIGO", "codigo", "", true, false}, {"cant", "CANT", " CANT > 0 ", false, true}}, ""));
    // Starts filled to show that ReadTagList clears the list first; a missing file or a blank name
    // then leaves it empty.
    std::vector<std::string> lines{"old"};
    ReadTagList(lines, "t");
    // Two lines for a tag: name, descending, unique and key, then the trimmed FOR text or an empty
    // line. The name comes back in capitals, the key as it was given.
    EXPECT_EQ(lines, (std::vector<std::string>{"CODIGO,T,F,codigo", "", "CANT,F,T,CANT", "CANT > 0"}));
    ReadTagList(lines, "missing");
    EXPECT_TRUE(lines.empty());
    ReadTagList(lines, "  ");
    EXPECT_TRUE(lines.empty());
}

TEST_F(mdxbuild, buildErrors)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 5, 0}, {"VIVO", 'L', 1, 0}, {"LARGO", 'C', 60, 0}},
                 {{"abc", "T", "x"}});
    // "CODIGO = " breaks off and cannot be parsed, while CODIGO alone parses but gives text
    // instead of a condition. VIVO is logical and cannot be a key, and LARGO+LARGO makes 120
    // characters.
    struct Case {
        TagDefinition tag;
        std::uint16_t code;
        std::string detail;
    } cases[] = {
        {{"MALFOR", "CODIGO", "CODIGO = "}, 351, "Invalid FOR expression for MALFOR [AddIndexTag()]"},
        {{"FORNUM", "CODIGO", "CODIGO"}, 362, "Invalid FOR expression for FORNUM [AddIndexTag()]"},
        {{"LOGICO", "VIVO"}, 254, "Wrong parser return type [AddIndexTag()]"},
        {{"LARGO", "LARGO+LARGO"}, 266, "Incorrect key length: Must be 1 to 100. [AddIndexTag()]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag.name);
        // One failed tag makes the answer false although BUENO is built after it, and the failed
        // tag's code is still there to read.
        EXPECT_FALSE(MakeIndex({c.tag, {"BUENO", "CODIGO"}}, ""));
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(TakeErrorDetail(), c.detail);
        // The failed tag leaves no entry; the good one is built.
        const std::string file = readFile(dir.file("t.mdx"));
        EXPECT_EQ(file[28], 1);
        EXPECT_EQ(std::string(file.c_str() + 544 + 4), "BUENO");
    }
    // An empty key text gives length 0.
    areas.table(1).record.assign(areas.table(1).recordLength, ' ');
    // The key length is measured on the record buffer, blanked just above, where TRIM leaves
    // nothing.
    EXPECT_FALSE(MakeIndex({{"CERO", "TRIM(CODIGO)"}}, ""));
    EXPECT_EQ(ErrorCode(), 266);
}

TEST_F(mdxbuild, theFortyEighthTagIsRefused)
{
    areas.create(1, dir.file("t.dbf"), {{"C", 'C', 1, 0}}, {{"x"}});
    std::vector<TagDefinition> tags;
    for (int i = 1; i <= 48; ++i) tags.push_back({"T" + std::to_string(i), "C"});
    // The tag table has 48 entries between bytes 512 and 2048, and entry 0 holds the link to the
    // top tag, which leaves 47.
    EXPECT_FALSE(MakeIndex(tags, ""));
    EXPECT_EQ(ErrorCode(), 220);
    const std::string file = readFile(dir.file("t.mdx"));
    EXPECT_EQ(file[28], 47);
    // Entry 47 ends at byte 2048, right where the first node begins.
    EXPECT_EQ(std::string(file.c_str() + 512 + 32 * 47 + 4), "T47");
}

TEST_F(mdxbuild, withoutATableNothingIsBuilt)
{
    // Area 5 has no table, so the build must stop before it makes a file.
    areas.current = 5;
    EXPECT_FALSE(MakeIndex({{"A", "C"}}, dir.file("x")));
    EXPECT_EQ(ErrorCode(), 215);
    EXPECT_EQ(TakeErrorDetail(), "No database in use [MakeIndex]  WorkArea = 5");
    EXPECT_FALSE(platform::fileExists(dir.file("x.MDX")));
}

TEST_F(mdxbuild, indexFileNames)
{
    TDbfTable& t = areas.create(1, dir.file("DATOS_C.DBF"), {{"C", 'C', 1, 0}}, {{"x"}});
    // The default name follows the case of the table's extension: .DBF gives .MDX here, t.dbf
    // gives t.mdx in the other tests.
    EXPECT_EQ(IndexFileName(t, ""), dir.file("DATOS_C.MDX"));
    // A given name is trimmed, gets .MDX if it has no extension and goes beside the table if it
    // has no directory.
    EXPECT_EQ(IndexFileName(t, " OTHER "), dir.file("OTHER.MDX"));
    EXPECT_EQ(IndexFileName(t, "other.idx"), dir.file("other.idx"));
    EXPECT_EQ(IndexFileName(t, "/elsewhere/x"), "/elsewhere/x.MDX");
}

TEST_F(mdxbuild, indexOnOneOpensADummyTag)
{
    areas.create(1, dir.file("t.dbf"), {{"C", 'C', 2, 0}}, {{"b"}, {"a"}});
    // The tag is in force at once, without Set_Order_To: the walk gives a, record 2, before b.
    ASSERT_TRUE(IndexOnOne("C", "uno"));
    EXPECT_EQ(CurrentTagName(), "DUMMY_TAG");
    EXPECT_EQ(CurrentOrder(), 1);
    EXPECT_EQ(walkForward(), (std::vector<std::int32_t>{2, 1}));
}

TEST_F(mdxbuild, reindexKeepsTheOrderInForce)
{
    areas.create(1, dir.file("t.dbf"), {{"A", 'C', 1, 0}, {"B", 'C', 1, 0}, {"C", 'C', 1, 0}},
                 {{"1", "c", "z"}, {"2", "b", "x"}, {"3", "a", "y"}});
    ASSERT_TRUE(MakeIndexAndOpen({{"A", "A"}, {"B", "B"}, {"C", "C", "", true, false}}, ""));
    // Tag 3 is descending, so its walk 1, 3, 2 differs both from tag A's 1, 2, 3 and from its own
    // keys ascending, 2, 3, 1.
    Set_Order_To(3);
    EXPECT_EQ(CurrentTagName(), "C");
    Reindex();
    EXPECT_EQ(CurrentOrder(), 3);
    EXPECT_EQ(walkForward(), (std::vector<std::int32_t>{1, 3, 2}));
    // Order 0 with the index open is a state of its own: Reindex must neither choose a tag nor
    // leave the index closed.
    Set_Order_To(0);
    Reindex();
    EXPECT_EQ(CurrentOrder(), 0);
    EXPECT_TRUE(Indexes().indexOpen());
    const std::string file = readFile(dir.file("t.mdx"));
    EXPECT_EQ(std::string(file.c_str() + 544 + 4), "A");
    // 0x10 plus 0x08: tag 3 is still descending after two rebuilds.
    EXPECT_EQ(static_cast<unsigned char>(file[le32(file, 544 + 64) * 512 + 8]), 0x18);
}

}  // namespace

namespace {

// Another desktop holds the index file open: the erase is refused, the table cannot be
// reopened exclusively here, so nothing is built and the old file stays as it was.
TEST_F(mdxbuild, anIndexInUseElsewhereIsLeftAlone)
{
    // Set before create, because the table gets its open mode there; the assertion below makes
    // sure it is shared.
    SetFileSharingMode(platform::fmode::kSharedReadWrite);
    TDbfTable& t = areas.create(1, dir.file("t.dbf"), {{"C", 'C', 1, 0}}, {{"x"}});
    ASSERT_EQ(t.openMode, platform::fmode::kSharedReadWrite);
    ASSERT_TRUE(MakeIndex({{"A", "C"}}, ""));
    const std::string before = readFile(dir.file("t.mdx"));
    // A second handle in this process plays the other desktop.
    platform::File other;
    ASSERT_EQ(other.open(dir.file("t.mdx"), platform::fmode::kSharedReadWrite), 0u);
    EXPECT_FALSE(MakeIndex({{"B", "C"}}, ""));
    EXPECT_EQ(ErrorCode(), 225);
    EXPECT_EQ(TakeErrorDetail(), t.shortName + " MakeIndex(" + dir.file("t.mdx") + ")");
    EXPECT_EQ(readFile(dir.file("t.mdx")), before);
}

}  // namespace
