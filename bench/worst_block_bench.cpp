// The slowest single block against the median block (44.1 kHz, 512 frames):
// a real-time host has to budget for the worst block, not the average. Block
// times are taken on the wall clock (what the host sees) and on the thread's
// CPU clock (the engine's own share).
#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/effect_runner.h"
#include "plugin/engine/parameters.h"

namespace {

// The calling thread's CPU time: unlike the wall clock it leaves out the time the
// system gave to other work, so its maximum is the engine's own slowest block.
double threadCpuMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}

// Median, 99.9th percentile and maximum of the block times, as counters.
void reportSpread(benchmark::State& state, const std::string& prefix, std::vector<double>& microseconds) {
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&microseconds](double fraction) {
        return microseconds[static_cast<std::size_t>(fraction * static_cast<double>(microseconds.size() - 1))];
    };
    state.counters[prefix + "median_us"] = at(0.5);
    state.counters[prefix + "p999_us"] = at(0.999);
    state.counters[prefix + "max_us"] = microseconds.back();
    state.counters[prefix + "max_over_median"] = microseconds.back() / at(0.5);
}

// Arguments: program, automation (1: the delay time and feedback move twice a second,
// so that the deferred delay change and its re-seating are part of the run).
void BM_WorstBlock(benchmark::State& state) {
    const auto program = static_cast<int>(state.range(0));
    const bool automated = state.range(1) != 0;
    constexpr int kRate = 44100, kBlock = 512;
    constexpr int kBlocksBetweenMoves = kRate / 2 / kBlock;
    bench::EffectRunner runner(program, kRate, kBlock);
    runner.processSignalSeconds(1.0);

    std::vector<double> wall, cpu;
    wall.reserve(static_cast<std::size_t>(state.max_iterations));
    cpu.reserve(static_cast<std::size_t>(state.max_iterations));
    long long block = 0;
    for (auto _ : state) {
        if (automated && ++block % kBlocksBetweenMoves == 0) {
            const bool odd = (block / kBlocksBetweenMoves) % 2 != 0;
            runner.setParameter(corvane::param::kDlyTime, odd ? 0.1f : 0.2f);
            runner.setParameter(corvane::param::kFbck, odd ? 0.5f : 0.7f);
        }
        const auto started = std::chrono::steady_clock::now();
        const double cpuStarted = threadCpuMicroseconds();
        runner.processSignalBlock();
        cpu.push_back(threadCpuMicroseconds() - cpuStarted);
        wall.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
    }
    bench::reportRealTime(state, kRate, kBlock);
    state.SetLabel(runner.programName());
    if (wall.empty()) return;
    reportSpread(state, "", wall);
    reportSpread(state, "cpu_", cpu);
}

BENCHMARK(BM_WorstBlock)
    ->ArgNames({"program", "automated"})
    ->ArgsProduct({bench::allPrograms(), {0, 1}})
    ->UseRealTime();

}  // namespace
