#pragma once
// A pole display at the far end of a pseudo-terminal, for the benchmarks of the screens that
// write to one.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

namespace benchvisor {

// A thread takes every byte the screen writes to it, as the display would.
class Visor {
public:
    Visor()
    {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        device_ = ptsname(master_);
        // Its own end kept open, so the reads wait for bytes between the screen's writes.
        esclavo_ = ::open(device_.c_str(), O_RDWR | O_NOCTTY);
        lector_ = std::thread([this] {
            char b[256];
            while (::read(master_, b, sizeof b) > 0) ++lecturas_;
        });
    }
    ~Visor()
    {
        if (esclavo_ >= 0) ::close(esclavo_);  // the far end's reads end
        if (lector_.joinable()) lector_.join();
        if (master_ >= 0) ::close(master_);
    }
    const std::string& device() const { return device_; }
    long lecturas() const { return lecturas_.load(); }

private:
    int master_ = -1, esclavo_ = -1;
    std::string device_;
    std::thread lector_;
    std::atomic<long> lecturas_{0};
};

}  // namespace benchvisor
