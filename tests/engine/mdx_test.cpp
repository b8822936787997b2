// Index file layout: the bytes of the header, the tag table and its tree, tag headers and
// nodes as the builder writes them.
#include <ctime>

#include "tests/engine/mdxfixture.h"

using namespace engine;
using testmdx::le16;
using testmdx::le32;
using testmdx::NodeView;
using testmdx::readFile;

namespace {

// Builds index files with MakeIndex, reads them back as raw bytes and compares them with layouts
// worked out by hand; later tests check that damaged files and unfit keys are refused. Positions
// are block numbers of 512 bytes: the header and tag table fill blocks 0 to 3, and nodes and tag
// headers of 1024 bytes follow from block 4. A check goes from the tag's 32-byte entry at 512 + 32
// * tag to its tag header, and from that header's first four bytes to the root node.
class mdx : public testmdx::MdxTest {
protected:
    // The 2048-byte header a new file of table `base` gets today, with no tags.
    static std::string emptyHeader(const std::string& base)
    {
        // Starts from zeros, so a byte not set below must be zero in the built file too.
        std::string h(2048, '\0');
        std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        h[0] = 2;
        // tm_year counts from 1900, so 2024 is stored as 124.
        h[1] = static_cast<char>(tm.tm_year % 256);
        h[2] = static_cast<char>(tm.tm_mon + 1);
        h[3] = static_cast<char>(tm.tm_mday);
        // base must stay within 16 characters, or the bytes set from 20 on would overwrite its
        // end.
        h.replace(4, base.size(), base);
        h[20] = 2;
        h[22] = 0x00;
        h[23] = 0x04;  // 1024
        h[24] = 1;
        h[25] = 48;
        h[26] = 32;
        h[44] = h[1];
        h[45] = h[2];
        h[46] = h[3];
        return h;
    }

    std::vector<std::vector<std::string>> numbered(int count)
    {
        std::vector<std::vector<std::string>> rows;
        for (int i = 1; i <= count; ++i) {
            char code[16];
            // Zero padding makes text order equal record order: record 64 holds K000000064,
            // exactly the 10 characters of the field.
            std::snprintf(code, sizeof code, "K%09d", i);
            rows.push_back({code});
        }
        return rows;
    }
};

TEST_F(mdx, newFileWithoutTagsIsTheBareHeader)
{
    areas.create(1, dir.file("datos.dbf"), {{"CODIGO", 'C', 10, 0}}, {});
    ASSERT_TRUE(MakeIndex({}, ""));
    const std::string file = readFile(dir.file("datos.mdx"));
    EXPECT_EQ(file, emptyHeader("datos"));
}

TEST_F(mdx, oneTagOnAnEmptyTable)
{
    areas.create(1, dir.file("datos.dbf"), {{"CODIGO", 'C', 10, 0}}, {});
    ASSERT_TRUE(MakeIndex({{"codigo", "CODIGO"}}, ""));
    const std::string file = readFile(dir.file("datos.mdx"));
    // 2048 bytes of header and tag table, 1024 for the root leaf, which is there even without
    // records, and 1024 for the tag header.
    ASSERT_EQ(file.size(), 4096u);

    std::string header = emptyHeader("datos");
    header[28] = 1;  // one tag
    header[32] = 8;  // block counter: the file's 8 blocks, the next free one
    // Entry 0 is no tag: its byte 17 leads to the top of the name tree, here tag 1.
    header[512 + 17] = 1;
    std::string entry(32, '\0');
    // The leaf takes blocks 4 and 5, so the tag header starts at block 6, byte 3072.
    entry[0] = 6;
    entry.replace(4, 6, "CODIGO");
    entry[19] = 2;
    entry[20] = 'C';
    header.replace(544, 32, entry);
    EXPECT_EQ(file.substr(0, 2048), header);
    EXPECT_EQ(file.substr(2048, 1024), std::string(1024, '\0'));  // the empty root leaf

    std::string tag(1024, '\0');
    tag[0] = 4;  // root
    tag[8] = 0x10;
    tag[9] = 'C';
    // 10 key bytes and a 4-byte pointer make 14, rounded up to a multiple of 4: L is 16. A node
    // keeps 12 of its 1024 bytes outside the entries, so M is 1012 / 16 = 63.
    tag[12] = 10;  // K
    tag[14] = 63;  // M
    tag[18] = 16;  // L
    tag.replace(24, 6, "CODIGO");
    EXPECT_EQ(file.substr(3072), tag);
}

TEST_F(mdx, tagHeaderFieldsForEachKind)
{
    areas.create(1, dir.file("t.dbf"), {{"NOMBRE", 'C', 40, 0}, {"PRECIO", 'N', 10, 2}, {"FECHA", 'D', 8, 0}},
                 {{"ANA", "1.50", "20240101"}});
    ASSERT_TRUE(MakeIndex(
        {{"NOMBRE", "UPPER(NOMBRE)", "PRECIO > 1", true, true}, {"PRECIO", "PRECIO"}, {"FECHA", "FECHA", "", true, false}},
        ""));
    const std::string file = readFile(dir.file("t.mdx"));
    // Flags start from 0x10 and add 0x08 for descending and 0x40 for unique, so the first tag has
    // 0x58. The numeric key takes 12 bytes although PRECIO is 10 wide. The record's 1.50 meets
    // PRECIO > 1, so forMet is 1.
    struct Expect {
        int tag;
        int flags;
        char type;
        int K, M, dateFlag, L, unique;
        const char* key;
        int forPresent, forMet;
        const char* forText;
    } cases[] = {
        {1, 0x58, 'C', 40, 23, 0, 44, 1, "UPPER(NOMBRE)", 1, 1, "PRECIO > 1"},
        {2, 0x10, 'N', 12, 63, 0, 16, 0, "PRECIO", 0, 0, ""},
        {3, 0x18, 'D', 8, 84, 1, 12, 0, "FECHA", 0, 0, ""},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.key);
        const std::size_t at = le32(file, 512 + 32 * static_cast<std::size_t>(e.tag)) * 512u;
        EXPECT_EQ(file[512 + 32 * static_cast<std::size_t>(e.tag) + 20], e.type);
        EXPECT_EQ(static_cast<unsigned char>(file[at + 8]), e.flags);
        EXPECT_EQ(file[at + 9], e.type);
        EXPECT_EQ(le16(file, at + 12), e.K);
        EXPECT_EQ(le16(file, at + 14), e.M);
        EXPECT_EQ(le16(file, at + 16), e.dateFlag);
        EXPECT_EQ(le16(file, at + 18), e.L);
        EXPECT_EQ(file[at + 23], e.unique);
        EXPECT_EQ(std::string(file.c_str() + at + 24), e.key);
        EXPECT_EQ(file[at + 245], e.forPresent);
        EXPECT_EQ(file[at + 246], e.forMet);
        EXPECT_EQ(std::string(file.c_str() + at + 762), e.forText);
        EXPECT_EQ(file.substr(at + 983, 41), std::string(41, '\0'));
    }
}

