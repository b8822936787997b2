#pragma once
// The points a kill-at-every-point sweep visits: a probe stopped before call n of some kind
// and killed there, for n in 1..last, each followed by the test's checks.
//
// The main build visits every point. Built with the sanitizers a point costs many times
// more (a sanitized probe started, run to its stop and killed, then the sanitized checks),
// so a run there visits a stepped sample: every k-th point from a seeded start, the first
// and the last point always in, k the smallest odd step that keeps the stepped points to
// `budget` (odd, so that a check a test picks by a point's parity comes both ways). Every
// start in 1..k comes from some seed, so over the runs every point is visited. What a
// test checks at a point is the same in both builds.
//
// The seed is printed at the start of the sweep and traced with each failure;
// VENDARO_SWEEP_SEED=<seed> replays the same points.
//
// Why the build, not the environment, decides: the cost is the sanitized code's, so the
// compiler's own mark of -fsanitize=address says it exactly, whichever configuration or
// runner builds and starts the test (the harden CMake, ctest, a sanitized test binary
// started by hand to replay a seed), and a main-build run can never be cut short by a
// variable left set in a shell.
#include <string>
#include <vector>

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitized = true;  // GCC's mark
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitized = true;  // clang's
#else
inline constexpr bool kSanitized = false;
#endif
#else
inline constexpr bool kSanitized = false;
#endif

class Sweep {
public:
    // Points 1..last: all of them, or built with the sanitizers a sample of about
    // `budget` of them (plus the first and the last) from this run's seed.
    Sweep(long last, long budget);

    // The step of a sample: the smallest odd k with ceil(last / k) <= budget.
    static long Step(long last, long budget);
    // The sample `seed` picks, whatever the build: the first point, every Step-th from
    // 1 + seed % Step, the last; ascending, without repeats.
    static std::vector<long> Sample(long last, long budget, unsigned long seed);

    const std::vector<long>& points() const { return points_; }
    unsigned long seed() const { return seed_; }
    // What this run visits, with the seed that replays it.
    const std::string& text() const { return text_; }

private:
    std::vector<long> points_;
    unsigned long seed_ = 0;
    std::string text_;
};

}  // namespace testsupport
