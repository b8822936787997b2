#include "tests/support/testsupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

ScratchDir::ScratchDir()
{
    std::string templ = (fs::temp_directory_path() / "vendaro-test-XXXXXX").string();
    if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    path_ = templ;
}

ScratchDir::~ScratchDir()
{
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void ScratchDir::write(const std::string& name, const std::string& bytes) const
{
    std::ofstream out(file(name), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string ScratchDir::read(const std::string& name) const
{
    std::ifstream in(file(name), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

namespace {
std::vector<char*> argv(const std::vector<std::string>& args, std::vector<std::string>& storage)
{
    storage.clear();
    storage.push_back(VENDARO_LOCKPROBE);
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> v;
    for (auto& s : storage) v.push_back(s.data());
    v.push_back(nullptr);
    return v;
}

std::string readLine(int fd)
{
    std::string line;
    char c;
    while (::read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

// Starts a program (full path first) with `in` and `out` as its standard input and output
// (-1: the test's own); its process id, or -1 when it could not be started. posix_spawn,
// not fork: a sanitized test holds hundreds of megabytes of shadow and quarantine, and a
// fork copies their page tables for every probe and then has the test copy each page it
// writes while the child still shares it, which made a sweep of a hundred probes slow.
pid_t spawn(std::vector<std::string> args, int in, int out)
{
    std::vector<char*> av;
    for (auto& s : args) av.push_back(s.data());
    av.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    if (in >= 0) ::posix_spawn_file_actions_adddup2(&actions, in, 0);
    if (out >= 0) ::posix_spawn_file_actions_adddup2(&actions, out, 1);
    // The test ignores SIGPIPE (see spawnPiped); the program starts with the default.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    sigset_t pipeSignal;
    ::sigemptyset(&pipeSignal);
    ::sigaddset(&pipeSignal, SIGPIPE);
    ::posix_spawnattr_setsigdefault(&attributes, &pipeSignal);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, av[0], &actions, &attributes, av.data(), environ);
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}
}  // namespace

ProgramResult runProgram(const std::vector<std::string>& args)
{
    ProgramResult result;
    if (args.empty()) return result;
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    const pid_t pid = spawn(args, -1, out[1]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(out[0]);
        result.exitCode = 127;  // as a shell says of a program it could not start
        return result;
    }
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) result.output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string runProbe(const std::vector<std::string>& args)
{
    std::vector<std::string> full = {VENDARO_LOCKPROBE};
    full.insert(full.end(), args.begin(), args.end());
    std::string all = runProgram(full).output;
    while (!all.empty() && (all.back() == '\n' || all.back() == '\r')) all.pop_back();
    return all;
}

namespace {
// Starts a program with its standard input and output on pipes; answers its process id.
int spawnPiped(std::vector<std::string> args, int& toChild, int& fromChild)
{
    // Close-on-exec: a program started later must not hold this one's pipes open, or
    // this one would never see the end of its input.
    int in[2], out[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // A program that ended (or was killed) must fail the test through a failed write,
    // not end the test itself.
    ::signal(SIGPIPE, SIG_IGN);
    const pid_t pid = spawn(args, in[0], out[1]);
    ::close(in[0]);
    ::close(out[1]);
    if (pid < 0) {
        ::close(in[1]);
        ::close(out[0]);
        throw std::runtime_error("cannot start " + args.front());
    }
    toChild = in[1];
    fromChild = out[0];
    return pid;
}

// Closes the program's input (its signal to end) and waits for it: its exit code, or -1
// when it did not exit by itself.
int endPiped(int pid, int toChild, int fromChild, const char* lastWords)
{
    if (toChild >= 0) {
        ssize_t ignored = ::write(toChild, lastWords, std::strlen(lastWords));
        (void)ignored;
        ::close(toChild);
    }
    if (fromChild >= 0) ::close(fromChild);
    int status = 0;
    if (pid <= 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

ProbeHolder::ProbeHolder(const std::vector<std::string>& args)
{
    std::vector<std::string> storage;
    std::vector<std::string> full = {"hold"};
    full.insert(full.end(), args.begin(), args.end());
    argv(full, storage);
    int fromChild = -1;
    pid_ = spawnPiped(storage, toChild_, fromChild);
    greeting_ = readLine(fromChild);
    ::close(fromChild);
}

ProbeHolder::~ProbeHolder() { (void)endPiped(pid_, toChild_, -1, "q\n"); }

ProgramSession::ProgramSession(const std::vector<std::string>& args) { pid_ = spawnPiped(args, toChild_, fromChild_); }

ProgramSession::~ProgramSession() { finish(); }

int ProgramSession::finish()
{
    const int code = endPiped(pid_, toChild_, fromChild_, "quit\n");
    pid_ = toChild_ = fromChild_ = -1;
    return code;
}

std::string ProgramSession::next()
{
    std::string line;
    answer(line, std::chrono::steady_clock::time_point::max());
    return line;
}

std::string ProgramSession::next(std::chrono::steady_clock::time_point deadline)
{
    std::string line;
    return answer(line, deadline) ? line : kNoAnswer;
}

std::string ProgramSession::ask(const std::string& line)
{
    tell(line);
    std::string reply;
    answer(reply, std::chrono::steady_clock::time_point::max());
    return reply;
}

void ProgramSession::tell(const std::string& line)
{
    const std::string out = line + "\n";
    if (::write(toChild_, out.data(), out.size()) != static_cast<ssize_t>(out.size()))
        throw std::runtime_error("write to program failed");
}

void ProgramSession::release()
{
    const char go = 'g';
    if (::write(toChild_, &go, 1) != 1) throw std::runtime_error("release of program failed");
}

bool ProgramSession::answer(std::string& line, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline || fromChild_ < 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd p{fromChild_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left + 1, 60'000)));
        if (ready == 0) continue;  // the deadline decides
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return false;
        char buf[256];
        const ssize_t n = ::read(fromChild_, buf, sizeof buf);
        if (n <= 0) {
            // Its output ended: what came without a newline is its last line.
            if (pending_.empty()) return false;
            line.swap(pending_);
            pending_.clear();
            return true;
        }
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

void ProgramSession::kill()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    if (toChild_ >= 0) ::close(toChild_);
    toChild_ = -1;
}

bool ProgramSession::rest(std::string& all, std::chrono::steady_clock::time_point deadline)
{
    all.swap(pending_);
    pending_.clear();
    while (fromChild_ >= 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count();
        pollfd p{fromChild_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left + 1, 60'000)));
        if (ready == 0 || (ready < 0 && errno == EINTR)) continue;
        char buf[4096];
        const ssize_t n = ready < 0 ? -1 : ::read(fromChild_, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fromChild_);
            fromChild_ = -1;
            break;
        }
        all.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace testsupport
