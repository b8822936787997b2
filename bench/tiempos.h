#pragma once
// The spread of a benchmark's own timings: median, 95th and 99th percentiles and the slowest, as
// counters of the run.
#include <algorithm>
#include <vector>

#include <benchmark/benchmark.h>

namespace benchtiempos {

inline void Informar(benchmark::State& state, std::vector<double> ms)
{
    if (ms.empty()) return;
    std::sort(ms.begin(), ms.end());
    const auto percentil = [&](double p) {
        return ms[std::min(ms.size() - 1, static_cast<std::size_t>(p * static_cast<double>(ms.size())))];
    };
    state.counters["median_ms"] = percentil(0.5);
    state.counters["p95_ms"] = percentil(0.95);
    state.counters["p99_ms"] = percentil(0.99);
    state.counters["max_ms"] = ms.back();
}

}  // namespace benchtiempos
