// The BLOB stream over memo files: bytes of written memos in each format, the header's
// next free block during and after a write, reading to the end mark, seeking, character
// set conversion and bad addresses.
#include <gtest/gtest.h>

#include "engine/memoblob.h"
#include "platform/core/codepage.h"
#include "tests/engine/memofixture.h"

using namespace engine;
using namespace memofixture;

namespace {

// Writes memos through MemoBlobStream into scratch tables and checks them twice: as raw bytes of
// the memo file and as text read back through a second stream. The two helpers carry most of the
// traffic: writeAll yields a block number, and readAll takes that number to fetch the memo again.
// A written stream is finished before its block number is asked for, because that number is what a
// later read needs. Some tests build the file bytes by hand instead, to cover layouts and
// addresses that a normal write would not produce.
class blob : public EngineTest {};

std::string readAll(MemoTable& t, std::int32_t block, bool convert = false)
{
    // A block that cannot be opened yields an empty string here, so callers that care about the
    // reason must look at ErrorCode().
    MemoBlobStream s(t.table, t.memo.get(), block, BlobMode::Read, convert);
    std::string out;
    // Three bytes is deliberately smaller than the memos, so a read has to resume where the last
    // one stopped: "Hola" arrives as 3 bytes, then 1, then 0 ends the loop.
    char buf[3];
    for (std::size_t n; (n = s.Read(buf, sizeof buf)) > 0;) out.append(buf, n);
    return out;
}

std::int32_t writeAll(MemoTable& t, const std::string& text, bool convert = false)
{
    MemoBlobStream s(t.table, t.memo.get(), 0, BlobMode::Write, convert);
    // With empty text Write is never called, which is how the test of a stream closed without
    // writing gets its block 0.
    if (!text.empty()) {
        EXPECT_EQ(s.Write(text.data(), text.size()), text.size());
    }
    s.Finish();
    return s.Block();
}

}  // namespace

TEST_F(blob, FourCharactersAreWrittenByteExactInEachFormat)
{
    struct Case {
        int format;
        std::string memo;        // what follows the header block
        std::string openHeader;  // the header's first 4 bytes while the stream writes
    };
    // The length fields differ: format 1 counts its own 8-byte header, so "Hola" gives 0x0C (8 +
    // 4), while format 2 stores the text length alone, 4, in big-endian order.
    const Case cases[] = {
        // dBase III tables keep dBase III memos: the text and its end mark, a positive block.
        {0, "Hola\x1A", le32(1)},
        {1, std::string("\xFF\xFF\x08\x00\x0C\x00\x00\x00", 8) + "Hola", le32(0x7FFFFFFF)},
        {2, be32(1) + be32(4) + "Hola", be32(1)},
    };
    for (const Case& c : cases) {
        const Format& f = kFormats[c.format];
        SCOPED_TRACE(f.name);
        testsupport::ScratchDir d;
        writeFiles(d, f, {record("UNO", 0)});
        MemoTable t;
        open(t, d, f);
        {
            MemoBlobStream s(t.table, t.memo.get(), 0, BlobMode::Write, false);
            // Read before the first Write, so the expected header value must already be on disk
            // once the stream is constructed.
            EXPECT_EQ(d.read(f.memoFile).substr(0, 4), c.openHeader);
            EXPECT_EQ(s.Write("Hola", 4), 4u);
            s.Finish();
            EXPECT_EQ(s.Block(), 1);
        }
        const std::string bytes = d.read(f.memoFile);
        // The last memo is not padded to a whole block: "Hola" and its end mark make the file 512
        // + 5 = 517 bytes.
        ASSERT_EQ(bytes.size(), 512 + c.memo.size());
        EXPECT_EQ(bytes.substr(512), c.memo);
        // After the write the header's next free block is the real one.
        EXPECT_EQ(bytes.substr(0, 4), f.version == 0xF5 ? be32(2) : le32(2));
        EXPECT_EQ(readAll(t, 1), "Hola");
        // A second memo goes after the first, whole blocks apart.
        EXPECT_EQ(writeAll(t, "Adiós"), 2);
        EXPECT_EQ(readAll(t, 2), "Adiós");
        EXPECT_EQ(readAll(t, 1), "Hola");
    }
}

TEST_F(blob, AStreamClosedWithoutWritingLeavesNoMemo)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        testsupport::ScratchDir d;
        writeFiles(d, f, {});
        MemoTable t;
        open(t, d, f, false);
        const std::string before = d.read(f.memoFile);
        EXPECT_EQ(writeAll(t, ""), 0);
        EXPECT_FALSE(t.memo->lockHeld);
        const std::string after = d.read(f.memoFile);
        // Padding may have been added; the header still shows the real end.
        const std::uint32_t next = f.version == 0x83 ? 1 : static_cast<std::uint32_t>((after.size() + 511) / 512);
        EXPECT_EQ(after.substr(0, 4), f.version == 0xF5 ? be32(next) : le32(next));
        // Beyond the 4 header bytes, only zero padding at the end may differ. The subtraction is
        // unsigned, so it relies on the file not having shrunk.
        EXPECT_EQ(after.substr(4), before.substr(4) + std::string(after.size() - before.size(), '\0'));
    }
}

