// Memo files: the bytes of new files and of written memos in the three formats, block
// sizes, the memo lock, memo lines and the text device, rewriting, copying and packing.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/dvutils.h"
#include "engine/memotext.h"
#include "tests/engine/memofixture.h"
#include "tests/engine/memoprobetext.h"
#include "tests/support/escalatiempo.h"

using namespace engine;
using namespace memofixture;
using testsupport::ProbeHolder;
using testsupport::runProbe;

namespace {

// Memo files are checked from two sides: through the engine's own calls, and by comparing raw
// bytes with images that headerBlock and stored build from each format's layout. A test usually
// lays down a table and its memo file, opens both as a MemoTable, adds or edits memos, then reads
// them back as text or as bytes. In kFormats, index 0 is dBase III, 1 is dBase IV and 2 is FoxPro.
// Block 0 holds the header, so with 512-byte blocks the first memo gets block 1, and a block
// number of 0 means no memo or a failed add.
class memo : public EngineTest {};

std::string zeros(std::size_t n) { return std::string(n, '\0'); }

// A memo file's header block as the engine leaves it, next free block included.
std::string headerBlock(const Format& f, std::uint32_t next, std::uint16_t blockSize = 512)
{
    // The dBase III header has no block size field, so blockSize is ignored for it. The dBase IV
    // image carries the fixed name "notas" and therefore only matches files of that name.
    std::string h;
    if (f.version == 0x83) {
        h = le32(next) + zeros(508);
    } else if (f.version == 0xF5) {
        // FoxPro numbers are big-endian, high byte first: 512 becomes 02 00 and 64 becomes 00 40.
        // The dBase IV branch below writes the same value low byte first.
        h = be32(next) + zeros(2) + std::string{static_cast<char>(blockSize >> 8), static_cast<char>(blockSize & 0xFF)};
        h += zeros(blockSize > 8 ? blockSize - 8 : 0);
    } else {
        h = le32(next) + zeros(4) + "notas" + zeros(3) + zeros(2) + "\x02\x01" +
            std::string{static_cast<char>(blockSize & 0xFF), static_cast<char>(blockSize >> 8)} + zeros(2);
        // The fields above add up to 24 bytes and the rest of the block is zeros. blockSize must
        // be at least 24 here, because the subtraction is unsigned and would wrap to a huge count.
        h += zeros(blockSize - h.size());
    }
    return h;
}

// Builds the bytes of one memo as they stand at the start of its block. Only the dBase III form is
// filled up to a block boundary; the other two end with the text, so a caller that places another
// memo behind them has to pad first.
std::string stored(const Format& f, const std::string& text)
{
    if (f.version == 0x83) {
        std::string s = text + "\x1A";
        // Rounds up with the 1Ah counted in: 511 characters still fit one block, while 512
        // characters make 513 bytes and take 1024.
        s.resize((s.size() + 511) / 512 * 512, '\0');
        return s;
    }
    // The FoxPro length counts the text alone, whereas the dBase IV length below includes its own
    // 8 header bytes: "Hola" is stored as 4 here and as 12 there.
    if (f.version == 0xF5) return be32(1) + be32(static_cast<std::uint32_t>(text.size())) + text;
    // The explicit length 4 keeps the final zero byte, at which a plain C string would end.
    return std::string("\xFF\xFF\x08\x00", 4) + le32(static_cast<std::uint32_t>(text.size() + 8)) + text;
}

}  // namespace

