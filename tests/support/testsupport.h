#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string path_;
};

// Runs a program (full path, then its arguments; no shell) and collects what it wrote
// to standard output (standard error goes to the test log).
struct ProgramResult {
    int exitCode = -1;
    std::string output;
};
ProgramResult runProgram(const std::vector<std::string>& args);

// Runs the lock probe (a second process) with arguments and returns what it printed.
std::string runProbe(const std::vector<std::string>& args);

// A probe that keeps a file open (and optionally a range locked) until destroyed.
class ProbeHolder {
public:
    explicit ProbeHolder(const std::vector<std::string>& args);
    ~ProbeHolder();
    ProbeHolder(const ProbeHolder&) = delete;
    ProbeHolder& operator=(const ProbeHolder&) = delete;
    // What the probe said when it was ready ("ready <code>").
    const std::string& greeting() const { return greeting_; }

private:
    int pid_ = -1;
    int toChild_ = -1;
    std::string greeting_;
};

// A program started with pipes on its standard input and output, asked one line at a
// time: each question is a line, each answer the next line it prints. Its input is
// closed (after a last "quit" line) when the session ends.
//
// A second desktop is stepped through these pipes alone, never by the clock: a probe
// that must start together with others says it is ready and blocks on one release
// byte (probestep.h's awaitRelease), and reports its progress as lines the test waits
// for. A deadline given to answer() only bounds a run that went wrong.
class ProgramSession {
public:
    explicit ProgramSession(const std::vector<std::string>& args);  // full path first
    ~ProgramSession();
    ProgramSession(const ProgramSession&) = delete;
    ProgramSession& operator=(const ProgramSession&) = delete;
    std::string ask(const std::string& line);
    // The next line it prints, without asking anything (a command answered by several).
    std::string next();
    // The same waited for until `deadline`: kNoAnswer when none came by then.
    std::string next(std::chrono::steady_clock::time_point deadline);
    static constexpr const char* kNoAnswer = "(no answer)";
    // A line sent without waiting for the answer.
    void tell(const std::string& line);
    // One release byte (no line): a probe blocked in awaitRelease() goes on.
    void release();
    // The next line it prints, waited for until `deadline`: false when none came by then
    // (or its output ended first).
    bool answer(std::string& line, std::chrono::steady_clock::time_point deadline);
    // Ends it at once with SIGKILL, as a desktop that loses power or is killed, and waits
    // for it; what it printed before is still there to read.
    void kill();
    // Everything it printed that was not yet taken, up to the end of its output (after
    // kill() or its own end), the last line possibly cut short; false when its output
    // had not ended by `deadline` (`all` then holds what came).
    bool rest(std::string& all, std::chrono::steady_clock::time_point deadline);
    // Ends the session now as the destructor would (a last "quit" line, its input closed)
    // and waits for the program: its exit code, -1 when it was killed or did not exit.
    int finish();

private:
    int pid_ = -1;
    int toChild_ = -1;
    int fromChild_ = -1;
    std::string pending_;  // what it printed after the last line taken
};

}  // namespace testsupport