TEST_F(blob, ADbase3MemoWithoutHeaderEndsAtItsMark)
{
    writeFiles(dir, kFormats[0], {});
    std::string bytes = dir.read("notas.dbt");
    // Keeps just the header block, so the text appended next starts at block 1; the resize to 1024
    // then puts the group memo at block 2, addressed as -2.
    bytes.resize(512);
    bytes += "Texto antiguo\x1A\x1A basura";
    bytes.resize(1024, '\0');
    bytes += std::string("\xFF\xFF\x08\x00", 4) + le32(8 + 5) + "Grupo";  // an older negative-block memo
    dir.write("notas.dbt", bytes);
    MemoTable t;
    open(t, dir, kFormats[0]);
    EXPECT_EQ(readAll(t, 1), "Texto antiguo");
    EXPECT_EQ(readAll(t, -2), "Grupo");

    MemoBlobStream s(t.table, t.memo.get(), 1, BlobMode::Read, false);
    EXPECT_EQ(s.Seek(0, platform::SeekOrigin::End), 13);
    // 13 - 4 = 9, the offset of "iguo"; the 16-byte read that follows gets just the 4 bytes left
    // before the mark.
    EXPECT_EQ(s.Seek(-4, platform::SeekOrigin::End), 9);
    char buf[16] = {};
    EXPECT_EQ(s.Read(buf, sizeof buf), 4u);
    EXPECT_EQ(std::string(buf, 4), "iguo");
    // From position 13 this would land at -87; the seek stops at 0 instead.
    EXPECT_EQ(s.Seek(-100, platform::SeekOrigin::Current), 0);
    EXPECT_EQ(s.Read(buf, 5), 5u);
    EXPECT_EQ(std::string(buf, 5), "Texto");
}

TEST_F(blob, OemTablesStoreTextInTheOemCharacterSet)
{
    writeFiles(dir, kFormats[1], {});
    MemoTable t;
    open(t, dir, kFormats[1]);
    const std::string ansi = platform::utf8ToAnsi("Ñandú en el café");
    const std::int32_t text = writeAll(t, ansi, true);
    // The leading 0x01 makes this memo count as binary: it is stored and read back unconverted
    // even though conversion is requested.
    const std::string binary = std::string("\x01", 1) + ansi;
    const std::int32_t bin = writeAll(t, binary, true);
    const std::string bytes = dir.read("notas.dbt");
    // The + 8 skips the group header in front of the text.
    EXPECT_EQ(bytes.substr(text * 512 + 8, ansi.size()), platform::ansiToOem(ansi));
    EXPECT_EQ(bytes.substr(bin * 512 + 8, binary.size()), binary);
    EXPECT_EQ(readAll(t, text, true), ansi);
    EXPECT_EQ(readAll(t, bin, true), binary);
    EXPECT_EQ(readAll(t, text, false), platform::ansiToOem(ansi));
}

TEST_F(blob, BadAddressesAndMissingMemos)
{
    writeFiles(dir, kFormats[1], {});
    MemoTable t;
    open(t, dir, kFormats[1]);
    {
        MemoBlobStream s(t.table, t.memo.get(), 40, BlobMode::Read, false);
        EXPECT_EQ(ErrorCode(), 1003);
        EXPECT_NE(LastErrorText().find("Invalid memo address"), std::string::npos);
        char c;
        EXPECT_EQ(s.Read(&c, 1), 0u);
    }
    // Block 0 is an empty memo, not the header.
    EXPECT_EQ(readAll(t, 0), "");
    std::unique_ptr<TMemoFile> none;
    EXPECT_EQ(CreateBlobDescriptor(t.table, none.get(), false, 1, BlobMode::Read), 0);
    EXPECT_EQ(ErrorCode(), 1019);
}

TEST_F(blob, WorksThroughThePlatformStreamContract)
{
    writeFiles(dir, kFormats[2], {});
    MemoTable t;
    open(t, dir, kFormats[2]);
    std::int32_t block = 0;
    {
        MemoBlobStream w(t.table, t.memo.get(), 0, BlobModeFor(platform::BlobStreamMode::ReadWrite), false);
        platform::Stream& s = w;
        s.WriteAll("Primera parte, ");
        s.WriteAll("segunda parte");
        // 15 + 13 characters, counted across both writes before Finish() is called.
        EXPECT_EQ(s.Size(), 28);
        w.Finish();
        block = w.Block();
    }
    ASSERT_GT(block, 0);
    MemoBlobStream r(t.table, t.memo.get(), block, BlobModeFor(platform::BlobStreamMode::Read), false);
    platform::Stream& s = r;
    EXPECT_EQ(s.Size(), 28);
    EXPECT_EQ(s.ReadAll(), "Primera parte, segunda parte");
    // A second ReadAll returns the whole memo again, so it does not continue from where the first
    // one ended.
    EXPECT_EQ(s.ReadAll(), "Primera parte, segunda parte");
}