TEST_F(memo, NewFilesAreByteExact)
{
    // dBase III: next free block 1 and a 1Ah at 512; dBase IV: 24 bytes; FoxPro: a 512-byte block.
    CreateMemoFile(dir.file("a"), 0x83, 512, "t");
    EXPECT_EQ(dir.read("a.DBT"), std::string("\x01", 1) + zeros(511) + "\x1A");
    CreateMemoFile(dir.file("notas"), 0x8B, 512, "t");
    // A new dBase IV file stops after its 24 header bytes, so only that part of the full header
    // image is compared. The file is called notas because the name is part of those bytes.
    EXPECT_EQ(dir.read("notas.DBT"), headerBlock(kFormats[1], 1).substr(0, 24));
    CreateMemoFile(dir.file("c"), 0xF5, 64, "t");
    // The header always takes 512 bytes, which is 8 blocks of 64, so the next free block starts at
    // 8 and not at 1.
    EXPECT_EQ(dir.read("c.FPT"), be32(8) + zeros(2) + std::string("\x00\x40", 2) + zeros(504));
}

TEST_F(memo, FirstMemoIsWrittenByteExactInEachFormat)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        writeFiles(dir, f, {record("UNO", 0)});
        MemoTable t;
        open(t, dir, f);
        EXPECT_EQ(t.memo->memoType, f.version);
        EXPECT_EQ(t.memo->blockSize, 512);
        // The trailing spaces are there to be dropped: the expected bytes below hold only "Hola",
        // and the stored length counts 4 characters.
        const std::int32_t block = AddMemo(t.table, *t.memo, "Hola   ");
        EXPECT_EQ(block, 1) << LastErrorText();
        t.close();
        // The next free block is the real one after the write.
        const std::string expected = headerBlock(f, 2) + stored(f, "Hola");
        // Comparing the whole file also shows that the dBase IV header has grown from 24 bytes to
        // a full block, and that the memo has replaced the 1Ah that a new dBase III file has at
        // offset 512.
        EXPECT_EQ(dir.read(f.memoFile), expected);
    }
}

// Each case adds a long memo and then a one-letter one: the block number of the second tells how
// many blocks the first took. The file size in between shows that dBase IV and FoxPro files end
// right after the text, so the gap up to the next block is filled only when another memo is added.
TEST_F(memo, BlocksFollowTheTextLength)
{
    // 600 text bytes take (600 + 8) div 512 + 1 = 2 dBase IV blocks; a dBase III memo of 700
    // characters takes 1024 bytes: the text, 1Ah and zero filling.
    struct Case {
        int format;
        std::size_t length;
        std::int32_t secondBlock;
        std::int64_t sizeAfterFirst;
    };
    // The lengths 504 and 503 sit on the block edge: with the 8 header bytes they make 512 and
    // 511, both fit in block 1, and the second memo starts at block 2.
    for (const Case c : {Case{1, 600, 3, 512 + 608}, Case{0, 700, 3, 512 + 1024}, Case{2, 600, 3, 512 + 608},
                         Case{1, 504, 2, 512 + 512}, Case{1, 503, 2, 512 + 511}}) {
        const Format& f = kFormats[c.format];
        SCOPED_TRACE(std::string(f.name) + " " + std::to_string(c.length));
        // A new directory for each case makes every file start empty, which is why the first memo
        // can be expected at block 1 each time.
        testsupport::ScratchDir d;
        writeFiles(d, f, {});
        MemoTable t;
        open(t, d, f);
        EXPECT_EQ(AddMemo(t.table, *t.memo, std::string(c.length, 'x')), 1);
        EXPECT_EQ(t.memo->file.size(), c.sizeAfterFirst);
        EXPECT_EQ(AddMemo(t.table, *t.memo, "y"), c.secondBlock);
        std::string text;
        EXPECT_TRUE(ReadMemoText(t.table, *t.memo, 1, text, "t"));
        EXPECT_EQ(text, std::string(c.length, 'x'));
        EXPECT_TRUE(ReadMemoText(t.table, *t.memo, c.secondBlock, text, "t"));
        EXPECT_EQ(text, "y");
    }
}

