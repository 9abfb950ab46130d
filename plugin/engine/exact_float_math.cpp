// The library calls, kept out of line: they are the rare path.
#include "plugin/engine/exact_float_math.h"

#include <cmath>

namespace exact_float_math {

float libraryPower(float x) {
    return static_cast<float>(std::pow(static_cast<double>(x), kPowerExponent));
}

float librarySine(float x) {
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

}  // namespace exact_float_math