TEST_F(mdx, keyLengthsGiveEntryLengthsAndNodeCapacity)
{
    areas.create(1, dir.file("t.dbf"), {{"A", 'C', 1, 0}, {"B", 'C', 100, 0}, {"C", 'C', 13, 0}}, {{"x", "y", "z"}});
    ASSERT_TRUE(MakeIndex({{"A", "A"}, {"B", "B"}, {"C", "C"}}, ""));
    const std::string file = readFile(dir.file("t.mdx"));
    // K, L and M of each tag. For C, 13 + 4 = 17 rounds up to 20, and 1012 / 20 gives 50. 1 and
    // 100 are the ends of the allowed key lengths.
    const int expected[][3] = {{1, 8, 126}, {100, 104, 9}, {13, 20, 50}};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = le32(file, 544 + 32 * static_cast<std::size_t>(i)) * 512u;
        EXPECT_EQ(le16(file, at + 12), expected[i][0]);
        EXPECT_EQ(le16(file, at + 18), expected[i][1]);
        EXPECT_EQ(le16(file, at + 14), expected[i][2]);
    }
}

TEST_F(mdx, tagTreeLinksByName)
{
    areas.create(1, dir.file("t.dbf"), {{"A", 'C', 2, 0}}, {});
    // The order of the names shapes the tree: B comes first and is its top, and BB, added last,
    // passes B and ends up under C.
    ASSERT_TRUE(MakeIndex({{"B", "A"}, {"A", "A"}, {"C", "A"}, {"BB", "A"}}, ""));
    const std::string file = readFile(dir.file("t.mdx"));
    // Byte 16 links to the lower tag, 17 to the higher one and 18 to the parent; 0 means none.
    auto link = [&](int tag, int byte) { return static_cast<int>(file[512 + 32 * tag + byte]); };
    EXPECT_EQ(link(0, 17), 1);
    EXPECT_EQ(link(0, 16), 0);
    EXPECT_EQ(link(1, 16), 2);  // A under B, lower
    EXPECT_EQ(link(1, 17), 3);  // C under B, higher
    EXPECT_EQ(link(2, 18), 1);
    EXPECT_EQ(link(3, 18), 1);
    EXPECT_EQ(link(3, 16), 4);  // BB: higher than B, lower than C
    EXPECT_EQ(link(4, 18), 3);
    EXPECT_EQ(link(1, 18), 0);
    for (int t = 1; t <= 4; ++t) EXPECT_EQ(link(t, 19), 2);
}

