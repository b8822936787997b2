// Four desktops (vendaro_stressprobe processes) append, rewrite and delete records of one
// shared indexed table with memos at once, released together, a fixed number of writes
// each. Afterwards every record a desktop reported as written is there exactly once with
// the values and memo of its last reported version, nothing else is there, every tag
// equals a rebuild.
#include <chrono>
#include <iostream>
#include <memory>

#include "tests/engine/stresscheck.h"
#include "tests/support/escalatiempo.h"

using namespace engine;

namespace {
using stress = stresscheck::SharedTableTest;
}  // namespace

TEST_F(stress, fourDesktopsWritingOneIndexedTableWithMemosLoseNothing)
{
    const std::string path = makeTable("stock.dbf");
    constexpr int kDesktops = 4;
    constexpr int kWrites = 150;
    std::vector<std::unique_ptr<testsupport::ProgramSession>> desktops;
    for (int d = 0; d < kDesktops; ++d)
        desktops.push_back(std::make_unique<testsupport::ProgramSession>(
            std::vector<std::string>{VENDARO_STRESSPROBE, path, std::to_string(d + 1), std::to_string(kWrites),
                                     std::to_string(1000 + d), "deletes"}));
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(120));
    for (auto& desktop : desktops) ASSERT_EQ(desktop->next(deadline), "ready");
    for (auto& desktop : desktops) desktop->release();
    std::vector<std::string> outputs(kDesktops);
    for (int d = 0; d < kDesktops; ++d) {
        auto& desktop = *desktops[static_cast<std::size_t>(d)];
        EXPECT_TRUE(desktop.rest(outputs[static_cast<std::size_t>(d)], deadline)) << "desktop " << d + 1 << " is stuck";
        if (::testing::Test::HasFailure()) desktop.kill();
        EXPECT_EQ(desktop.finish(), 0) << "desktop " << d + 1;
    }
    stresscheck::Reports reports;
    for (const std::string& output : outputs) stresscheck::Read(reports, output);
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
    // How often the file passes from one desktop's record to another's: how much they
    // wrote side by side (shown, not required: a scheduler may run them one by one).
    int changes = 0;
    for (std::size_t i = 1; i < rows.size(); ++i) changes += rows[i].code.substr(0, 2) != rows[i - 1].code.substr(0, 2);

    ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag;
    Reindex();
    ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    for (int tag = 1; tag <= 3; ++tag)
        EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "rebuilt tag " << tag;
    std::cout << kDesktops << " desktops: " << reports.appends << " appends, " << rewrites << " rewrites, " << deletes
              << " deletes; the desktop changes " << changes << " times along the file\n";
}
