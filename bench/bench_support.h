// What the benchmarks share: the programs they run and how they report
// (frames per second and the real-time factor: seconds of audio processed per
// second of wall time).
#pragma once

#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

inline void reportRealTime(benchmark::State& state, int sampleRate, int blockSize) {
    const double frames = static_cast<double>(state.iterations()) * blockSize;
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    state.counters["x_realtime"] = benchmark::Counter(frames / sampleRate, benchmark::Counter::kIsRate);
}

constexpr int kFactoryPrograms = 16;

inline std::vector<std::int64_t> allPrograms() {
    std::vector<std::int64_t> programs;
    for (int p = 0; p < kFactoryPrograms; ++p) programs.push_back(p);
    return programs;
}

}  // namespace bench
