// The editor's status displays as the processor hands them to the
// controller: read-only, hidden parameters with IDs of their own (from 2000),
// which the processor reports in its output parameter changes and the host
// passes on to the controller. Each value is its display's reading in 0..1:
// - the level: the envelope's peak since the last report, 1 for 8 (+18 dB);
// - the oscillator: its phase, −π..π;
// - the clock pulse: 0 dark, 1 lit;
// - the delay readout: the number shown, 1 for 10000;
// - the tempo the engine's clock follows, 1 for 400 BPM.
#pragma once

#include <optional>

#include "vst3/edit_controller.h"

namespace corvane::vst3 {

enum class Display { kLevel, kOscillator, kClockPulse, kDelayReadout, kTempo };
inline constexpr int kDisplayCount = 5;
inline constexpr ::vst3::ParamID kFirstDisplayId = 2000;

constexpr ::vst3::ParamID displayId(Display display) { return kFirstDisplayId + static_cast<::vst3::ParamID>(display); }
std::optional<Display> displayOf(::vst3::ParamID id);

const char* displayName(Display display);
int displaySteps(Display display);

// A reading as a parameter value, limited to 0..1, and back.
double displayValue(Display display, float reading);
float displayReading(Display display, double value);

}  // namespace corvane::vst3
