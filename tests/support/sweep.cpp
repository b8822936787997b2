/*
 * Picks the points of a sweep and prints the choice on construction. A plain build takes all of
 * 1..last; a sanitized one settles the seed first, then derives both points and text from it.
 */
#include "tests/support/sweep.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <random>

namespace testsupport {

long Sweep::Step(long last, long budget)
{
    budget = std::max(1L, budget);
    // For 118 and 16: 133 / 16 = 8, made 9 below. The floor of 1 keeps the constructor's modulo
    // valid when last is 0.
    long step = std::max(1L, (last + budget - 1) / budget);
    if (step % 2 == 0) ++step;
    return step;
}

std::vector<long> Sweep::Sample(long last, long budget, unsigned long seed)
{
    std::vector<long> points;
    if (last < 1) return points;
    const long step = Step(last, budget);
    points.push_back(1);
    // With step 9, seed 12345 leaves 6: 7, 16 up to 115. Remainder 0 starts at 1, already stored.
    for (long n = 1 + static_cast<long>(seed % static_cast<unsigned long>(step)); n <= last; n += step)
        if (n != 1) points.push_back(n);
    if (points.back() != last) points.push_back(last);
    return points;
}

Sweep::Sweep(long last, long budget)
{
    const std::string range = "points 1.." + std::to_string(last);
    if (!kSanitized) {
        for (long n = 1; n <= last; ++n) points_.push_back(n);
        text_ = "sweep of " + range + ": every point";
    } else {
        const char* given = std::getenv("VENDARO_SWEEP_SEED");
        // Text that is not a number reads as seed 0.
        seed_ = given && *given ? std::strtoul(given, nullptr, 10) : std::random_device{}();
        points_ = Sample(last, budget, seed_);
        const long step = Step(last, budget);
        text_ = "sweep of " + range + ", sanitized: one point in " + std::to_string(step) + " from " +
                std::to_string(1 + static_cast<long>(seed_ % static_cast<unsigned long>(step))) +
                ", the first and the last (" + std::to_string(points_.size()) +
                " points; VENDARO_SWEEP_SEED=" + std::to_string(seed_) + " replays them)";
    }
    std::cout << "[  SWEEP   ] " << text_ << std::endl;
}

}  // namespace testsupport
