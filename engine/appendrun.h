#pragma once
// Appends gathered in memory: the records of a table this process holds alone go to the
// file in large blocks instead of one write each, with the same bytes at the same places
// as Append writes them; the header and the end-of-file mark follow at the close as ever.
// Only for an area open exclusively, without an index open and without a memo file; on
// any other area the run appends each record at once through Append.
#include <cstdint>
#include <vector>

namespace engine {

class AppendRun {
public:
    // On the current area.
    AppendRun();
    // Records still pending are dropped and the area's count goes back to the records the
    // file holds, so that the header a close writes claims no record that is not there.
    ~AppendRun();
    AppendRun(const AppendRun&) = delete;
    AppendRun& operator=(const AppendRun&) = delete;

    bool Buffered() const { return buffered_; }
    // As Append: the current area's value slots as a new record, a failure in the
    // engine's error slot. The run's area must be the current one.
    void Add();
    // Writes what is pending. False with the error in the engine's slot and the area's
    // count back at the records the file holds.
    bool Flush();

    // A block written once this much is pending.
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

private:
    void dropPending();

    int area_;
    bool buffered_ = false;
    std::vector<std::uint8_t> pending_;
    std::int64_t pendingAt_ = 0;
    std::int32_t countOnDisk_ = 0;
};

}  // namespace engine
