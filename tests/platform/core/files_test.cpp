/*
 * Runs the file layer against real files in a scratch folder: finding names whatever their case,
 * error codes in the Windows style, positioned and sequential transfers, wildcards and temporary
 * files. The second half is about files opened exclusively and mapped into memory. There the rule
 * is that a mapped file behaves exactly as an unmapped one, so tests do the same work both ways or
 * read the result back after closing. Where the file system refuses mappings, most of those tests
 * skip themselves.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

#include "platform/core/files.h"
#include "tests/support/testsupport.h"

using namespace platform;
using testsupport::ScratchDir;

TEST(files, ExistingNamesAreFoundWhateverTheirCase)
{
    ScratchDir dir;
    ASSERT_EQ(createDirectory(dir.file("Datos")), 0u);
    dir.write("Datos/datos_a.dbf", "x");
    // Folder and file both come back spelled as they are on disk.
    EXPECT_EQ(findExisting(dir.file("DATOS/DATOS_A.DBF")), dir.file("Datos/datos_a.dbf"));
    EXPECT_EQ(findExisting(dir.file("datos/Datos_A.dbf")), dir.file("Datos/datos_a.dbf"));
    // A file that does not exist yet goes into the folder that does, its own name as given.
    EXPECT_EQ(findExisting(dir.file("datos/Missing.dbf")), dir.file("Datos/Missing.dbf"));
    // Matching stops at the first part that is missing: "datos" becomes "Datos", and "New/x.dbf"
    // stays as given.
    EXPECT_EQ(findExisting(dir.file("datos/New/x.dbf")), dir.file("Datos/New/x.dbf"));
    EXPECT_EQ(findExisting(dir.file("Otros/x.dbf")), dir.file("Otros/x.dbf"));
    EXPECT_TRUE(fileExists(dir.file("DATOS/DATOS_A.DBF")));
    EXPECT_TRUE(directoryExists(dir.file("DATOS")));
    // Its folder spelled as it is on disk, the file's own name in another case.
    EXPECT_EQ(findExisting(dir.file("Datos/DATOS_A.DBF")), dir.file("Datos/datos_a.dbf"));
    EXPECT_EQ(findExisting(dir.file("Datos/Missing.dbf")), dir.file("Datos/Missing.dbf"));
    EXPECT_TRUE(fileExists(dir.file("Datos/DATOS_A.DBF")));
    EXPECT_FALSE(fileExists(dir.file("Datos/Missing.dbf")));
    // A folder is not a file, and on the next line a file is not a folder, though both names
    // exist.
    EXPECT_FALSE(fileExists(dir.file("DATOS")));
    EXPECT_FALSE(directoryExists(dir.file("Datos/DATOS_A.DBF")));
    EXPECT_FALSE(directoryExists(dir.file("Datos/Missing")));

    File f;
    ASSERT_EQ(f.open(dir.file("DATOS/DATOS_A.DBF"), fmode::kSharedRead), 0u);
    EXPECT_EQ(f.path(), dir.file("Datos/datos_a.dbf"));
    // Opens the same File again with no close in between. path() gives the name found on disk, not
    // the one asked for.
    ASSERT_EQ(f.open(dir.file("Datos/datos_a.dbf"), fmode::kSharedRead), 0u);
    EXPECT_EQ(f.path(), dir.file("Datos/datos_a.dbf"));
    // Made again under another case: the file on disk, not a second one beside it.
    ASSERT_EQ(f.create(dir.file("Datos/DATOS_A.DBF")), 0u);
    EXPECT_EQ(f.path(), dir.file("Datos/datos_a.dbf"));
    f.close();
    struct stat st {};
    // Asks the system directly, without the case matching, so a second file under the upper-case
    // name would be found here.
    EXPECT_NE(::stat(dir.file("Datos/DATOS_A.DBF").c_str(), &st), 0);
}

TEST(files, OpenFailuresCarryWindowsCodes)
{
    ScratchDir dir;
    File f;
    EXPECT_EQ(f.open(dir.file("none.dbf"), fmode::kSharedReadWrite), winerr::kFileNotFound);
    // A missing folder has its own code, apart from that of a missing file.
    EXPECT_EQ(f.open(dir.file("nofolder/none.dbf"), fmode::kSharedReadWrite), winerr::kPathNotFound);
    EXPECT_EQ(f.open(dir.path(), fmode::kSharedRead), winerr::kAccessDenied);
    // The file does not exist either, yet the answer is about the bad mode.
    EXPECT_EQ(f.open(dir.file("x"), 0x07), winerr::kInvalidParameter);

    struct {
        int err;
        WinError code;
    } table[] = {{EACCES, 5}, {EMFILE, 4}, {EBADF, 6}, {EAGAIN, 33}, {EROFS, 19}, {ENOSPC, 112}, {EIO, 31}};
    // The expected codes are plain numbers, so this check does not lean on the winerr constants.
    for (auto& t : table) EXPECT_EQ(winErrorFromErrno(t.err), t.code) << t.err;
}

TEST(files, ReadWriteSeekTruncateAndShortTransfers)
{
    ScratchDir dir;
    File f;
    ASSERT_EQ(f.create(dir.file("t.bin")), 0u);
    ASSERT_EQ(f.write("hello world", 11), 0u);
    EXPECT_EQ(f.size(), 11);
    ASSERT_EQ(f.seek(6, SeekFrom::Begin), 0u);
    char buf[16] = {};
    std::size_t got = 0;
    // Asks for 16 bytes with 5 left. A short read succeeds and reports what it got.
    ASSERT_EQ(f.read(buf, 16, &got), 0u);
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(std::string(buf, got), "world");
    ASSERT_EQ(f.seek(6, SeekFrom::Begin), 0u);
    // The same 5 bytes are left, but readExact wants all 6 and turns the shortfall into an error.
    EXPECT_EQ(f.readExact(buf, 6), winerr::kReadError);
    ASSERT_EQ(f.truncate(5), 0u);
    EXPECT_EQ(f.commit(), 0u);
    f.close();
    EXPECT_EQ(dir.read("t.bin"), "hello");

    File ro;
    ASSERT_EQ(ro.open(dir.file("t.bin"), fmode::kSharedRead), 0u);
    EXPECT_EQ(ro.write("x", 1), winerr::kAccessDenied);
    File wo;
    // The read-only open is still alive, so this one has to share the file with it. Each then
    // refuses the transfer its own mode leaves out.
    ASSERT_EQ(wo.open(dir.file("t.bin"), fmode::kOpenWrite | fmode::kShareDenyNone), 0u);
    EXPECT_EQ(wo.read(buf, 1, &got), winerr::kAccessDenied);
}

TEST(files, PositionedReadsLeaveThePositionAlone)
{
    ScratchDir dir;
    File f;
    ASSERT_EQ(f.create(dir.file("t.bin")), 0u);
    ASSERT_EQ(f.write("hello world", 11), 0u);
    ASSERT_EQ(f.seek(2, SeekFrom::Begin), 0u);
    char buf[8] = {};
    ASSERT_EQ(f.readAt(6, buf, 5), 0u);
    EXPECT_EQ(std::string(buf, 5), "world");
    // Still where the seek left it, although five bytes were read from offset 6.
    EXPECT_EQ(f.position(), 2);
    EXPECT_EQ(f.readAt(8, buf, 5), winerr::kReadError);  // only 3 bytes there
    // A negative offset is answered as a failed read, not as a bad parameter.
    EXPECT_EQ(f.readAt(-1, buf, 1), winerr::kReadError);
    f.close();
    File wo;
    ASSERT_EQ(wo.open(dir.file("t.bin"), fmode::kOpenWrite | fmode::kShareDenyNone), 0u);
    EXPECT_EQ(wo.readAt(0, buf, 1), winerr::kAccessDenied);
}

TEST(files, WildcardSearch)
{
    ScratchDir dir;
    dir.write("DATOS_A.DBF", "");
    dir.write("datos_a.mdx", "");
    dir.write("datos_c.dbf", "");
    dir.write("LEEME", "");
    std::vector<FoundFile> found;
    EXPECT_EQ(findFiles(dir.path(), "*.dbf", found), 0u);
    EXPECT_EQ(found.size(), 2u);
    // The count is 2 again and not 4: each search replaces the list it is given.
    EXPECT_EQ(findFiles(dir.path(), "datos_a.*", found), 0u);
    EXPECT_EQ(found.size(), 2u);
    // "*.*" also takes LEEME, which has no dot, so all four files are found.
    EXPECT_EQ(findFiles(dir.path(), "*.*", found), 0u);
    EXPECT_EQ(found.size(), 4u);
    // Finding nothing is an error code of its own, distinct from a folder that does not exist.
    EXPECT_EQ(findFiles(dir.path(), "*.zip", found), winerr::kFileNotFound);
    EXPECT_EQ(findFiles(dir.file("nofolder"), "*.*", found), winerr::kPathNotFound);
    // The "?" stands for the "o" and the "*" for "cc"; case is ignored.
    EXPECT_TRUE(wildcardMatch("dat?s_*.DBF", "datos_cc.dbf"));
    EXPECT_TRUE(wildcardMatch("LEEME.*", "leeme"));
    EXPECT_FALSE(wildcardMatch("*.dbf", "datos.dbt"));
}

TEST(files, TemporaryFilesArePrivateAndRemoved)
{
    std::string path;
    {
        ASSERT_EQ(createUniqueTempFile("DVP", &path), 0u);
        // Removes the file when the block ends, which the check after the block confirms.
        TempFileGuard guard(path);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Readable and writable by the owner and by nobody else.
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(path.find("DVP"), std::string::npos);
    }
    EXPECT_FALSE(fileExists(path));
    EXPECT_GT(freeDiskBytes("/"), 0);
    // Failure is -1, so that 0 can still mean a full disk.
    EXPECT_EQ(freeDiskBytes("/no/such/folder/at/all"), -1);
}

TEST(files, AFileMadeBesideAnotherTakesItsFolderAndPermissions)
{
    ScratchDir dir;
    dir.write("tabla.dbf", "x");
    for (mode_t mode : {0644u, 0660u, 0600u}) {
        // Set by chmod because the mode asked for at creation is cut down by the process's umask.
        ASSERT_EQ(::chmod(dir.file("tabla.dbf").c_str(), mode), 0);
        std::string path;
        // The neighbour is named in another case and is still found.
        ASSERT_EQ(createUniqueFileBeside(dir.file("TABLA.DBF"), "PACK", &path), 0u);
        TempFileGuard guard(path);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_size, 0);
        // rfind with position 0 tests for a prefix: the new file lies in the same folder and its
        // name starts with PACK.
        EXPECT_EQ(path.rfind(dir.path() + "/PACK", 0), 0u) << path;
    }
    std::string path;
    EXPECT_EQ(createUniqueFileBeside(dir.file("nada.dbf"), "PACK", &path), winerr::kFileNotFound);
    EXPECT_TRUE(path.empty());
}

// --- Shared mapping of exclusive files ---------------------------------------------------

namespace {

// Creates `name` holding `bytes`, open exclusively for reading and writing.
void createWith(const ScratchDir& dir, File& f, const std::string& name, const std::string& bytes)
{
    // A failed ASSERT returns from this helper alone, which is why it returns void; the calling
    // test goes on.
    ASSERT_EQ(f.create(dir.file(name)), 0u);
    ASSERT_EQ(f.write(bytes.data(), bytes.size()), 0u);
}

}  // namespace

TEST(files, OnlyAnExclusiveReadWriteOpenIsMapped)
{
    ScratchDir dir;
    dir.write("t.bin", std::string(5000, 'x'));
    File probe;
    ASSERT_EQ(probe.open(dir.file("t.bin"), fmode::kExclusiveReadWrite), 0u);
    if (!probe.mapExclusive()) GTEST_SKIP() << "this file system takes no mappings of exclusive files";
    EXPECT_TRUE(probe.isMapped());
    EXPECT_EQ(probe.size(), 5000);
    // Closed before the loop, since an exclusive open would keep the next opens of the same file
    // out.
    probe.close();
    EXPECT_FALSE(probe.isMapped());

    struct {
        int mode;
        bool mapped;
    } table[] = {
        {fmode::kExclusiveReadWrite, true}, {fmode::kOpenReadWrite, true},  // compatibility mode behaves as exclusive
        {fmode::kSharedReadWrite, false},   {fmode::kOpenReadWrite | fmode::kShareDenyWrite, false},
        {fmode::kExclusiveRead, false},     {fmode::kSharedRead, false}};
    // Mapping needs both read and write access and no sharing. A refusal is no error: the file
    // stays open and unmapped.
    for (const auto& row : table) {
        File f;
        ASSERT_EQ(f.open(dir.file("t.bin"), row.mode), 0u) << row.mode;
        EXPECT_EQ(f.mapExclusive(), row.mapped) << row.mode;
        EXPECT_EQ(f.isMapped(), row.mapped) << row.mode;
    }
}

// The same reads and writes on a mapped and on an unmapped file: the same answers, the
// same lengths at every step, the same bytes in the end.
TEST(files, AMappedFileReadsAndWritesAsWriteCallsDo)
{
    ScratchDir dir;
    const std::string start = std::string(3000, 'a') + std::string(1000, 'b');
    File mapped, plain;
    createWith(dir, mapped, "m.bin", start);
    createWith(dir, plain, "p.bin", start);
    if (!mapped.mapExclusive()) GTEST_SKIP() << "this file system takes no mappings of exclusive files";
    char buf[64];
    // Runs one operation on both files and demands the same code and the same length. It returns
    // the mapped file's code, so a caller can also check which one it was.
    auto both = [&](const char* what, auto op) {
        const WinError m = op(mapped), p = op(plain);
        EXPECT_EQ(m, p) << what;
        EXPECT_EQ(mapped.size(), plain.size()) << what;
        return m;
    };
    // Inside the file, across its end, at its end, beyond it (a gap of zeros), and by the
    // file position.
    both("write inside", [](File& f) { return f.writeAt(100, "inside", 6); });
    // Starts 5 bytes before the end at 4000: five bytes are overwritten and nine added, giving
    // 4009.
    both("write across the end", [](File& f) { return f.writeAt(3995, "across the end", 14); });
    both("write at the end", [](File& f) { return f.writeAt(f.size(), "end", 3); });
    // The file holds 4012 bytes by now, so this leaves 5000 zeros and ends at 9018.
    both("write beyond", [](File& f) { return f.writeAt(f.size() + 5000, "beyond", 6); });
    both("seek", [](File& f) { return f.seek(200, SeekFrom::Begin); });
    both("write at the position", [](File& f) { return f.write("here", 4); });
    EXPECT_EQ(mapped.position(), 204);
    both("seek to the end", [](File& f) { return f.seek(0, SeekFrom::End); });
    both("append at the position", [](File& f) { return f.write("tail", 4); });
    EXPECT_EQ(both("read inside", [&](File& f) { return f.readAt(98, buf, 10); }), 0u);
    // Two bytes of the old filling, the six written at offset 100, and two more of the filling.
    EXPECT_EQ(std::string(buf, 10), "aainsideaa");
    EXPECT_EQ(both("read past the end", [&](File& f) { return f.readAt(f.size() - 2, buf, 4); }), winerr::kReadError);
    // Committed, the mapped file takes its writes through the system: the same again.
    both("commit", [](File& f) { return f.commit(); });
    both("write inside after committing", [](File& f) { return f.writeAt(300, "committed", 9); });
    both("grow after committing", [](File& f) { return f.writeAt(f.size() + 10, "grown", 5); });
    EXPECT_EQ(both("read after committing", [&](File& f) { return f.readAt(298, buf, 12); }), 0u);
    EXPECT_EQ(std::string(buf, 12), "aacommitteda");
    both("shorten", [](File& f) { return f.truncate(6000); });
    // These bytes existed before the cut. A mapping may still cover them, so the read has to go by
    // the new length.
    EXPECT_EQ(both("read what was cut", [&](File& f) { return f.readAt(5990, buf, 20); }), winerr::kReadError);
    // Begins 2 bytes before the end at 6000 and finishes at 6003, the length checked below.
    both("write after shortening", [](File& f) { return f.writeAt(5998, "again", 5); });
    EXPECT_TRUE(mapped.isMapped());
    mapped.close();
    plain.close();
    const std::string m = dir.read("m.bin");
    EXPECT_EQ(m.size(), 6003u);
    // Compared inside EXPECT_TRUE, so a difference does not print both files.
    EXPECT_TRUE(m == dir.read("p.bin"));
}

// A file growing past the address space first set aside for it is mapped again, and
// keeps every byte.
TEST(files, AMappedFileGrowsPastItsFirstMapping)
{
    ScratchDir dir;
    File f;
    createWith(dir, f, "big.bin", "");
    if (!f.mapExclusive()) GTEST_SKIP() << "this file system takes no mappings of exclusive files";
    std::string chunk(1 << 20, ' ');
    for (int i = 0; i < 70; ++i) {
        // Writes nine characters and a terminator at the start of the 1 MiB block; the rest stays
        // spaces.
        std::snprintf(chunk.data(), 16, "chunk %03d", i);
        ASSERT_EQ(f.writeAt(f.size(), chunk.data(), chunk.size()), 0u) << i;
    }
    EXPECT_EQ(f.size(), 70LL << 20);
    ASSERT_TRUE(f.isMapped());
    // Offset 10 of the last block lies just after its label and terminator, so the label read back
    // below is intact.
    ASSERT_EQ(f.writeAt((69LL << 20) + 10, "rewritten", 9), 0u);  // through the new mapping
    char buf[20] = {};
    // The first block, one in the middle, the two that meet at 64 MiB, and the last.
    for (int i : {0, 33, 63, 64, 69}) {
        ASSERT_EQ(f.readAt(static_cast<std::int64_t>(i) << 20, buf, 9), 0u);
        char want[16];
        std::snprintf(want, sizeof want, "chunk %03d", i);
        EXPECT_EQ(std::string(buf, 9), want);
    }
    f.close();
    File check;
    // A shared open is not mapped, so this reads through ordinary calls what was written through
    // the mapping.
    ASSERT_EQ(check.open(dir.file("big.bin"), fmode::kSharedRead), 0u);
    EXPECT_EQ(check.size(), 70LL << 20);
    ASSERT_EQ(check.readAt((69LL << 20) + 10, buf, 9), 0u);
    EXPECT_EQ(std::string(buf, 9), "rewritten");
}

// A file with a hole stays on write calls: a copy into the hole would need space the
// mapping cannot report missing.
TEST(files, AFileWithAHoleIsNotMapped)
{
    ScratchDir dir;
    File f;
    createWith(dir, f, "hole.bin", "start");
    // Truncating beyond the end lengthens the file without writing. With three bytes put at the
    // far end, the 8 MiB between have no space behind them.
    ASSERT_EQ(f.truncate(8 << 20), 0u);
    ASSERT_EQ(f.writeAt((8 << 20) - 3, "end", 3), 0u);
    // No skip is needed: a file system that takes no mappings answers false as well.
    EXPECT_FALSE(f.mapExclusive());
    EXPECT_FALSE(f.isMapped());
    EXPECT_EQ(f.size(), 8 << 20);
}

// Writes through the mapping leave the file with the time of the last one.
TEST(files, AMappedFileKeepsTheTimeOfItsLastWrite)
{
    ScratchDir dir;
    File f;
    createWith(dir, f, "t.bin", std::string(4096, 'x'));
    const timespec old[2] = {{946684800, 0}, {946684800, 0}};  // 1 January 2000
    // Puts both times far in the past, so a recent time afterwards can only come from the write.
    // It is done before mapping, with the file already filled.
    ASSERT_EQ(::utimensat(AT_FDCWD, dir.file("t.bin").c_str(), old, 0), 0);
    if (!f.mapExclusive()) GTEST_SKIP() << "this file system takes no mappings of exclusive files";
    const std::time_t before = std::time(nullptr);
    ASSERT_EQ(f.writeAt(10, "changed", 7), 0u);
    // The time is read after closing, the point by which it has to be right.
    f.close();
    struct stat st {};
    ASSERT_EQ(::stat(dir.file("t.bin").c_str(), &st), 0);
    // A second of slack on each side, since the file system's clock and time() may round
    // differently.
    EXPECT_GE(st.st_mtime, before - 1);
    EXPECT_LE(st.st_mtime, std::time(nullptr) + 1);
}