TEST_F(memo, BlockSizeComesFromTheHeader)
{
    // FoxPro block size 64 at offset 6; a dBase IV word 0 at offset 20 means 512.
    writeFiles(dir, kFormats[2], {}, 64);
    MemoTable fox;
    open(fox, dir, kFormats[2]);
    EXPECT_EQ(fox.memo->blockSize, 64);
    // With 64-byte blocks the memo area starts at block 512 / 64 = 8. "abc" takes 8 + 3 = 11
    // bytes, one block; the 100 characters take 108 bytes, blocks 9 and 10; so "end" lands on 11
    // and the next free block is 12.
    EXPECT_EQ(AddMemo(fox.table, *fox.memo, "abc"), 8);
    EXPECT_EQ(AddMemo(fox.table, *fox.memo, std::string(100, 'z')), 9);
    EXPECT_EQ(AddMemo(fox.table, *fox.memo, "end"), 11);
    fox.close();
    EXPECT_EQ(dir.read("notas.fpt").substr(0, 4), be32(12));

    testsupport::ScratchDir d4;
    writeFiles(d4, kFormats[1], {});
    std::string bytes = d4.read("notas.dbt");
    bytes[20] = bytes[21] = 0;
    d4.write("notas.dbt", bytes);
    MemoTable t;
    open(t, d4, kFormats[1]);
    EXPECT_EQ(t.memo->blockSize, 512);
}

TEST_F(memo, OpeningFailuresAreReported)
{
    writeFiles(dir, kFormats[1], {});
    platform::deleteFile(dir.file("notas.dbt"));
    TDbfTable table;
    table.fileName = dir.file("notas.dbf");
    OpenDbf(table);
    std::unique_ptr<TMemoFile> m;
    OpenMemofile(table, m, dir.file("notas"), true);
    EXPECT_EQ(ErrorCode(), 2);
    // A failed open leaves the pointer empty, so the same variable can be used again once the file
    // has been created.
    EXPECT_FALSE(m);
    EXPECT_NE(LastErrorText().find("Memo file not found: " + dir.file("notas.dbt") + " [USE]"), std::string::npos);

    CreateMemoFile(dir.file("notas"), 0x8B, 512, "t");
    OpenMemofile(table, m, dir.file("notas"), true);
    ASSERT_TRUE(m);
    // The pointer already holds an open memo file at this point, and that is what makes the second
    // call fail with 1007.
    OpenMemofile(table, m, dir.file("notas"), true);
    EXPECT_EQ(ErrorCode(), 1007);
    EXPECT_NE(LastErrorText().find("Memo file is already open"), std::string::npos);

    // No memo file on the table: 1019; no table: 215.
    std::unique_ptr<TMemoFile> none;
    // MemoFieldCheck returns true when something is wrong. The missing table is reported even
    // though the memo file passed with it in the second call is open.
    EXPECT_TRUE(MemoFieldCheck(&table, none.get(), "AddMemo"));
    EXPECT_EQ(ErrorCode(), 1019);
    EXPECT_NE(LastErrorText().find(" No Memo Field [AddMemo]"), std::string::npos);
    EXPECT_TRUE(MemoFieldCheck(nullptr, m.get(), "AddMemo"));
    EXPECT_EQ(ErrorCode(), 215);
    CloseMemofile(m);
    CloseDbf(table);
}

