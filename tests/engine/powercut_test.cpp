// A desktop that loses power: a writer (vendaro_stressprobe) appending and rewriting
// records of a shared indexed table with memos is killed with SIGKILL at a random moment,
// again and again. After each cut the table reopens, every record whose post had returned
// is there, whole, at its place and at its reported version (or the next one, when the
// cut came between a rewrite and its report), and a reindex makes every tag consistent.
// Then the next writer goes on with the same files.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <iostream>
#include <random>
#include <thread>

#include "tests/engine/stresscheck.h"
#include "tests/support/testsupport.h"

using namespace engine;

namespace {

// Starts the probe with its output on a pipe, lets it write for `ms` milliseconds and
// kills it; answers the whole lines it had written.
std::string runAndKill(const std::vector<std::string>& args, int ms)
{
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    std::vector<std::string> storage(args);
    std::vector<char*> av;
    for (auto& s : storage) av.push_back(s.data());
    av.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], 1);
        ::execv(av[0], av.data());
        ::_exit(127);
    }
    ::close(out[1]);
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string output;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    output.erase(output.rfind('\n') == std::string::npos ? 0 : output.rfind('\n') + 1);  // a cut line
    return output;
}

class powercut : public ::testing::Test {
protected:
    testsupport::ScratchDir dir;

    void SetUp() override
    {
        EngineStartup();
        SetImmediateErrors(false);
        SetFlushOnWriteState(false);
    }
    void TearDown() override
    {
        CloseAllAreas();
        EngineStartup();
    }

    static void openExclusive(const std::string& path)
    {
        Select(1);
        UseRequest r;
        r.path = path;
        r.exclusive = true;
        Use(r);
        ASSERT_EQ(ErrorCode(), 0) << LastErrorText();
    }
};

}  // namespace

TEST_F(powercut, aWriterKilledAtRandomMomentsLosesNoRecordWhosePostReturned)
{
    std::vector<TDbfField> fields(4);
    fields[0].name = "CODIGO", fields[0].type = 'C', fields[0].length = 10;
    fields[1].name = "NUM", fields[1].type = 'N', fields[1].length = 10;
    fields[2].name = "VERSION", fields[2].type = 'N', fields[2].length = 4;
    fields[3].name = "NOTAS", fields[3].type = 'M', fields[3].length = 10;
    const std::string path = dir.file("caja.dbf");
    {
        TDbfTable t;
        CreateDbf(t, path, fields);
    }
    openExclusive(path);
    ASSERT_TRUE(MakeIndexAndOpen(stresstable::Tags(), "")) << LastErrorText();
    CloseArea();

    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    stresscheck::Reports reports;
    constexpr int kCuts = 8;
    for (int cut = 1; cut <= kCuts; ++cut) {
        SCOPED_TRACE("cut " + std::to_string(cut));
        const int ms = 150 + static_cast<int>(random() % 400);
        stresscheck::Read(reports, runAndKill({VENDARO_STRESSPROBE, path, "1", "60", std::to_string(random())}, ms));
        ASSERT_TRUE(reports.errors.empty()) << reports.errors[0];

        openExclusive(path);
        const std::vector<stresscheck::Stored> rows = stresscheck::ReadTable();
        std::map<std::string, int> seen;
        for (const auto& s : rows) {
            EXPECT_TRUE(stresscheck::Whole(s));
            ++seen[s.code];
        }
        // At most the one append under way at each cut is there without its report.
        EXPECT_LE(rows.size(), static_cast<std::size_t>(reports.appends + cut));
        for (const auto& [code, r] : reports.records) {
            EXPECT_EQ(seen[code], 1) << code;
            ASSERT_LE(r.record, static_cast<std::int32_t>(rows.size())) << code;
            const stresscheck::Stored& s = rows[static_cast<std::size_t>(r.record - 1)];
            EXPECT_EQ(s.code, code) << "record " << r.record;
            EXPECT_TRUE(s.version == r.version || s.version == r.version + 1) << code << " " << s.version;
        }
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
