#include "bench/effect_runner.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "bench_plugin.h"

namespace bench {
namespace {

constexpr double kTempo = 120.0;
constexpr std::size_t kSignalFrames = 1 << 17;  // about 3 s at 44.1 kHz, then repeated

class Noise {
public:
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 0x9E3779B9u;
};

}  // namespace

EffectRunner::EffectRunner(int program, int sampleRate, int blockSize)
    : sampleRate_(sampleRate), blockSize_(blockSize) {
    host_.recordTimeRequests = false;
    if (!host_.load(CORVANE_BENCH_PLUGIN)) throw std::runtime_error(host_.error());
    host_.tempo = kTempo;
    host_.start(static_cast<float>(sampleRate), blockSize);
    host_.dispatch(vst2::effSetProgram, 0, program);

    // The signal repeats with a period that is not a multiple of any block size.
    const std::size_t frames = kSignalFrames + static_cast<std::size_t>(blockSize);
    Noise noise;
    for (std::size_t n = 0; n < frames; ++n) {
        const auto tone = static_cast<float>(0.125 * std::sin(2.0 * 3.14159265358979 * 220.0 * n / sampleRate));
        signalLeft_.push_back(0.125f * noise.next() + tone);
        signalRight_.push_back(0.125f * noise.next() + tone);
    }
    for (int n = 0; n < blockSize; ++n) loud_.push_back(noise.next());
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
    for (double done = 0.0; done < seconds; done += static_cast<double>(blockSize_) / sampleRate_)
        processSignalBlock();
}

void EffectRunner::processSilentBlock() { processBlock(silence_.data(), silence_.data()); }

void EffectRunner::processLoudSeconds(double seconds) {
    for (double done = 0.0; done < seconds; done += static_cast<double>(blockSize_) / sampleRate_)
        processBlock(loud_.data(), loud_.data());
}

}  // namespace bench
