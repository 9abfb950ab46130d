// Throughput of every factory program, and of the echo tail after loud input
// (where recursive paths decay towards denormal numbers).
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "bench/effect_runner.h"

namespace {

using bench::EffectRunner;

// Arguments: program, block size, sample rate.
void BM_Throughput(benchmark::State& state) {
    const auto program = static_cast<int>(state.range(0));
    const auto blockSize = static_cast<int>(state.range(1));
    const auto sampleRate = static_cast<int>(state.range(2));
    EffectRunner runner(program, sampleRate, blockSize);
    runner.processSignalSeconds(1.0);  // past the first delay seating, tape filled
    for (auto _ : state) runner.processSignalBlock();
    bench::reportRealTime(state, sampleRate, blockSize);
    state.SetLabel(runner.programName());
}

BENCHMARK(BM_Throughput)
    ->ArgNames({"program", "block", "rate"})
    ->ArgsProduct({bench::allPrograms(), {64, 512, 4096}, {44100}})
    ->ArgsProduct({bench::allPrograms(), {512}, {96000}})
    ->UseRealTime();

// Argument: program. Two seconds of full-scale noise, then silence from the first
// timed block on: the timed run covers the whole decay of the echo and the filters.
void BM_SilenceTail(benchmark::State& state) {
    const auto program = static_cast<int>(state.range(0));
    EffectRunner runner(program, 44100, 512);
    runner.processLoudSeconds(2.0);
    for (auto _ : state) runner.processSilentBlock();
    bench::reportRealTime(state, 44100, 512);
    state.SetLabel(runner.programName());
}

BENCHMARK(BM_SilenceTail)->ArgNames({"program"})->ArgsProduct({bench::allPrograms()})->UseRealTime();

}  // namespace
