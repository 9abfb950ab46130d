/*
 * Computes the coefficients of a second-order Butterworth low-pass by the bilinear transform.
 */
#include "plugin/engine/anti_alias_filter.h"

#include <cmath>

#include "plugin/engine/parameters.h"

namespace corvane {

void AntiAliasFilter::design(float cutoff, float sampleRate) {
    constexpr float kSqrt2 = 1.41421356f;
    // q is the prewarped cotangent; a cutoff at a quarter of the rate gives tan(pi/4) = 1, so q =
    // 1 and d = 2 + sqrt 2.
    const float q = 1.0f / static_cast<float>(std::tan(static_cast<double>(kPi * cutoff / sampleRate)));
    const float d = 1.0f + kSqrt2 * q + q * q;
    a1_ = 2.0f * (1.0f - q * q) / d;
    a2_ = (1.0f - kSqrt2 * q + q * q) / d;
    b0_ = 1.0f / d;
    b1_ = 2.0f * b0_;
    b2_ = b0_;
}

}  // namespace corvane