TEST_F(memo, SharedWritersTakeTheLockByteAndExclusiveOnesDoNot)
{
    writeFiles(dir, kFormats[1], {});
    {
        MemoTable t;
        open(t, dir, kFormats[1], true);
        // An exclusive opener gets a valid position without locking the byte, since no other
        // program can open the file anyway. The probe is turned away at opening and never gets as
        // far as a lock conflict.
        ASSERT_GT(LockMemoPadAndSeekEOF(*t.memo, "t"), 0);
        EXPECT_FALSE(t.memo->file.isLockedByOther(10, 1));
        EXPECT_EQ(runProbe({"lock", t.memoPath, "64", "10", "1"}), "32 0");  // sharing refused, not the byte
    }
    MemoTable t;
    open(t, dir, kFormats[1], false);
    ASSERT_GT(LockMemoPadAndSeekEOF(*t.memo, "t"), 0);
    EXPECT_TRUE(t.memo->lockHeld);
    // The same probe can now open the file but is refused the byte. UpdateMemoHeader ends the
    // write that LockMemoPadAndSeekEOF began and releases the lock, so a path that skips it would
    // keep other writers out.
    EXPECT_EQ(runProbe({"lock", t.memoPath, "66", "10", "1"}), "0 33");
    EXPECT_TRUE(UpdateMemoHeader(*t.memo));
    EXPECT_FALSE(t.memo->lockHeld);
    EXPECT_EQ(runProbe({"lock", t.memoPath, "66", "10", "1"}), "0 0");

    // Another desktop holding the byte: the write gives up after its spaced retries.
    ProbeHolder holder({t.memoPath, "66", "10", "1"});
    ASSERT_EQ(holder.greeting(), "ready 0 0");
    EXPECT_EQ(AddMemo(t.table, *t.memo, "nada"), 0);
    EXPECT_EQ(ErrorCode(), 1017);
    EXPECT_NE(LastErrorText().find("Cannot lock memo file"), std::string::npos);
}

// Text is cut into lines of at most 254 characters, and whatever follows the last line end or cut
// is left in pending. CR LF or a lone CR ends a line as Hard, 8Dh LF as Soft, and a cut made only
// for length is marked None.
TEST_F(memo, GetMemoSplitsLines)
{
    writeFiles(dir, kFormats[1], {});
    MemoTable t;
    open(t, dir, kFormats[1]);
    const std::string words = std::string(200, 'a') + " " + std::string(100, 'b');
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, LineEnd>> lines;
        std::string pending;
    };
    // 300 characters without a space are cut at 254, leaving 46 pending. The second text is 301
    // long and is cut behind its last space instead, at 201, and the space stays with the line.
    const Case cases[] = {
        {std::string(300, 'x'), {{std::string(254, 'x'), LineEnd::None}}, std::string(46, 'x')},
        {words, {{std::string(200, 'a') + " ", LineEnd::None}}, std::string(100, 'b')},
        {"uno\r\ndos\x8D\ntres\rcuatro",
         {{"uno", LineEnd::Hard}, {"dos", LineEnd::Soft}, {"tres", LineEnd::Hard}},
         "cuatro"},
    };
    for (const Case& c : cases) {
        const std::int32_t block = AddMemo(t.table, *t.memo, c.text);
        ASSERT_GT(block, 0);
        ASSERT_TRUE(GetMemo(t.table, *t.memo, block));
        const MemoLines& m = CurrentMemoLines();
        ASSERT_EQ(m.lines.size(), c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(m.lines[i].text, c.lines[i].first);
            EXPECT_EQ(m.lines[i].end, c.lines[i].second);
        }
        EXPECT_EQ(m.pending, c.pending);
    }
    // Block 0 is an empty memo and not an error, and it must clear the lines left by the previous
    // read. A block beyond the end of the file fails with 1003.
    EXPECT_TRUE(GetMemo(t.table, *t.memo, 0));
    EXPECT_TRUE(CurrentMemoLines().lines.empty());
    EXPECT_FALSE(GetMemo(t.table, *t.memo, 99));
    EXPECT_EQ(ErrorCode(), 1003);
    EXPECT_NE(LastErrorText().find(" Record # "), std::string::npos);
}

