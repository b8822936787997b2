#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/core/files.h"
#include "tests/support/testsupport.h"

using namespace platform;
using testsupport::ScratchDir;

TEST(files, ExistingNamesAreFoundWhateverTheirCase)
{
    ScratchDir dir;
    ASSERT_EQ(createDirectory(dir.file("Datos")), 0u);
    dir.write("Datos/datos_a.dbf", "x");
    EXPECT_EQ(findExisting(dir.file("DATOS/DATOS_A.DBF")), dir.file("Datos/datos_a.dbf"));
    EXPECT_EQ(findExisting(dir.file("datos/Datos_A.dbf")), dir.file("Datos/datos_a.dbf"));
    EXPECT_EQ(findExisting(dir.file("datos/missing.dbf")), dir.file("datos/missing.dbf"));
    EXPECT_TRUE(fileExists(dir.file("DATOS/DATOS_A.DBF")));
    EXPECT_TRUE(directoryExists(dir.file("DATOS")));

    File f;
    ASSERT_EQ(f.open(dir.file("DATOS/DATOS_A.DBF"), fmode::kSharedRead), 0u);
    EXPECT_EQ(f.path(), dir.file("Datos/datos_a.dbf"));
}

TEST(files, OpenFailuresCarryWindowsCodes)
{
    ScratchDir dir;
    File f;
    EXPECT_EQ(f.open(dir.file("none.dbf"), fmode::kSharedReadWrite), winerr::kFileNotFound);
    EXPECT_EQ(f.open(dir.file("nofolder/none.dbf"), fmode::kSharedReadWrite), winerr::kPathNotFound);
    EXPECT_EQ(f.open(dir.path(), fmode::kSharedRead), winerr::kAccessDenied);
    EXPECT_EQ(f.open(dir.file("x"), 0x07), winerr::kInvalidParameter);

    struct {
        int err;
        WinError code;
    } table[] = {{EACCES, 5}, {EMFILE, 4}, {EBADF, 6}, {EAGAIN, 33}, {EROFS, 19}, {ENOSPC, 112}, {EIO, 31}};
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
    ASSERT_EQ(f.read(buf, 16, &got), 0u);
    EXPECT_EQ(got, 5u);
    EXPECT_EQ(std::string(buf, got), "world");
    ASSERT_EQ(f.seek(6, SeekFrom::Begin), 0u);
    EXPECT_EQ(f.readExact(buf, 6), winerr::kReadError);
    ASSERT_EQ(f.truncate(5), 0u);
    EXPECT_EQ(f.commit(), 0u);
    f.close();
    EXPECT_EQ(dir.read("t.bin"), "hello");

    File ro;
    ASSERT_EQ(ro.open(dir.file("t.bin"), fmode::kSharedRead), 0u);
    EXPECT_EQ(ro.write("x", 1), winerr::kAccessDenied);
    File wo;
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
    EXPECT_EQ(f.position(), 2);
    EXPECT_EQ(f.readAt(8, buf, 5), winerr::kReadError);  // only 3 bytes there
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
    EXPECT_EQ(findFiles(dir.path(), "datos_a.*", found), 0u);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(findFiles(dir.path(), "*.*", found), 0u);
    EXPECT_EQ(found.size(), 4u);
    EXPECT_EQ(findFiles(dir.path(), "*.zip", found), winerr::kFileNotFound);
    EXPECT_EQ(findFiles(dir.file("nofolder"), "*.*", found), winerr::kPathNotFound);
    EXPECT_TRUE(wildcardMatch("dat?s_*.DBF", "datos_cc.dbf"));
    EXPECT_TRUE(wildcardMatch("LEEME.*", "leeme"));
    EXPECT_FALSE(wildcardMatch("*.dbf", "datos.dbt"));
}

TEST(files, TemporaryFilesArePrivateAndRemoved)
{
    std::string path;
    {
        ASSERT_EQ(createUniqueTempFile("DVP", &path), 0u);
        TempFileGuard guard(path);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_NE(path.find("DVP"), std::string::npos);
    }
    EXPECT_FALSE(fileExists(path));
    EXPECT_GT(freeDiskBytes("/"), 0);
    EXPECT_EQ(freeDiskBytes("/no/such/folder/at/all"), -1);
}

TEST(files, AFileMadeBesideAnotherTakesItsFolderAndPermissions)
{
    ScratchDir dir;
    dir.write("tabla.dbf", "x");
    for (mode_t mode : {0644u, 0660u, 0600u}) {
        ASSERT_EQ(::chmod(dir.file("tabla.dbf").c_str(), mode), 0);
        std::string path;
        ASSERT_EQ(createUniqueFileBeside(dir.file("TABLA.DBF"), "PACK", &path), 0u);
        TempFileGuard guard(path);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_EQ(st.st_size, 0);
        EXPECT_EQ(path.rfind(dir.path() + "/PACK", 0), 0u) << path;
    }
    std::string path;
    EXPECT_EQ(createUniqueFileBeside(dir.file("nada.dbf"), "PACK", &path), winerr::kFileNotFound);
    EXPECT_TRUE(path.empty());
}
