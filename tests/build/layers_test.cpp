// The layer check on the real tree, and on small trees written by the test: each broken
// rule makes it fail and names the file or the units; a tree that keeps the rules passes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/testsupport.h"

namespace {

using Files = std::vector<std::pair<std::string, std::string>>;

// The script runs as a process of its own, so a test judges it by its exit code and its printed
// text alone, for the real tree and for the small ones alike.
testsupport::ProgramResult checkLayers(const std::string& root)
{
    return testsupport::runProgram({VENDARO_PYTHON, VENDARO_CHECK_LAYERS, root});
}

// Folders are made as needed and each file is opened truncating, so a path written twice holds
// just the second text while files not named stay as they were. The broken-rule cases rely on this
// to lay a change over the clean tree.
void writeTree(const std::string& root, const Files& files)
{
    for (const auto& [path, text] : files) {
        const std::filesystem::path full = std::filesystem::path(root) / path;
        std::filesystem::create_directories(full.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is in the
        // file before the check is started.
        std::ofstream(full) << text;
    }
}

// Bottom first, in the order the includes of cleanTree() demand: mid includes low and top includes
// mid. A unit added under engine in the clean tree needs a row here too, or the check reports it
// as missing from the table.
const char* const kLayout =
    "| folder | what |\n|---|---|\n"
    "| `engine/low` | the bottom |\n| `engine/mid` | on the bottom |\n| `engine/top` | the top |\n";

// A tree that keeps every rule: each layer includes the ones below it, the engine's units
// form a ladder (a pair's own header included by its source is no loop) and the layout
// table of the developers' page lists them from the bottom up.
Files cleanTree()
{
    // Some includes name files the tree does not hold: shell/menu.cpp asks for datamodel/tables.h,
    // and just tables.cpp is written. The tree has to pass all the same, so a layer is told from
    // the path in the include.
    return {
        {"docs/architecture.md", kLayout},
        {"platform/core/files.h", "#pragma once\n#include <string>\n"},
        {"platform/core/files.cpp", "#include \"platform/core/files.h\"\n"},
        {"platform/qt/form.h", "#pragma once\n#include <QWidget>\n#include \"platform/core/files.h\"\n"},
        {"engine/low.h", "#pragma once\n#include \"platform/core/files.h\"\n"},
        {"engine/low.cpp", "#include \"engine/low.h\"\n"},
        {"engine/mid.h", "#pragma once\n#include \"engine/low.h\"\n"},
        {"engine/mid.cpp", "#include \"engine/mid.h\"\n#include \"engine/low.h\"\n"},
        {"engine/top.cpp", "#include \"engine/mid.h\"\n"},
        {"engine/CMakeLists.txt",
         "add_library(engine STATIC low.cpp)\n"
         "target_link_libraries(engine PUBLIC platform_core)\n"},
        {"datamodel/tables.cpp", "#include \"engine/mid.h\"\n#include \"platform/qt/form.h\"\n"},
        {"datamodel/CMakeLists.txt", "target_link_libraries(datamodel PUBLIC engine platform_qt Qt6::Widgets)\n"},
        {"shell/menu.cpp", "#include \"datamodel/tables.h\"\n"},
        {"tests/support/helper.h", "#pragma once\n#include \"platform/core/files.h\"\n"},
        {"tests/engine/low_test.cpp", "#include \"engine/low.h\"\n#include \"tests/support/helper.h\"\n"},
        {"bench/low_bench.cpp", "#include \"engine/low.h\"\n"},
    };
}

TEST(layers, includes)
{
    const testsupport::ProgramResult r = checkLayers(VENDARO_SOURCE_ROOT);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The closing phrase is asked for as well, so a script that ended with 0 before reaching its
    // verdict would not pass.
    EXPECT_NE(r.output.find("layers hold"), std::string::npos) << r.output;
}

// This is the baseline of the broken-rule cases: they start from the same tree, so a failure there
// can be put down to their one change only while this test passes.
TEST(layers, aTreeKeepingTheRulesPasses)
{
    testsupport::ScratchDir dir;
    writeTree(dir.path(), cleanTree());
    const testsupport::ProgramResult r = checkLayers(dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(layers, eachBrokenRuleFailsAndIsNamed)
{
    struct Case {
        const char* what;
        Files change;      // written over the clean tree
        const char* said;  // part of the finding
    };
    // A source and its header count as one unit, which is how the loops arise. In the three-unit
    // case low.cpp includes top.h, top.cpp already includes mid.h and mid.h includes low.h, giving
    // low -> top -> mid -> low. A change that replaces a file must repeat the lines of it that
    // still matter, as the engine's link line repeats platform_core.
    const Case cases[] = {
        {"engine includes the data module",
         {{"engine/mid.cpp", "#include \"engine/mid.h\"\n#include \"datamodel/tables.h\"\n"}},
         "engine/mid.cpp: includes datamodel/tables.h, a layer above engine"},
        {"the platform core includes the engine",
         {{"platform/core/files.cpp", "#include \"engine/low.h\"\n"}},
         "platform/core/files.cpp: includes engine/low.h"},
        {"the engine includes the Qt side of the platform",
         {{"engine/low.cpp", "#include \"platform/qt/form.h\"\n"}},
         "engine/low.cpp: includes platform/qt/form.h"},
        {"the Qt side includes the engine",
         {{"platform/qt/form.cpp", "#include \"engine/low.h\"\n"}},
         "platform/qt/form.cpp: includes engine/low.h"},
        {"the engine includes a Qt header",
         {{"engine/low.h", "#pragma once\n#include <QString>\n"}},
         "engine/low.h: includes Qt <QString>"},
        {"product code includes a test helper",
         {{"bench/low_bench.cpp", "#include \"tests/support/helper.h\"\n"}},
         "bench/low_bench.cpp: includes tests/support/helper.h"},
        {"the shared test helpers include the engine",
         {{"tests/support/helper.h", "#pragma once\n#include \"engine/low.h\"\n"}},
         "tests/support/helper.h: includes engine/low.h"},
        {"the engine's target links the data module",
         {{"engine/CMakeLists.txt", "target_link_libraries(engine PUBLIC platform_core datamodel)\n"}},
         "engine links datamodel, a layer above engine"},
        {"the engine's target links Qt",
         {{"engine/CMakeLists.txt", "target_link_libraries(engine PUBLIC platform_core Qt6::Core)\n"}},
         "engine links Qt6::Core"},
        {"two units include each other, source to header",
         {{"engine/low.cpp", "#include \"engine/low.h\"\n#include \"engine/mid.h\"\n"}},
         "include loop between units low, mid"},
        {"a loop through three units",
         {{"engine/low.cpp", "#include \"engine/low.h\"\n#include \"engine/top.h\"\n"}, {"engine/top.h", "#pragma once\n"}},
         "include loop between units low, mid, top (e.g. low -> top -> mid -> low)"},
        {"two units of the shell include each other",
         {{"shell/copy.cpp", "#include \"shell/copy.h\"\n#include \"shell/restore.h\"\n"},
          {"shell/restore.cpp", "#include \"shell/restore.h\"\n#include \"shell/copy.h\"\n"}},
         "shell: include loop between units copy, restore"},
        {"the layout table lists a unit above one it includes",
         {{"docs/architecture.md", "| `engine/mid` | x |\n| `engine/low` | x |\n| `engine/top` | x |\n"}},
         "docs/architecture.md: the layout table lists engine/mid before engine/low, which it includes"},
        {"the layout table leaves a unit out",
         {{"docs/architecture.md", "| `engine/low` | x |\n| `engine/mid` | x |\n"}},
         "docs/architecture.md: engine/top is missing from the layout table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchDir dir;
        writeTree(dir.path(), cleanTree());
        // Must come second, so that the case's text replaces the clean one; the fresh folder keeps
        // one case's files out of the next.
        writeTree(dir.path(), c.change);
        const testsupport::ProgramResult r = checkLayers(dir.path());
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // Python also exits with 1 on an uncaught exception, so the text of the finding is what
        // proves that the intended rule was the one that failed.
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
}

TEST(layers, includesInCommentsAndOtherFoldersAreNotRead)
{
    testsupport::ScratchDir dir;
    writeTree(dir.path(), cleanTree());
    // Each line would be a finding if it were read: the first comment an include of a higher
    // layer, the second a loop between low and mid, and the file under build an engine source
    // including the data module.
    writeTree(dir.path(), {{"engine/low.cpp",
                            "#include \"engine/low.h\"\n"
                            "// #include \"datamodel/tables.h\" once did this here\n"
                            "/* #include \"engine/mid.h\" */\n"},
                           {"build/gen/engine/x.cpp", "#include \"datamodel/tables.h\"\n"}});
    const testsupport::ProgramResult r = checkLayers(dir.path());
    EXPECT_EQ(r.exitCode, 0) << r.output;
}

}  // namespace