TEST_F(memo, TextDeviceWritesAndReadsLines)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        testsupport::ScratchDir d;
        writeFiles(d, f, {record("UNO", 0)});
        MemoTable t;
        open(t, d, f);
        std::int32_t block = 0;
        MemoTextFile device;
        // The device keeps the address of block and stores the memo's number there when it is
        // closed after writing, so the variable has to live as long as the device is in use.
        ASSERT_EQ(AssignMemo(t.table, t.memo.get(), device, &block), 0);
        ASSERT_EQ(device.Rewrite(), 0);
        EXPECT_EQ(device.WriteLn("Primera línea"), 0);
        EXPECT_EQ(device.Write("Segunda "), 0);
        EXPECT_EQ(device.WriteLn("parte"), 0);
        EXPECT_EQ(device.Write("sin fin"), 0);
        ASSERT_EQ(device.Close(), 0);
        ASSERT_GT(block, 0);
        std::string text;
        ASSERT_TRUE(ReadMemoText(t.table, *t.memo, block, text, "t"));
        EXPECT_EQ(text, "Primera línea\r\nSegunda parte\r\nsin fin");

        // Append continues the unfinished last line, so " y más" joins "sin fin" on one line. Had
        // the earlier text ended in a line end, a fourth line would appear.
        ASSERT_EQ(device.Append(), 0);
        EXPECT_EQ(device.WriteLn(" y más"), 0);
        ASSERT_EQ(device.Close(), 0);
        ASSERT_EQ(device.Reset(), 0);
        std::vector<std::string> lines;
        std::string line;
        while (device.ReadLn(line)) lines.push_back(line);
        EXPECT_EQ(lines, (std::vector<std::string>{"Primera línea", "Segunda parte", "sin fin y más"}));
        EXPECT_TRUE(device.Eof());
        EXPECT_EQ(device.Close(), 0);
    }
}

// EditMemo takes its text from the shared CurrentMemoLines buffer, not from a parameter, and
// returns the block where the memo now lives. A caller has to store that number, because it
// changes when the memo moves.
TEST_F(memo, EditMemoRewritesADbase4GroupInPlaceWhenItFits)
{
    writeFiles(dir, kFormats[1], {});
    MemoTable t;
    open(t, dir, kFormats[1]);
    const std::int32_t first = AddMemo(t.table, *t.memo, std::string(900, 'a'));  // 2 blocks
    const std::int32_t second = AddMemo(t.table, *t.memo, "b");
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 3);
    MemoLines& m = CurrentMemoLines();
    m.clear();
    m.pending = "short";
    // "short" needs 13 bytes and the old memo owns two blocks, so it stays at block 1; the
    // neighbour at block 3 is read again to show that it was not touched.
    EXPECT_EQ(EditMemo(t.table, *t.memo, first), first);
    std::string text;
    ASSERT_TRUE(ReadMemoText(t.table, *t.memo, first, text, "t"));
    EXPECT_EQ(text, "short");
    ASSERT_TRUE(ReadMemoText(t.table, *t.memo, second, text, "t"));
    EXPECT_EQ(text, "b");

    // A memo that outgrows its group goes to the end; the counter at 32 adds the old blocks.
    m.clear();
    m.pending = std::string(1200, 'c');
    // 1200 + 8 bytes need three blocks, but "b" owns only block 3. The text moves to blocks 4 to 6
    // even though block 3 was the last in use, which gives next free block 7 and one abandoned
    // block in the counter.
    EXPECT_EQ(EditMemo(t.table, *t.memo, second), 4);
    ASSERT_TRUE(ReadMemoText(t.table, *t.memo, 4, text, "t"));
    EXPECT_EQ(text, std::string(1200, 'c'));
    t.close();
    const std::string bytes = dir.read("notas.dbt");
    EXPECT_EQ(bytes.substr(0, 4), le32(7));
    EXPECT_EQ(bytes.substr(32, 4), le32(1));
}

