// The format check on small trees written by the test: a file that drifted from the style
// fails the check and is named; a tree in the style passes, and untracked files are not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/testsupport.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

const char* const kInStyle = "int suma(int a, int b) { return a + b; }\n";
const char* const kDrifted = "int   resta( int a,int b ){return a-b;}\n";

// A git tree holding the project's style and `files`, all tracked.
void tree(const std::string& root, const Files& files)
{
    std::filesystem::copy_file(std::filesystem::path(VENDARO_SOURCE_ROOT) / ".clang-format",
                               std::filesystem::path(root) / ".clang-format");
    for (const auto& [path, text] : files) {
        const std::filesystem::path full = std::filesystem::path(root) / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full) << text;
    }
    ASSERT_EQ(testsupport::runProgram({VENDARO_GIT, "-C", root, "init", "-q"}).exitCode, 0);
    ASSERT_EQ(testsupport::runProgram({VENDARO_GIT, "-C", root, "add", "."}).exitCode, 0);
}

testsupport::ProgramResult check(const std::string& root)
{
    return testsupport::runProgram({VENDARO_FORMAT, "--check", root});
}

TEST(format, aDriftedFileFailsTheCheckAndIsNamed)
{
    testsupport::ScratchDir dir;
    tree(dir.path(), {{"engine/suma.cpp", kInStyle}, {"shell/resta.cpp", kDrifted}, {"shell/resta.h", kInStyle}});
    const testsupport::ProgramResult r = check(dir.path());
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("shell/resta.cpp"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("engine/suma.cpp"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("shell/resta.h"), std::string::npos) << r.output;
}

TEST(format, aTreeInTheStylePassesAndUntrackedFilesAreNotRead)
{
    testsupport::ScratchDir dir;
    tree(dir.path(), {{"engine/suma.cpp", kInStyle}});
    std::ofstream(std::filesystem::path(dir.path()) / "engine" / "borrador.cpp") << kDrifted;
    const testsupport::ProgramResult r = check(dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
