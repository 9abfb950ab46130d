// What the processor tells the host about the parameter values the engine
// sets itself: a program switch, a restored state, the delay/clock switch's
// search of Num and Den, the clock's delay time at a new tempo, the MIDI
// controllers. The host passes these output parameter changes on to the
// controller, whose values then equal the engine's (getParameter of the VST
// 2 build).
//
// A value the host sends is the host's: what the engine makes of it is not
// reported back (the controller applies the same rules to what the host
// sends it), only a change the engine makes to it afterwards. So the host's
// own automation is not fought.
//
// The thread that owns the engine (the audio thread while the processor is
// active); allocates nothing.
#pragma once

#include <array>

#include "plugin/engine/corvane_engine.h"
#include "vst3/audio_processor.h"
#include "vst3/edit_controller.h"

namespace corvane::vst3 {

// Adds the point (id, value) at the block's first sample; false when the
// host's list has no room for it.
bool addReport(::vst3::IParameterChanges& changes, ::vst3::ParamID id, double value);

class ParameterReports {
public:
    // The host holds the engine's values (a fresh instance's).
    explicit ParameterReports(const CorvaneEngine& engine);

    // Every value is reported at the next report (after a program switch or
    // a restored state: the controller's own model cannot know the host's
    // tempo, which the clock's delay time follows).
    void reportAll();
    // The host's value for `index` has just been applied.
    void setByHost(int index, const CorvaneEngine& engine) {
        held_[static_cast<std::size_t>(index)] = engine.getParameter(index);
    }
    // End of block: every value that differs from what the host holds, at
    // the block's first sample. Values the host's list has no room for wait
    // for the next block.
    void report(const CorvaneEngine& engine, ::vst3::IParameterChanges* changes);

private:
    std::array<float, param::kNumParams> held_{};  // what the host holds
};

}  // namespace corvane::vst3
