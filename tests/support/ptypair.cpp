/*
 * Runs socat as a child process that joins two pseudo-terminals, and works the test's end of the
 * pair. The constructor returns only once socat's log reports that it is transferring. read() and
 * take() both gather incoming bytes in pending_ and consume them from its front, so what one
 * leaves over the next call gets first. The destructor stops socat and reaps it.
 */
#include "tests/support/ptypair.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include "tests/support/escalatiempo.h"

namespace testsupport {

namespace {

// take() cuts at the first occurrence, so the program's own output must not contain this sequence.
constexpr const char* kMarker = "\x02<fin de prueba>\x03";

// Never negative, because poll() takes a negative timeout as waiting for ever.
int remainingMs(std::chrono::steady_clock::time_point deadline)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

PtyPair::PtyPair(const std::string& folder)
{
    static std::atomic<int> serial{0};
    // Names unique in the machine: the serial-port layer may lock a device by its name.
    const std::string stem = folder + "/pty" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    device_ = stem + "a";
    farName_ = stem + "b";
    int p[2];
    // Close-on-exec keeps these two descriptors out of socat; the copy dup2() makes on descriptor
    // 2 does not inherit the flag, so the log still gets through.
    if (::pipe2(p, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    // Raw and without echo, so bytes cross unchanged and none come back to their sender. The link
    // gives the terminal a name known beforehand.
    const std::string a = "pty,raw,echo=0,link=" + device_;
    const std::string b = "pty,raw,echo=0,link=" + farName_;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(p[1], 2);
        ::execlp("socat", "socat", "-d", "-d", a.c_str(), b.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(p[1]);
    // With the parent's write end closed, read() returns 0 as soon as socat exits, even when it
    // could not be run, instead of the wait lasting until the deadline.
    log_ = p[0];
    if (pid_ < 0) throw std::runtime_error("fork failed");
    // Ready when socat reports its transfer loop: both ends and their links exist then.
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(30));
    std::string said;
    // Searches all the text so far, as the phrase may arrive split over two reads.
    while (said.find("starting data transfer loop") == std::string::npos) {
        pollfd pf{log_, POLLIN, 0};
        if (::poll(&pf, 1, remainingMs(deadline)) <= 0) throw std::runtime_error("socat did not start: " + said);
        char buf[512];
        const ssize_t n = ::read(log_, buf, sizeof buf);
        if (n <= 0) throw std::runtime_error("socat ended: " + said);
        said.append(buf, static_cast<std::size_t>(n));
    }
    far_ = ::open(farName_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (far_ < 0) throw std::runtime_error("cannot open " + farName_);
}

PtyPair::~PtyPair()
{
    if (far_ >= 0) ::close(far_);
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        int st = 0;
        ::waitpid(pid_, &st, 0);
    }
    // Closed after the wait, so socat never writes its last log lines into a pipe without a
    // reader.
    if (log_ >= 0) ::close(log_);
}

bool PtyPair::read(std::string& out, std::size_t count, std::chrono::seconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(bound);
    while (pending_.size() < count) {
        pollfd pf{far_, POLLIN, 0};
        if (::poll(&pf, 1, remainingMs(deadline)) <= 0) break;
        char buf[1024];
        const ssize_t n = ::read(far_, buf, sizeof buf);
        if (n > 0) pending_.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    }
    // On a timeout `out` still gets what came, and those bytes are consumed. With "abcdef" pending
    // and a count of 4, `out` is "abcd" and "ef" stays.
    const std::size_t k = std::min(count, pending_.size());
    out = pending_.substr(0, k);
    pending_.erase(0, k);
    return k == count;
}

std::string PtyPair::take()
{
    const int fd = ::open(device_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + device_);
    const std::string marker = kMarker;
    const ssize_t n = ::write(fd, marker.data(), marker.size());
    ::tcdrain(fd);
    ::close(fd);
    // Checked after the close, so throwing leaves no descriptor open.
    if (n != static_cast<ssize_t>(marker.size())) throw std::runtime_error("marker not written");
    const auto deadline = std::chrono::steady_clock::now() + testsupport::Scaled(std::chrono::seconds(30));
    std::size_t at;
    while ((at = pending_.find(marker)) == std::string::npos) {
        pollfd pf{far_, POLLIN, 0};
        if (::poll(&pf, 1, remainingMs(deadline)) <= 0) throw std::runtime_error("marker never came back");
        char buf[1024];
        const ssize_t r = ::read(far_, buf, sizeof buf);
        if (r > 0) pending_.append(buf, static_cast<std::size_t>(r));
    }
    std::string sent = pending_.substr(0, at);
    // The marker goes too; bytes after it stay for the next call.
    pending_.erase(0, at + marker.size());
    return sent;
}

void PtyPair::send(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A non-blocking write may accept only part, so the loop goes on from `done`.
        const ssize_t n = ::write(far_, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) throw std::runtime_error("send failed");
    }
}

}  // namespace testsupport
