// Four desktops (vendaro_stressprobe processes) append, rewrite and delete records of one
// shared indexed table with memos at once for a few seconds. Afterwards every record a
// desktop reported as written is there exactly once with the values and memo of its last
// reported version, nothing else is there, and every tag equals a rebuild.
#include <iostream>
#include <thread>

#include "tests/engine/stresscheck.h"

using namespace engine;

namespace {
using stress = stresscheck::SharedTableTest;
}  // namespace

TEST_F(stress, fourDesktopsWritingOneIndexedTableWithMemosLoseNothing)
{
    const std::string path = makeTable("stock.dbf");
    constexpr int kDesktops = 4;
    std::vector<testsupport::ProgramResult> results(kDesktops);
    {
        std::vector<std::thread> desktops;
        for (int d = 0; d < kDesktops; ++d)
            desktops.emplace_back([&, d] {
                results[static_cast<std::size_t>(d)] = testsupport::runProgram(
                    {VENDARO_STRESSPROBE, path, std::to_string(d + 1), "3", std::to_string(1000 + d), "deletes"});
            });
        for (auto& t : desktops) t.join();
    }
    stresscheck::Reports reports;
    for (int d = 0; d < kDesktops; ++d) {
        EXPECT_EQ(results[static_cast<std::size_t>(d)].exitCode, 0) << "desktop " << d + 1;
        stresscheck::Read(reports, results[static_cast<std::size_t>(d)].output);
    }
    EXPECT_TRUE(reports.errors.empty()) << reports.errors.size() << " failed writes, the first: " << reports.errors[0];
    ASSERT_GT(reports.appends, kDesktops);

    openExclusive(path);
    const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
    EXPECT_EQ(rows.size(), static_cast<std::size_t>(reports.appends));  // nothing unreported
    std::map<std::string, int> seen;
    for (const auto& s : rows) {
        EXPECT_TRUE(stresscheck::Whole(s));
        ++seen[s.code];
    }
    int rewrites = 0, deletes = 0;
    for (const auto& [code, r] : reports.records) {
        EXPECT_EQ(seen[code], 1) << code;
        ASSERT_GE(r.record, 1);
        ASSERT_LE(r.record, static_cast<std::int32_t>(rows.size())) << code;
        const stresscheck::Stored& s = rows[static_cast<std::size_t>(r.record - 1)];
        EXPECT_EQ(s.code, code) << "record " << r.record;
        EXPECT_EQ(s.version, r.version) << code;
        EXPECT_EQ(s.deleted, r.deleted) << code;
        rewrites += r.version - 1;
        deletes += r.deleted ? 1 : 0;
    }
    EXPECT_GT(rewrites, 0);
    EXPECT_GT(deletes, 0);

    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag;
    Reindex();
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "rebuilt tag " << tag;
    std::cout << kDesktops << " desktops: " << reports.appends << " appends, " << rewrites << " rewrites, " << deletes
              << " deletes in 3 s\n";
}
