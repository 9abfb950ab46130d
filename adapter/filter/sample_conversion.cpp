/*
 * Converts between interleaved stream buffers and the two separate float channel arrays, for float
 * streams and for 16-bit PCM streams. Incoming PCM is divided by 32768. Outgoing PCM is multiplied
 * by 32768, or by 16384 for each half of a mono mix, and always passes through SaturatedSample, so
 * every int16 written is clamped in one place. Each function walks `frames` frames: stereo buffers
 * hold 2 × frames samples, mono buffers hold frames.
 */
#include "adapter/filter/sample_conversion.h"

#include <cmath>
#include <cstring>

namespace ambrel {
namespace {

// With 32768, -32768 maps to exactly -1.0, while 32767 maps to just under 1.0.
constexpr float kPcmScale = 32768.0f;
// Half of kPcmScale: each of the two channels contributes half of a mono PCM sample.
constexpr float kPcmHalfScale = 16384.0f;

}  // namespace

std::int16_t SaturatedSample(float value) {
    // NaN must be caught first: every comparison with NaN is false, so NaN would otherwise reach
    // the cast below.
    if (std::isnan(value)) return 0;
    if (value >= 32767.0f) return 32767;
    if (value <= -32768.0f) return -32768;
    // The range checks above keep the value strictly inside the int16 range, and the conversion
    // truncates toward zero: 1.9 gives 1, -1.9 gives -1.
    return static_cast<std::int16_t>(static_cast<std::int32_t>(value));
}

void SplitFloatStereo(const float* samples, float* left, float* right, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
    }
}

void JoinFloatStereo(const float* left, const float* right, float* samples, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) {
        samples[2 * i] = left[i];
        samples[2 * i + 1] = right[i];
    }
}

void SpreadFloatMono(const float* samples, float* left, float* right, std::int32_t frames) {
    // A zero or negative count copies nothing, as the loops of the other functions do.
    if (frames <= 0) return;
    std::memcpy(left, samples, static_cast<std::size_t>(frames) * sizeof(float));
    std::memcpy(right, samples, static_cast<std::size_t>(frames) * sizeof(float));
}

void MixFloatMono(const float* left, const float* right, float* samples, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) samples[i] = (left[i] + right[i]) * 0.5f;
}

void SplitPcmStereo(const std::int16_t* samples, float* left, float* right, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) {
        left[i] = samples[2 * i] / kPcmScale;
        right[i] = samples[2 * i + 1] / kPcmScale;
    }
}

void JoinPcmStereo(const float* left, const float* right, std::int16_t* samples, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) {
        // Full scale 1.0 gives 32768, held at 32767; -1.0 gives exactly -32768.
        samples[2 * i] = SaturatedSample(left[i] * kPcmScale);
        samples[2 * i + 1] = SaturatedSample(right[i] * kPcmScale);
    }
}

void SpreadPcmMono(const std::int16_t* samples, float* left, float* right, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) left[i] = right[i] = samples[i] / kPcmScale;
}

void MixPcmMono(const float* left, const float* right, std::int16_t* samples, std::int32_t frames) {
    for (std::int32_t i = 0; i < frames; ++i) {
        // Left is truncated on its own before right is added: left = right = 0.6 gives half =
        // 9830, then 9830 + 9830.4 truncates to 19660; with both at 1.0, 16384 + 16384 = 32768 is
        // held at 32767.
        const std::int16_t half = SaturatedSample(left[i] * kPcmHalfScale);
        samples[i] = SaturatedSample(static_cast<float>(half) + right[i] * kPcmHalfScale);
    }
}

}  // namespace ambrel
