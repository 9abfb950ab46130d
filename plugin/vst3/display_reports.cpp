/*
 * Reads the engine's display feeds and adds each display to the block's output changes only when
 * its value differs from the last value the host accepted.
 */
#include "plugin/vst3/display_reports.h"

#include <limits>

#include "plugin/vst3/parameter_reports.h"

namespace corvane::vst3 {

// NaN is unequal to every value, so every display is reported on the first call.
DisplayReports::DisplayReports() { reported_.fill(std::numeric_limits<double>::quiet_NaN()); }

void DisplayReports::report(CorvaneEngine& engine, ::vst3::IParameterChanges* changes) {
    if (!changes) return;
    const float readings[kDisplayCount] = {
        engine.getEnvelopePeak(),
        engine.getLfoDisplayPhase(),
        engine.getClockLed() ? 1.0f : 0.0f,
        static_cast<float>(engine.getDisplayDelay(false)),
        engine.getTempo(),
    };
    // The peak restarts once it is read, even when the host's list then refuses its report.
    engine.resetEnvelopePeak();
    for (int d = 0; d < kDisplayCount; ++d) {
        const auto display = static_cast<Display>(d);
        const double value = displayValue(display, readings[d]);
        double& reported = reported_[static_cast<std::size_t>(d)];
        if (value != reported && addReport(*changes, displayId(display), value)) reported = value;
    }
}

}  // namespace corvane::vst3