TEST_F(memo, CopyMemoBetweenFormats)
{
    for (const Format& from : kFormats) {
        for (const Format& to : kFormats) {
            SCOPED_TRACE(std::string(from.name) + " -> " + to.name);
            testsupport::ScratchDir d;
            writeFiles(d, from, {}, 512, "origen");
            // Both files share a directory, and the pairs include a format copied to itself, so
            // the two need different base names.
            writeFiles(d, to, {}, 512, "destino");
            MemoTable src, dst;
            open(src, d, from, true, "origen");
            open(dst, d, to, true, "destino");
            // More than 600 bytes, so the copy has to carry text across a block boundary as well
            // as line ends.
            const std::string text = "Línea 1\r\nLínea 2 " + std::string(600, '.');
            const std::int32_t block = AddMemo(src.table, *src.memo, text);
            ASSERT_GT(block, 0);
            const std::int32_t copied = CopyMemo(src.table, *src.memo, block, dst.table, *dst.memo);
            EXPECT_EQ(copied, 1) << LastErrorText();
            std::string back;
            ASSERT_TRUE(ReadMemoText(dst.table, *dst.memo, copied, back, "t"));
            EXPECT_EQ(back, text);
            EXPECT_EQ(CopyMemo(src.table, *src.memo, 0, dst.table, *dst.memo), 0);
        }
    }
}

TEST_F(memo, ZapRecreatesAnEmptyMemoFileOfTheSameKind)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        testsupport::ScratchDir d;
        // The size 64 shows that the block size is carried over and not reset to 512. dBase III
        // stays at 512, as its header has no place for another size.
        writeFiles(d, f, {}, f.version == 0x83 ? 512 : 64);
        const std::string empty = d.read(f.memoFile);
        MemoTable t;
        open(t, d, f);
        ASSERT_GT(AddMemo(t.table, *t.memo, "algo"), 0);
        RecreateMemofile(t.table, t.memo, "Zap()");
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_TRUE(t.memo);
        EXPECT_EQ(t.memo->blockSize, f.version == 0x83 ? 512 : 64);
        t.close();
        EXPECT_EQ(d.read(f.memoFile), empty);
    }
}

namespace {

// Ten memos, three of them referred to by live or deleted records (records keep their
// memos whatever their delete flag), the rest abandoned.
void writePackFixture(const testsupport::ScratchDir& d, const Format& f, MemoTable& t, std::vector<std::string>& texts)
{
    writeFiles(d, f, {record("A", 0), record("B", 0), record("C", 0, true), record("D", 0)});
    open(t, d, f);
    std::vector<std::int32_t> blocks;
    for (int i = 0; i < 10; ++i)
        blocks.push_back(AddMemo(t.table, *t.memo, "memo " + std::to_string(i) + std::string(i * 100, '#')));
    // Record order refers to memos 7, 2 and 9 (D has none).
    texts = {"memo 7" + std::string(700, '#'), "memo 2" + std::string(200, '#'), "memo 9" + std::string(900, '#')};
    const std::int32_t refs[] = {blocks[7], blocks[2], blocks[9]};
    for (int r = 0; r < 3; ++r) {
        std::string b = std::to_string(refs[r]);
        // The reference is right-aligned text of 10 characters, placed behind the delete flag and
        // the first 10-character field, hence the offset 11.
        b.insert(0, 10 - b.size(), ' ');
        t.table.file.seek(DbfRecordOffset(t.table, r + 1) + 11, platform::SeekFrom::Begin);
        t.table.file.write(b.data(), b.size());
    }
}

}  // namespace

