// The coefficient of a one-pole low-pass at `frequency`: exp(-2π·f/fs),
// evaluated in double and rounded to float.
#pragma once

#include <cmath>

#include "plugin/engine/parameters.h"

namespace corvane {

inline float onePoleCoefficient(float frequency, float sampleRate) {
    return static_cast<float>(std::exp(static_cast<double>(-kTwoPi * frequency / sampleRate)));
}

}  // namespace corvane
