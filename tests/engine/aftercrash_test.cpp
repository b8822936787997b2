// What a desktop finds after another one died or a byte of an index went bad: a tag header
// that contradicts itself is refused at open, naming the tag, instead of being walked in
// part.
#include "tests/engine/mdxfixture.h"

using namespace engine;
using testmdx::le32;
using testmdx::readFile;

namespace {

class aftercrash : public testmdx::MdxTest {
protected:
    std::vector<std::vector<std::string>> articles(int count)
    {
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= count; ++i) rows.push_back({std::to_string(i), "ARTICULO " + std::to_string(i)});
        return rows;
    }
};

TEST_F(aftercrash, aTagHeaderThatContradictsItselfIsRefusedNamingTheTag)
{
    areas.create(1, dir.file("datos_a.dbf"), {{"CODIGO", 'N', 8, 0}, {"DESCRIPCIO", 'C', 30, 0}}, articles(36));
    ASSERT_TRUE(MakeIndex({{"DATOS_A1", "CODIGO"}, {"DATOS_A2", "DESCRIPCIO"}}, ""));
    const std::string good = readFile(dir.file("datos_a.mdx"));
    const std::size_t first = le32(good, 544) * 512u;   // DATOS_A1's header
    const std::size_t second = le32(good, 576) * 512u;  // DATOS_A2's header
    struct Case {
        const char* what;
        std::size_t at;
        std::string bytes;
        const char* tag;
    };
    const Case cases[] = {
        {"FOR flag without FOR text", first + 245, std::string(1, '\1'), "DATOS_A1"},
        {"root outside the file", second, std::string("\x00\x00\x01\x00", 4), "DATOS_A2"},
        {"root on the tag header itself", second, std::string(1, static_cast<char>(second / 512)) + std::string(3, '\0'),
         "DATOS_A2"},
        {"entry length not that of the key", second + 18, std::string(1, '\x28'), "DATOS_A2"},
        {"entries per node not those of the entry", first + 14, std::string(1, '\x40'), "DATOS_A1"},
    };
    const std::string name = dir.file("datos_a.mdx");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        bad.replace(c.at, c.bytes.size(), c.bytes);
        dir.write("datos_a.mdx", bad);
        bool raised = false;
        try {
            SetIndexTo("");
        } catch (const EDorvoError&) {
            raised = true;
        }
        EXPECT_TRUE(raised);
        EXPECT_EQ(ErrorCode(), 222);
        EXPECT_EQ(TakeErrorDetail(), "Invalid dBASE key expression or corrupted index file " + name + " TAG " + c.tag +
                                         " [OpenIndex/Set_Index_To]");
        EXPECT_FALSE(Indexes().indexOpen());  // nothing left open to walk
    }
    // The file as built opens and walks every record.
    dir.write("datos_a.mdx", good);
    ASSERT_TRUE(SetIndexTo(""));
    EXPECT_EQ(walkForward().size(), 36u);
}

}  // namespace

namespace {

std::uint32_t headerCount(const std::string& bytes) { return le32(bytes, 4); }

}  // namespace

// A desktop killed between an append's record and its header leaves the count one short:
// an open for writing puts it right without a word (on a shared table only when no append
// holds the append lock); a read-only open leaves the file as it is.
TEST_F(aftercrash, aHeaderCountBehindItsRecordsIsPutRightAtTheNextOpen)
{
    areas.create(1, dir.file("datos_cl.dbf"), {{"CODIGO", 'N', 8, 0}}, {{"1"}, {"2"}, {"3"}});
    CloseDbf(areas.table(1));
    std::string cut = readFile(dir.file("datos_cl.dbf"));
    cut[4] = 2;  // the third record written, its header not
    struct Case {
        const char* what;
        int mode;
        bool appendHeldElsewhere;
        std::uint32_t count;
    };
    const Case cases[] = {
        {"shared", platform::fmode::kSharedReadWrite, false, 3},
        {"exclusive", platform::fmode::kExclusiveReadWrite, false, 3},
        {"read-only", platform::fmode::kSharedRead, false, 2},
        {"an append half-way elsewhere", platform::fmode::kSharedReadWrite, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("datos_cl.dbf", cut);
        platform::File other;
        if (c.appendHeldElsewhere) {
            ASSERT_EQ(other.open(dir.file("datos_cl.dbf"), platform::fmode::kSharedReadWrite), 0u);
            ASSERT_EQ(other.lock(std::uint64_t{kLockBase} + 1, 1), 0u);
        }
        TDbfTable t;
        t.fileName = dir.file("datos_cl.dbf");
        const int saved = FileSharingMode();
        SetFileSharingMode(c.mode);
        OpenDbf(t);
        SetFileSharingMode(saved);
        ASSERT_EQ(ErrorCode(), 0);
        EXPECT_EQ(t.recordCount, static_cast<std::int32_t>(c.count));
        CloseDbf(t);
        const std::string after = readFile(dir.file("datos_cl.dbf"));
        EXPECT_EQ(headerCount(after), c.count);
        EXPECT_EQ(after.substr(0, 4), cut.substr(0, 4)) << "the header's date changed";
        EXPECT_EQ(after.substr(8), cut.substr(8)) << "more than the count changed";
    }
}
