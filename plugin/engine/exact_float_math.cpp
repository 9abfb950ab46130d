// The library evaluations behind the fast versions, out of line: the audio
// path calls them only in the rare case the fast version cannot settle.
#include "plugin/engine/exact_float_math.h"

#include <cmath>

namespace corvane {

namespace exact_float_math {

float libraryPower(float x) { return static_cast<float>(std::pow(static_cast<double>(x), kPowerExponent)); }

float librarySine(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }

}  // namespace exact_float_math

}  // namespace corvane
