// The engine's checked rules, seen from outside: a memo file changed behind the engine's
// back between two of its own writes stops the program at the next write, where the rule
// breaks, rather than surfacing in some later read; the same damage in a file the engine
// is only given is mended by its write and is no failed check.
#include <gtest/gtest.h>

#include <string>

#include "engine/check.h"
#include "engine/memo.h"
#include "tests/engine/memofixture.h"

using namespace memofixture;

namespace {

class checks : public EngineTest {};

// The memo file with its header's next free block replaced by a wrong one.
void damageNextFree(const testsupport::ScratchDir& dir, const Format& f)
{
    std::string bytes = dir.read(f.memoFile);
    const std::string wrong = f.version == 0xF5 ? be32(1) : le32(1);
    bytes.replace(0, 4, wrong);
    dir.write(f.memoFile, bytes);
}

std::uint32_t nextFree(const std::string& bytes, const Format& f)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const auto b = static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
        v |= f.version == 0xF5 ? static_cast<std::uint32_t>(b) << (8 * (3 - i)) : static_cast<std::uint32_t>(b) << (8 * i);
    }
    return v;
}

TEST_F(checks, MemoHeaderChangedBetweenTheEnginesWritesStopsTheNextWrite)
{
    if (!engine::EngineChecksOn()) GTEST_SKIP() << "this build leaves the engine's checks out";
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        writeFiles(dir, f, {record("UNO", 0)});
        MemoTable t;
        open(t, dir, f);
        ASSERT_GT(engine::AddMemo(t.table, *t.memo, "first memo"), 0) << engine::LastErrorText();
        damageNextFree(dir, f);
        EXPECT_DEATH(engine::AddMemo(t.table, *t.memo, "second memo"),
                     "engine check failed: an exclusive memo file's next free block is the real end");
    }
}

TEST_F(checks, MemoHeaderDamagedBeforeTheEngineOpensItIsMendedByTheWrite)
{
    for (const Format& f : kFormats) {
        SCOPED_TRACE(f.name);
        writeFiles(dir, f, {record("UNO", 0)});
        {
            MemoTable t;
            open(t, dir, f);
            ASSERT_GT(engine::AddMemo(t.table, *t.memo, "first memo"), 0) << engine::LastErrorText();
        }
        damageNextFree(dir, f);
        MemoTable t;
        open(t, dir, f);
        const std::int32_t block = engine::AddMemo(t.table, *t.memo, "second memo");
        ASSERT_GT(block, 0) << engine::LastErrorText();
        const std::int32_t third = engine::AddMemo(t.table, *t.memo, "third memo");
        ASSERT_GT(third, block) << engine::LastErrorText();
        t.close();
        const std::string bytes = dir.read(f.memoFile);
        const std::uint32_t blockSize = 512;
        EXPECT_EQ(nextFree(bytes, f), (bytes.size() + blockSize - 1) / blockSize);
    }
}

}  // namespace