TEST_F(memo, PackKeepsOnlyReferredMemosInRecordOrder)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        testsupport::ScratchDir d;
        MemoTable t;
        std::vector<std::string> texts;
        writePackFixture(d, f, t, texts);
        // Loads record 2 with its old memo number, so that the comparison after the pack can tell
        // whether the buffer was renewed.
        GetDbfRecord(t.table, 2);
        PackMemofile(t.table, t.memo);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        ASSERT_TRUE(t.memo);
        EXPECT_FALSE(platform::fileExists(ChangeExtension(t.memoPath, "$$$")));
        // The current record's buffer follows the new numbers.
        const std::string dbf = d.read("notas.dbf");
        EXPECT_EQ(std::string(t.table.record.begin() + 11, t.table.record.end()), dbf.substr(97 + 21 + 11, 10));
        // The next free block is only known once all memos are placed, so 0 goes in first and is
        // replaced at the end. For dBase IV the memos take 714, 214 and 914 bytes, so they start
        // at blocks 1, 3 and 4 and the next free block is 6.
        std::string expectedFile = headerBlock(f, 0);
        std::int32_t expectedBlock = 1;
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(storedBlock(dbf, r + 1), expectedBlock);
            std::string text;
            ASSERT_TRUE(ReadMemoText(t.table, *t.memo, expectedBlock, text, "t"));
            EXPECT_EQ(text, texts[r]);
            std::string s = stored(f, texts[r]);
            expectedFile += s;
            // Memos start on block boundaries, but nothing is filled in behind the last one.
            if (r < 2) expectedFile.resize((expectedFile.size() + 511) / 512 * 512, '\0');
            expectedBlock = static_cast<std::int32_t>((expectedFile.size() + 511) / 512);
        }
        EXPECT_EQ(dbf.substr(97 + 3 * 21 + 11, 10), std::string(10, ' '));
        t.close();
        const std::string after = d.read(f.memoFile);
        const std::uint32_t next = static_cast<std::uint32_t>((expectedFile.size() + 511) / 512);
        expectedFile.replace(0, 4, f.version == 0xF5 ? be32(next) : le32(next));
        EXPECT_EQ(after, expectedFile);
    }
}

TEST_F(memo, PackWithABadReferenceChangesNothing)
{
    MemoTable t;
    std::vector<std::string> texts;
    writePackFixture(dir, kFormats[1], t, texts);
    const std::string bad = "      9999";
    // Record 1 still has a good reference, so a pack that renumbered records as it went would
    // already have changed the table before it met record 2.
    t.table.file.seek(DbfRecordOffset(t.table, 2) + 11, platform::SeekFrom::Begin);
    t.table.file.write(bad.data(), bad.size());
    const std::string dbfBefore = dir.read("notas.dbf");
    const std::string memoBefore = dir.read("notas.dbt");
    PackMemofile(t.table, t.memo);
    EXPECT_EQ(ErrorCode(), 1003);
    EXPECT_NE(LastErrorText().find(" Memo block # 9999 Record # 2 [PackMemo]"), std::string::npos);
    ASSERT_TRUE(t.memo);
    EXPECT_EQ(dir.read("notas.dbf"), dbfBefore);
    EXPECT_EQ(dir.read("notas.dbt"), memoBefore);
    EXPECT_FALSE(platform::fileExists(dir.file("notas.$$$")));
}

