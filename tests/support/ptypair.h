#pragma once
// A pair of pseudo-terminals joined by socat, standing in for a serial or parallel cable:
// the program writes to one end (the device a port of [Puertos] names) and the test
// reads and answers at the other. The pair is ready once socat says it has started its
// transfer loop (read from its log through a pipe); reads wait for bytes, bounded only by a
// deadline for a run that went wrong (stretched by the time scale, escalatiempo.h).
#include <chrono>
#include <string>

namespace testsupport {

class PtyPair {
public:
    // Both links are made in `folder`.
    explicit PtyPair(const std::string& folder);
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    // The program's end, as a device file to name in [Puertos].
    const std::string& device() const { return device_; }

    // Everything the program sent since the last take: a marker is written into the
    // program's end, and the test's end is read up to it, so bytes the program wrote
    // before are all there and nothing is waited for by the clock.
    std::string take();
    // Reads the test's end until `count` bytes came (false when the deadline passed).
    bool read(std::string& out, std::size_t count, std::chrono::seconds bound = std::chrono::seconds(30));
    // Sends bytes from the test's end to the program.
    void send(const std::string& bytes);

private:
    int pid_ = -1;
    int log_ = -1;
    int far_ = -1;  // the test's end, open for the whole test
    std::string device_;
    std::string farName_;
    std::string pending_;
};

}  // namespace testsupport
