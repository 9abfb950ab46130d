/*
 * Keeps the last display values heard from the processor for the panel, turning each one back into
 * a reading with displayReading.
 */
#include "plugin/vst3/display_readings.h"

#include <algorithm>

namespace corvane::vst3 {

void DisplayReadings::hear(Display display, double value) {
    const float reading = displayReading(display, value);
    switch (display) {
    case Display::kLevel:
        // After takeLevel the next report starts a new peak. Otherwise reports between two takes
        // keep the highest, so 2, then 5, then 3 leaves 5.
        peak_ = peakTaken_ ? reading : std::max(peak_, reading);
        peakTaken_ = false;
        break;
    case Display::kOscillator:
        lfoPhase_ = reading;
        break;
    case Display::kClockPulse:
        clockPulse_ = reading != 0.0f;
        break;
    case Display::kDelayReadout:
        delayReadout_ = static_cast<int>(reading);
        break;
    case Display::kTempo:
        break;
    }
}

float DisplayReadings::takeLevel() {
    peakTaken_ = true;
    return peak_;
}

}  // namespace corvane::vst3