TEST_F(memo, PackStoppedByAWriteFailureLeavesEverythingReadable)
{
    // The pack runs in a child whose file-size limit makes the new memo file's writes fail
    // part of the way through; table and memo file must be exactly as before.
    MemoTable t;
    std::vector<std::string> texts;
    writePackFixture(dir, kFormats[1], t, texts);
    const std::string dbfBefore = dir.read("notas.dbf");
    const std::string memoBefore = dir.read("notas.dbt");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Without this the signal for exceeding the limit would end the child; ignored, the write
        // simply fails and the engine can report it.
        std::signal(SIGXFSZ, SIG_IGN);
        // The header takes 512 bytes and the first memo 714, so the new file crosses 1200 at 1226.
        // The table is far smaller than the limit, so writing new numbers to it too early would
        // succeed and show up in the comparison.
        rlimit limit{1200, 1200};
        setrlimit(RLIMIT_FSIZE, &limit);
        PackMemofile(t.table, t.memo);
        // _exit leaves at once, without running destructors or the test framework's own ending in
        // the child. Code 3 means that the engine reported an error, as opposed to success or
        // death by a signal.
        _exit(ErrorCode() == 0 ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_EQ(dir.read("notas.dbf"), dbfBefore);
    EXPECT_EQ(dir.read("notas.dbt"), memoBefore);
    EXPECT_FALSE(platform::fileExists(dir.file("notas.$$$")));
    for (int r = 0; r < 3; ++r) {
        std::string text;
        ASSERT_TRUE(ReadMemoText(t.table, *t.memo, storedBlock(dbfBefore, r + 1), text, "t"));
        EXPECT_EQ(text, texts[r]);
    }
}

TEST_F(memo, TwoDesktopsAddingMemosAtOnceBothSucceed)
{
    // A pair of desktops for each format, all pairs running side by side.
    constexpr std::size_t kPairs = std::size(kFormats);
    const int count = 60;
    const char* tags[2] = {"izquierda", "derecha"};
    std::vector<std::unique_ptr<testsupport::ScratchDir>> dirs;
    std::vector<std::unique_ptr<testsupport::ProgramSession>> desktops;  // two per format
    for (const Format& f : kFormats) {
        dirs.push_back(std::make_unique<testsupport::ScratchDir>());
        writeFiles(*dirs.back(), f, {});
        for (const char* tag : tags)
            desktops.push_back(std::make_unique<testsupport::ProgramSession>(
                std::vector<std::string>{VENDARO_MEMOPROBE, dirs.back()->file("notas.dbf"), std::to_string(count), tag}));
    }
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(120));
    // Every desktop has to be ready before the first release, otherwise a slow starter would leave
    // its partner writing alone.
    for (auto& desktop : desktops) ASSERT_EQ(desktop->next(deadline), "ready");
    // Both of a pair are released for each memo, so each memo of one is added while the
    // other adds its own: the memo lock is what keeps them apart.
    std::vector<std::string> outputs(desktops.size());
    for (int n = 0; n < count; ++n) {
        for (auto& desktop : desktops) desktop->release();
        // Waiting for one line from each desktop keeps the rounds in step: no one starts memo n +
        // 1 before all have reported memo n.
        for (std::size_t p = 0; p < desktops.size(); ++p) outputs[p] += desktops[p]->next(deadline) + "\n";
    }
    for (std::size_t p = 0; p < desktops.size(); ++p) EXPECT_EQ(desktops[p]->finish(), 0) << outputs[p];

    for (std::size_t pair = 0; pair < kPairs; ++pair) {
        const Format& f = kFormats[pair];
        SCOPED_TRACE(f.name);
        const testsupport::ScratchDir& d = *dirs[pair];
        MemoTable t;
        open(t, d, f, false);
        std::map<std::int32_t, std::string> owner;  // block -> the desktop that wrote it
        for (int p = 0; p < 2; ++p) {
            // The desktops were started two per format in the order of tags, so those of format 1
            // are at 2 and 3. Each output line holds a block number and the memo's index.
            std::istringstream in(outputs[2 * pair + static_cast<std::size_t>(p)]);
            int block = 0, n = 0, lines = 0;
            while (in >> block >> n) {
                ++lines;
                EXPECT_EQ(n, lines - 1) << "memos reported out of order";
                ASSERT_NE(block, 0) << tags[p] << " failed to add memo " << n;
                EXPECT_TRUE(owner.emplace(block, tags[p]).second) << "block " << block << " given twice";
                std::string text;
                ASSERT_TRUE(ReadMemoText(t.table, *t.memo, block, text, "t")) << LastErrorText();
                EXPECT_EQ(text, probeText(tags[p], n));
            }
            EXPECT_EQ(lines, count);
        }
        // The two really wrote at the same time (released together for each memo): their
        // memos alternate in the file.
        int changes = 0;
        // The map is sorted by block, so this walks the memos in file order and counts changes of
        // writer. One desktop writing everything before the other would give exactly 1, so 2 or
        // more requires interleaving.
        for (auto it = owner.begin(); std::next(it) != owner.end(); ++it) changes += it->second != std::next(it)->second;
        EXPECT_GE(changes, 2);
        // The header shows the real end of the file.
        const std::string bytes = d.read(f.memoFile);
        // Rounds up because the last memo may end inside its block.
        const std::uint32_t next = static_cast<std::uint32_t>((bytes.size() + 511) / 512);
        EXPECT_EQ(bytes.substr(0, 4), f.version == 0xF5 ? be32(next) : le32(next));
    }
}
