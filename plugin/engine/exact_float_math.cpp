// The fast versions and their library fallbacks, out of line like the library
// calls they replace: the audio path's loop keeps one call per function.
#include "plugin/engine/exact_float_math.h"

#include <cmath>

namespace corvane {

namespace exact_float_math {

float power(float x) {
    const double d = x;
    if (d == 0.0) return 0.0f;  // pow(+-0, y) is +0 for every y > 0 that is not an odd integer
    if (d > 0.0 && d < 0x1p128) {  // positive and finite
        float result;
        if (detail::roundsUnambiguously(detail::powerApproximation(d), result)) return result;
    }
    return libraryPower(x);
}

float sine(float x) {
    const double d = x;
    if (d >= -detail::kPiFloat && d <= detail::kPiFloat) {
        float result;
        if (detail::roundsUnambiguously(detail::sineApproximation(d), result)) return result;
    }
    return librarySine(x);
}

float libraryPower(float x) {
    return static_cast<float>(std::pow(static_cast<double>(x), kPowerExponent));
}

float librarySine(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

}  // namespace exact_float_math

}  // namespace corvane
