#include "plugin/lv2/port_layout.h"

#include <algorithm>
#include <cmath>

namespace corvane::lv2 {

namespace {

// The index of the table entry nearest `value` (the lower one on a tie).
int nearestEntry(const float* table, int count, float value) {
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (std::fabs(table[i] - value) < std::fabs(table[best] - value)) best = i;
    return best;
}

// The entry a normalised value selects, as the engine computes it.
int selectedEntry(float normalised, int count) {
    const int last = count - 1;
    return std::clamp(static_cast<int>(normalised * static_cast<float>(last) + 0.5f), 0, last);
}

}  // namespace

float normalisedFromPort(int parameter, float portValue) {
    if (!std::isfinite(portValue)) return portValue;  // the engine ignores it
    switch (portUnit(parameter)) {
    case PortUnit::Milliseconds:
        return delayTimeValue(portValue);
    case PortUnit::Numerator:
        return static_cast<float>(nearestEntry(kNumerators, kNumeratorCount, portValue)) /
               static_cast<float>(kNumeratorCount - 1);
    case PortUnit::Denominator:
        return static_cast<float>(nearestEntry(kDenominators, kDenominatorCount, portValue)) /
               static_cast<float>(kDenominatorCount - 1);
    default:
        return portValue;
    }
}

float portFromNormalised(int parameter, float normalised) {
    switch (portUnit(parameter)) {
    case PortUnit::Milliseconds:
        // The millisecond the engine selects: it holds the delay time within the tape's range.
        if (std::isnan(normalised)) return normalised;
        return static_cast<float>(delayTimeMs(std::clamp(normalised, kDlyTimeMin, kDlyTimeMax)));
    case PortUnit::Numerator:
        return kNumerators[selectedEntry(normalised, kNumeratorCount)];
    case PortUnit::Denominator:
        return kDenominators[selectedEntry(normalised, kDenominatorCount)];
    default:
        return normalised;
    }
}

}  // namespace corvane::lv2
