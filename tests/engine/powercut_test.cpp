// A desktop that loses power: a writer (vendaro_stressprobe) appending and rewriting
// records of a shared indexed table with memos is killed with SIGKILL at a random moment
// (as soon as a random number of its writes have reported, wherever it then stands in
// the next ones), again and again. After each cut the table reopens, every record whose
// post had returned is there, whole (values and memo of one version), at its place and at
// least at its reported version, and a reindex makes every tag consistent. Then the next
// writer goes on with the same files, and must get going: the one before may have died
// inside an index write section.
#include <chrono>
#include <iostream>
#include <random>

#include "tests/engine/stresscheck.h"
#include "tests/support/escalatiempo.h"

using namespace engine;

namespace {

// Starts the writer, releases it, waits until it has reported `writes` writes (within a
// bound: a writer that cannot write is a failure) and kills it at once; answers the whole
// lines it had written, or "E" with what went wrong.
std::string runAndKill(const std::vector<std::string>& args, int writes)
{
    testsupport::ProgramSession writer(args);
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(60));
    const std::string greeting = writer.next(deadline);
    if (greeting != "ready") return "E start|0|" + greeting + "\n";
    writer.release();
    std::string output;
    for (int i = 0; i < writes; ++i) {
        const std::string line = writer.next(deadline);
        if (line == testsupport::ProgramSession::kNoAnswer) break;
        output += line + "\n";
    }
    writer.kill();
    std::string after;
    writer.rest(after, deadline);
    output += after;
    output.erase(output.rfind('\n') == std::string::npos ? 0 : output.rfind('\n') + 1);  // a cut line
    return output;
}

using powercut = stresscheck::SharedTableTest;

}  // namespace

TEST_F(powercut, aWriterKilledAtRandomMomentsLosesNoRecordWhosePostReturned)
{
    const std::string path = makeTable("caja.dbf");
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    stresscheck::Reports reports;
    constexpr int kCuts = 8;
    for (int cut = 1; cut <= kCuts; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        // The writer must get going after every cut (the one before may have died inside
        // an index write section); then it is cut after some more writes, mid-way.
        const int before = reports.writes;
        const int writes = 5 + static_cast<int>(random() % 20);
        stresscheck::Read(reports, runAndKill({VENDARO_STRESSPROBE, path, "1", "0", std::to_string(random())}, writes));
        ASSERT_TRUE(reports.errors.empty()) << reports.errors[0];
        ASSERT_GE(reports.writes - before, writes) << "the writer made no progress";

        openExclusive(path);
        const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
        std::map<std::string, int> seen;
        for (const auto& s : rows) {
            EXPECT_TRUE(stresscheck::Whole(s));
            ++seen[s.code];
        }
        // At most the one append under way at each cut is there without its report.
        EXPECT_LE(rows.size(), static_cast<std::size_t>(reports.appends + cut));
        // A rewrite cut after its write and before its report leaves a newer version
        // than reported (and the next writer goes on from it): one at most per cut.
        int unreported = 0;
        for (const auto& [code, r] : reports.records) {
            EXPECT_EQ(seen[code], 1) << code;
            ASSERT_LE(r.record, static_cast<std::int32_t>(rows.size())) << code;
            const stresscheck::Stored& s = rows[static_cast<std::size_t>(r.record - 1)];
            EXPECT_EQ(s.code, code) << "record " << r.record;
            EXPECT_GE(s.version, r.version) << code;
            unreported += s.version - r.version;
        }
        EXPECT_LE(unreported, cut);
        // The mend after a cut: the index rebuilt from its own tag definitions.
        ASSERT_TRUE(SetIndexTo("")) << LastErrorText();
        Reindex();
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
        for (int tag = 1; tag <= 3; ++tag)
            EXPECT_EQ(stresscheck::Walk(tag), stresscheck::ExpectedOrder(rows, tag)) << "tag " << tag;
        CloseArea();
    }
    int rewrites = 0;
    for (const auto& [code, r] : reports.records) rewrites += r.version - 1;
    EXPECT_GT(reports.appends, 0);
    EXPECT_GT(rewrites, 0);
    std::cout << kCuts << " cuts after " << reports.appends << " reported appends and " << rewrites
              << " reported rewrites\n";
}