TEST_F(mdx, sixtyFourKeysMakeTwoLeavesAndARoot)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 10, 0}}, numbered(64));
    ASSERT_TRUE(MakeIndex({{"CODIGO", "CODIGO"}}, ""));
    const std::string file = readFile(dir.file("t.mdx"));
    // Two leaves, the root and the tag header stand at blocks 4, 6, 8 and 10, so the next free
    // block is 12.
    ASSERT_EQ(file.size(), 2048u + 4 * 1024u);
    EXPECT_EQ(le32(file, 32), 12u);   // block counter: the blocks in the file
    EXPECT_EQ(le32(file, 544), 10u);  // tag header after the root
    EXPECT_EQ(le32(file, 10 * 512), 8u);
    NodeView first(file, 4, 16, 10), second(file, 6, 16, 10), root(file, 8, 16, 10);
    EXPECT_EQ(first.count(), 63);
    EXPECT_EQ(first.trailing(), 0u);
    for (int j = 0; j < 63; ++j) {
        EXPECT_EQ(first.pointer(j), static_cast<std::uint32_t>(j + 1));
        char code[16];
        std::snprintf(code, sizeof code, "K%09d", j + 1);
        EXPECT_EQ(first.key(j), code);
        // Keys begin 12 bytes into the node. Pointer and key use 14 of an entry's 16 bytes, and
        // the 2 left over must be zero.
        EXPECT_EQ(file.substr(4 * 512 + 12 + 16 * static_cast<std::size_t>(j) + 10, 2), std::string(2, '\0'));
    }
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(second.pointer(0), 64u);
    EXPECT_EQ(second.trailing(), 0u);
    EXPECT_EQ(root.count(), 1);
    EXPECT_EQ(root.pointer(0), 4u);
    // An inner entry carries the highest key of its child. The last child has no key: its block is
    // the trailing pointer, which is 0 in a leaf.
    EXPECT_EQ(root.key(0), "K000000063");
    EXPECT_EQ(root.trailing(), 6u);
    // The single entry ends at byte 24 and the trailing pointer at 28; nothing may follow.
    EXPECT_EQ(file.substr(8 * 512 + 28, 1024 - 28), std::string(1024 - 28, '\0'));
}

// 5,000 keys with 63 to a node: 80 leaves under two inner nodes under a root. The first
// inner node fills with 63 leaves and takes the 64th as its trailing child.
TEST_F(mdx, threeLevelTreeLayout)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 10, 0}}, numbered(5000));
    ASSERT_TRUE(MakeIndex({{"CODIGO", "CODIGO"}}, ""));
    const std::string file = readFile(dir.file("t.mdx"));
    auto code = [](int n) {
        char c[16];
        std::snprintf(c, sizeof c, "K%09d", n);
        return std::string(c);
    };
    // 80 leaves, 2 inner nodes, the root and the tag header make 84 pieces of two blocks; with the
    // 4 blocks before them that is 172.
    ASSERT_EQ(file.size(), 2048u + 84 * 1024u);
    EXPECT_EQ(le32(file, 32), 172u);
    EXPECT_EQ(le32(file, 544), 170u);
    EXPECT_EQ(le32(file, 170 * 512), 168u);

    NodeView root(file, 168, 16, 10);
    EXPECT_EQ(root.count(), 1);
    // A node lies after its children: leaves 1 to 64 in blocks 4 to 130, their inner node at 132,
    // leaves 65 to 80 from 134 to 164, then the second inner node and the root.
    EXPECT_EQ(root.pointer(0), 132u);
    // The key covers the whole left subtree, its trailing leaf included: 64 * 63 = 4032.
    EXPECT_EQ(root.key(0), code(64 * 63));
    EXPECT_EQ(root.trailing(), 166u);

    NodeView innerA(file, 132, 16, 10);
    ASSERT_EQ(innerA.count(), 63);
    for (int j = 0; j < 63; ++j) {
        EXPECT_EQ(innerA.pointer(j), static_cast<std::uint32_t>(4 + 2 * j));
        EXPECT_EQ(innerA.key(j), code(63 * (j + 1)));
    }
    EXPECT_EQ(innerA.trailing(), 130u);

    NodeView innerB(file, 166, 16, 10);
    ASSERT_EQ(innerB.count(), 15);
    for (int j = 0; j < 15; ++j) {
        EXPECT_EQ(innerB.pointer(j), static_cast<std::uint32_t>(134 + 2 * j));
        EXPECT_EQ(innerB.key(j), code(63 * (65 + j)));
    }
    EXPECT_EQ(innerB.trailing(), 164u);

    NodeView last(file, 164, 16, 10);
    // 79 full leaves hold 4977 keys, which leaves 23 for the last one.
    ASSERT_EQ(last.count(), 23);
    for (int j = 0; j < 23; ++j) EXPECT_EQ(last.pointer(j), static_cast<std::uint32_t>(4978 + j));
    EXPECT_EQ(last.trailing(), 0u);
    NodeView leaf64(file, 130, 16, 10);
    EXPECT_EQ(leaf64.count(), 63);
    EXPECT_EQ(leaf64.pointer(62), 64u * 63u);
}

