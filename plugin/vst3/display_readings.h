// The status displays as the controller last heard them from the processor
// (display_parameters.h), for the panel to read at its idle.
//
// User-interface thread.
#pragma once

#include <optional>

#include "plugin/vst3/display_parameters.h"

namespace corvane::vst3 {

class DisplayReadings {
public:
    // A display's reported value; the tempo is not kept here (the
    // controller's model follows it).
    void hear(Display display, double value);

    // The level's peak since the panel last took it. As in the engine, the
    // reading takes effect with the next report.
    float takeLevel();
    float oscillatorPhase() const { return lfoPhase_; }
    bool clockPulse() const { return clockPulse_; }
    // The delay readout, once the processor reported one.
    std::optional<int> delayReadout() const { return delayReadout_; }

private:
    float peak_ = 0.0f;
    bool peakTaken_ = false;
    float lfoPhase_ = 0.0f;
    bool clockPulse_ = false;
    std::optional<int> delayReadout_;
};

}  // namespace corvane::vst3
