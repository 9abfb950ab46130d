/*
 * Maps display parameter IDs to the Display enum and converts each display's reading to a
 * parameter value in 0..1 and back. displayValue and displayReading use the same range constants,
 * so a reading survives the round trip up to the clamp and up to the rounding of the clock pulse
 * and the delay readout.
 */
#include "plugin/vst3/display_parameters.h"

#include <algorithm>
#include <cmath>

#include "plugin/engine/parameters.h"

namespace corvane::vst3 {

namespace {

constexpr double kLevelRange = 8.0;
constexpr double kReadoutRange = 10000.0;
constexpr double kTempoRange = 400.0;

}  // namespace

std::optional<Display> displayOf(::vst3::ParamID id) {
    // IDs 2000 to 2004 map in order to the five displays; any other ID, including 2005, gives
    // nothing.
    if (id < kFirstDisplayId || id >= kFirstDisplayId + kDisplayCount) return std::nullopt;
    return static_cast<Display>(id - kFirstDisplayId);
}

const char* displayName(Display display) {
    switch (display) {
    case Display::kLevel:
        return "Level";
    case Display::kOscillator:
        return "Oscillator";
    case Display::kClockPulse:
        return "Clock Pulse";
    case Display::kDelayReadout:
        return "Delay Readout";
    case Display::kTempo:
        return "Tempo";
    }
    return "";
}

int displaySteps(Display display) { return display == Display::kClockPulse ? 1 : 0; }

double displayValue(Display display, float reading) {
    double value = 0.0;
    switch (display) {
    case Display::kLevel:
        // A level of 4 gives 0.5, and any peak above 8 is clamped to 1.
        value = reading / kLevelRange;
        break;
    case Display::kOscillator:
        // Shifts −π..π onto 0..1, so a phase of 0 gives 0.5.
        value = (reading + double{kPi}) / double{kTwoPi};
        break;
    case Display::kClockPulse:
        value = reading != 0.0f ? 1.0 : 0.0;
        break;
    case Display::kDelayReadout:
        value = reading / kReadoutRange;
        break;
    case Display::kTempo:
        value = reading / kTempoRange;
        break;
    }
    // A NaN reading becomes 0 instead of reaching the host.
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

float displayReading(Display display, double value) {
    const double v = std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    switch (display) {
    case Display::kLevel:
        return static_cast<float>(v * kLevelRange);
    case Display::kOscillator:
        return static_cast<float>(v * double{kTwoPi} - double{kPi});
    case Display::kClockPulse:
        return v >= 0.5 ? 1.0f : 0.0f;
    case Display::kDelayReadout:
        // Rounding makes the value a whole number despite float error: 0.1234 gives 1234.
        return static_cast<float>(std::round(v * kReadoutRange));
    case Display::kTempo:
        return static_cast<float>(v * kTempoRange);
    }
    return 0.0f;
}

}  // namespace corvane::vst3
