#pragma once
// Tables with a memo field in each of the three memo formats, made by the tests: a
// small .dbf (NOMBRE C(10), NOTAS M) and its empty memo file, opened through the engine.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/dbf4.h"
#include "engine/dvcommon.h"
#include "engine/dvdbflow.h"
#include "engine/memo.h"
#include "engine/startup.h"
#include "tests/engine/dbfimage.h"
#include "tests/support/testsupport.h"

namespace memofixture {

struct Format {
    const char* name;
    std::uint8_t version;
    const char* memoFile;  // file name of the memo file beside "notas.dbf"
};

inline const Format kFormats[] = {
    {"dBase III", 0x83, "notas.dbt"},
    {"dBase IV", 0x8B, "notas.dbt"},
    {"FoxPro", 0xF5, "notas.fpt"},
};

inline std::string record(const std::string& name, std::int32_t block, bool deleted = false)
{
    std::string n = name.substr(0, 10);
    n.resize(10, ' ');
    std::string b = block ? std::to_string(block) : "";
    b.insert(0, 10 - b.size(), ' ');
    return std::string(1, deleted ? '*' : ' ') + n + b;
}

// An open table with its memo file.
struct MemoTable {
    engine::TDbfTable table;
    std::unique_ptr<engine::TMemoFile> memo;
    std::string dbfPath;
    std::string memoPath;

    ~MemoTable() { close(); }
    void close()
    {
        engine::CloseMemofile(memo);
        if (table.state != engine::DbfState::Closed) engine::CloseDbf(table);
    }
};

// Writes notas.dbf of the format with the given records and (unless told not to) a new,
// empty memo file.
inline void writeFiles(const testsupport::ScratchDir& dir, const Format& f, const std::vector<std::string>& records,
                       std::uint16_t blockSize = 512, const std::string& base = "notas", bool withMemo = true)
{
    testdbf::DbfImage img;
    img.version = f.version;
    img.fields = {{"NOMBRE", 'C', 10, 0}, {"NOTAS", 'M', 10, 0}};
    img.records = records;
    dir.write(base + ".dbf", img.bytes());
    if (!withMemo) return;
    const std::string ext = f.version == 0xF5 ? ".fpt" : ".dbt";
    engine::CreateMemoFile(dir.file(base + ext), f.version, blockSize, "test");
}

inline void open(MemoTable& t, const testsupport::ScratchDir& dir, const Format& f, bool exclusive = true,
                 const std::string& base = "notas")
{
    t.dbfPath = dir.file(base + ".dbf");
    t.memoPath = dir.file(base + (f.version == 0xF5 ? ".fpt" : ".dbt"));
    engine::SetFileSharingMode(exclusive ? platform::fmode::kExclusiveReadWrite : platform::fmode::kSharedReadWrite);
    t.table.fileName = t.dbfPath;
    engine::OpenDbf(t.table);
    ASSERT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
    engine::OpenMemofile(t.table, t.memo, dir.file(base), exclusive);
    ASSERT_EQ(engine::ErrorCode(), 0) << engine::LastErrorText();
    ASSERT_TRUE(t.memo);
}

// The memo block stored in record n's NOTAS field.
inline std::int32_t storedBlock(const std::string& dbfBytes, int n)
{
    const std::size_t headerLength = 32 + 32 * 2 + 1;
    const std::string field = dbfBytes.substr(headerLength + (n - 1) * 21 + 11, 10);
    return field.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(field);
}

inline std::string le32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * i));
    return s;
}

inline std::string be32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (8 * (3 - i)));
    return s;
}

// Engine switches as the program runs them: errors kept in the slot.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
    }
    void TearDown() override
    {
        engine::EngineStartup();
        engine::SetImmediateErrors(false);
    }
    testsupport::ScratchDir dir;
};

}  // namespace memofixture
