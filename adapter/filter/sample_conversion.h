// The conversions between a buffer of interleaved samples and the plug-in's
// two float channels: 32-bit float copied bit for bit, 16-bit PCM scaled by
// 1/32768 on the way in and saturated to -32768..32767 on the way out. A
// one-channel stream feeds both plug-in channels and gets their mean back.
#pragma once

#include <cstdint>

namespace ambrel {

// The 16-bit sample for `value` (already scaled): truncated toward zero,
// held at the ends of the range, 0 for NaN.
std::int16_t SaturatedSample(float value);

// Float streams.
void SplitFloatStereo(const float* samples, float* left, float* right, std::int32_t frames);
void JoinFloatStereo(const float* left, const float* right, float* samples, std::int32_t frames);
void SpreadFloatMono(const float* samples, float* left, float* right, std::int32_t frames);
void MixFloatMono(const float* left, const float* right, float* samples, std::int32_t frames);

// 16-bit PCM streams.
void SplitPcmStereo(const std::int16_t* samples, float* left, float* right, std::int32_t frames);
void JoinPcmStereo(const float* left, const float* right, std::int16_t* samples, std::int32_t frames);
void SpreadPcmMono(const std::int16_t* samples, float* left, float* right, std::int32_t frames);
// Each half of the mix is stored on its own: first left × 16384, then that
// stored sample plus right × 16384.
void MixPcmMono(const float* left, const float* right, std::int16_t* samples, std::int32_t frames);

}  // namespace ambrel
