// What the processor tells the controller of the editor's status displays:
// after each block with audio, the readings of the engine's display feeds as
// the display parameters' values (display_parameters.h), each only when it
// changed since its last report. As in the LV2 build, reading the level
// restarts its peak with the next block and reading the clock pulse
// acknowledges it.
//
// The thread that owns the engine (the audio thread while the processor is
// active); allocates nothing.
#pragma once

#include <array>

#include "plugin/engine/corvane_engine.h"
#include "plugin/vst3/display_parameters.h"
#include "vst3/audio_processor.h"

namespace corvane::vst3 {

class DisplayReports {
public:
    DisplayReports();

    // Values the host's list has no room for wait for the next report.
    void report(CorvaneEngine& engine, ::vst3::IParameterChanges* changes);

private:
    std::array<double, kDisplayCount> reported_{};  // NaN: not reported yet
};

}  // namespace corvane::vst3