TEST_F(mdx, openingRefusesDamagedFiles)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 10, 0}}, numbered(3));
    ASSERT_TRUE(MakeIndex({{"CODIGO", "CODIGO"}}, ""));
    const std::string good = readFile(dir.file("t.mdx"));
    struct Case {
        const char* what;
        std::string bytes;
        std::uint16_t code;
        std::string text;
    };
    std::string badType = good, badKey = good, badLength = good;
    // The type stands in the tag's entry and in its header. Both are changed alike, so it is the
    // type itself that must be refused, not a mismatch.
    badType[544 + 20] = 'X';
    const std::size_t tagAt = le32(good, 544) * 512u;
    badType[tagAt + 9] = 'X';
    // The seventh character overwrites the NUL after CODIGO; the zero byte behind it now ends the
    // text.
    badKey.replace(tagAt + 24, 7, "CODIGO(");
    badLength[tagAt + 12] = 9;
    const std::string name = dir.file("t.mdx");
    // Both cut files still list a tag, but its header would start at byte 3072, beyond their end.
    const Case cases[] = {
        {"header only", good.substr(0, 2048), 222, "Unable to open index: " + name + " [OpenIndex/Set_Index_To]"},
        {"short", good.substr(0, 3000), 222, "Unable to open index: " + name + " [OpenIndex/Set_Index_To]"},
        {"key type", badType, 222,
         "Invalid dBASE key expression or corrupted index file " + name + " [OpenIndex/Set_Index_To]"},
        {"key text", badKey, 222,
         "Invalid dBASE key expression or corrupted index file " + name + " [OpenIndex/Set_Index_To]"},
        {"key length", badLength, 266, "Incorrect key length: Must be 1 to 100. " + name + " [OpenIndex/Set_Index_To]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("t.mdx", c.bytes);
        // Opening raises an exception and also leaves an error code and detail, which are read
        // after the catch.
        bool raised = false;
        try {
            SetIndexTo("");
        } catch (const EDorvoError&) {
            raised = true;
        }
        EXPECT_TRUE(raised);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_EQ(TakeErrorDetail(), c.text);
        EXPECT_FALSE(Indexes().indexOpen());
    }
}

TEST_F(mdx, aKeyWhoseLengthChangesOnABlankRecordIsRefused)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 10, 0}}, {{"ABCDEFGHIJ"}});
    // On this full record TRIM gives 10 characters, so the build accepts the key; on a blank
    // record it gives none, and opening fails.
    ASSERT_TRUE(MakeIndex({{"T", "TRIM(CODIGO)"}}, ""));
    EXPECT_THROW(SetIndexTo(""), EDorvoError);
    EXPECT_EQ(ErrorCode(), 266);
    EXPECT_EQ(TakeErrorDetail(),
              "Incorrect key length: Must be 1 to 100. " + dir.file("t.mdx") + " [OpenIndex/Set_Index_To]");
}

TEST_F(mdx, damagedNodeIsReportedNotWalked)
{
    areas.create(1, dir.file("t.dbf"), {{"CODIGO", 'C', 10, 0}}, numbered(100));
    ASSERT_TRUE(MakeIndex({{"CODIGO", "CODIGO"}}, ""));
    std::string bytes = readFile(dir.file("t.mdx"));
    // These leaves have room for 63 entries, so following 200 would run past the end of the node.
    bytes[4 * 512] = static_cast<char>(200);  // first leaf claims 200 entries
    dir.write("t.mdx", bytes);
    // Opening still succeeds with the damage in a node. goTop is what meets it, and it answers 0
    // and sets a code.
    ASSERT_TRUE(SetIndexTo(""));
    EXPECT_EQ(Indexes().goTop(), 0);
    EXPECT_EQ(ErrorCode(), 254);
}

}  // namespace
