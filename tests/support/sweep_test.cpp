// The sample of a kill sweep: the first and the last point in every run, an odd step so
// that neighbouring points of the sample differ in parity, no more than the budget asks,
// and every point visited by some seed.
#include "tests/support/sweep.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace {

using testsupport::Sweep;

struct Case {
    long last, budget;
};

TEST(sweep, everySeedKeepsTheEndsAndTheSeedsTogetherVisitEveryPoint)
{
    for (const Case c : {Case{118, 16}, Case{117, 16}, Case{59, 8}, Case{16, 16}, Case{7, 16}, Case{2, 1}, Case{1, 1}}) {
        SCOPED_TRACE(std::to_string(c.last) + " points, budget " + std::to_string(c.budget));
        const long step = Sweep::Step(c.last, c.budget);
        EXPECT_EQ(step % 2, 1);
        EXPECT_LE((c.last + step - 1) / step, c.budget) << "step " << step;
        EXPECT_TRUE(step == 1 || (c.last + step - 3) / (step - 2) > c.budget) << "a smaller odd step fits: " << step;
        std::set<long> visited;
        for (unsigned long seed = 0; seed < 3 * static_cast<unsigned long>(step); ++seed) {
            const std::vector<long> points = Sweep::Sample(c.last, c.budget, seed);
            ASSERT_FALSE(points.empty());
            EXPECT_EQ(points.front(), 1);
            EXPECT_EQ(points.back(), c.last);
            EXPECT_LE(points.size(), static_cast<std::size_t>(c.budget) + 2);
            for (std::size_t i = 1; i < points.size(); ++i) {
                EXPECT_LT(points[i - 1], points[i]) << "seed " << seed;
                // The stepped points, between the two ends, alternate in parity.
                if (i >= 2 && i + 1 < points.size()) {
                    EXPECT_EQ(points[i] - points[i - 1], step) << "seed " << seed;
                }
            }
            visited.insert(points.begin(), points.end());
        }
        EXPECT_EQ(visited.size(), static_cast<std::size_t>(c.last)) << "some point no seed visits";
    }
}

TEST(sweep, theMainBuildVisitsEveryPointAndASanitizedRunTheSampleOfItsSeed)
{
    ::setenv("VENDARO_SWEEP_SEED", "12345", 1);
    const Sweep sweep(118, 16);
    ::unsetenv("VENDARO_SWEEP_SEED");
    if (testsupport::kSanitized) {
        EXPECT_EQ(sweep.seed(), 12345u);
        EXPECT_EQ(sweep.points(), Sweep::Sample(118, 16, 12345));
        EXPECT_NE(sweep.text().find("VENDARO_SWEEP_SEED=12345"), std::string::npos) << sweep.text();
    } else {
        ASSERT_EQ(sweep.points().size(), 118u);
        for (long n = 1; n <= 118; ++n) EXPECT_EQ(sweep.points()[static_cast<std::size_t>(n - 1)], n);
    }
}

}  // namespace
