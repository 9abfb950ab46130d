#include "bench/effect_runner.h"

#include <cmath>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "bench_plugin.h"

namespace bench {
namespace {

constexpr double kTempo = 120.0;
constexpr std::size_t kSignalFrames = 1 << 17;  // about 3 s at 44.1 kHz, then repeated

// Uniform noise in [-1, 1] from the standard's minimal-standard generator (same on every run).
float nextNoise(std::minstd_rand& generator) {
    return static_cast<float>(generator() - generator.min()) / static_cast<float>(generator.max() - generator.min()) *
               2.0f -
           1.0f;
}

// The plug-in built with the benchmark, or another build of it named by
// CORVANE_BENCH_PLUGIN (for A/B comparisons with the same benchmark binary).
const char* pluginPath() {
    const char* other = std::getenv("CORVANE_BENCH_PLUGIN");
    return other != nullptr && *other != '\0' ? other : CORVANE_BENCH_PLUGIN;
}

}  // namespace

EffectRunner::EffectRunner(int program, int sampleRate, int blockSize)
    : sampleRate_(sampleRate), blockSize_(blockSize) {
    host_.recordTimeRequests = false;
    if (!host_.load(pluginPath())) throw std::runtime_error(host_.error());
    host_.tempo = kTempo;
    host_.start(static_cast<float>(sampleRate), blockSize);
    host_.dispatch(vst2::effSetProgram, 0, program);

    // The signal repeats with a period that is not a multiple of any block size.
    const std::size_t frames = kSignalFrames + static_cast<std::size_t>(blockSize);
    std::minstd_rand noise;
    for (std::size_t n = 0; n < frames; ++n) {
        const auto tone = static_cast<float>(0.125 * std::sin(2.0 * 3.14159265358979 * 220.0 * n / sampleRate));
        signalLeft_.push_back(0.125f * nextNoise(noise) + tone);
        signalRight_.push_back(0.125f * nextNoise(noise) + tone);
    }
    for (int n = 0; n < blockSize; ++n) loud_.push_back(nextNoise(noise));
    silence_.assign(static_cast<std::size_t>(blockSize), 0.0f);
    outLeft_.resize(static_cast<std::size_t>(blockSize));
    outRight_.resize(static_cast<std::size_t>(blockSize));
}

void EffectRunner::processBlock(const float* left, const float* right) {
    float* inputs[] = {const_cast<float*>(left), const_cast<float*>(right)};
    float* outputs[] = {outLeft_.data(), outRight_.data()};
    host_.ppqPos = static_cast<double>(framesDone_) / sampleRate_ * kTempo / 60.0;
    host_.processReplacing(inputs, outputs, blockSize_);
    framesDone_ += blockSize_;
}

void EffectRunner::processSignalBlock() {
    processBlock(signalLeft_.data() + signalPosition_, signalRight_.data() + signalPosition_);
    signalPosition_ = (signalPosition_ + static_cast<std::size_t>(blockSize_)) % kSignalFrames;
}

void EffectRunner::processSignalSeconds(double seconds) {
    for (double done = 0.0; done < seconds; done += static_cast<double>(blockSize_) / sampleRate_) processSignalBlock();
}

void EffectRunner::processSilentBlock() { processBlock(silence_.data(), silence_.data()); }

void EffectRunner::processLoudSeconds(double seconds) {
    for (double done = 0.0; done < seconds; done += static_cast<double>(blockSize_) / sampleRate_)
        processBlock(loud_.data(), loud_.data());
}

}  // namespace bench
