// The slowest single block against the median block (44.1 kHz, 512 frames):
// a render host has to budget for the worst block, not the average.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_support.h"
#include "bench/effect_runner.h"
#include "plugin/engine/parameters.h"

namespace {

// Arguments: program, automation (1: the delay time and feedback move twice a second,
// so that the deferred delay change and its re-seating are part of the run).
void BM_WorstBlock(benchmark::State& state) {
    const auto program = static_cast<int>(state.range(0));
    const bool automated = state.range(1) != 0;
    constexpr int kRate = 44100, kBlock = 512;
    constexpr int kBlocksBetweenMoves = kRate / 2 / kBlock;
    bench::EffectRunner runner(program, kRate, kBlock);
    runner.processSignalSeconds(1.0);

    std::vector<double> microseconds;
    microseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    long long block = 0;
    for (auto _ : state) {
        if (automated && ++block % kBlocksBetweenMoves == 0) {
            const bool odd = (block / kBlocksBetweenMoves) % 2 != 0;
            runner.setParameter(kDlyTime, odd ? 0.1f : 0.2f);
            runner.setParameter(kFbck, odd ? 0.5f : 0.7f);
        }
        const auto started = std::chrono::steady_clock::now();
        runner.processSignalBlock();
        microseconds.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    bench::reportRealTime(state, kRate, kBlock);
    state.SetLabel(runner.programName());
    if (microseconds.empty()) return;
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&microseconds](double fraction) {
        return microseconds[static_cast<std::size_t>(fraction * static_cast<double>(microseconds.size() - 1))];
    };
    const double median = at(0.5);
    const double worst = microseconds.back();
    state.counters["median_us"] = median;
    // The 99.9th percentile tells the engine's own slow blocks from the rare
    // preemption by the system, which only the maximum sees.
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = worst;
    state.counters["max_over_median"] = worst / median;
}

BENCHMARK(BM_WorstBlock)
    ->ArgNames({"program", "automated"})
    ->ArgsProduct({bench::allPrograms(), {0, 1}})
    ->UseRealTime();

}  // namespace
