// What the controller knows of the effect without an audio path: the
// parameters' values as the VST 2 build answers them, the 16 programs with
// their names, and what a fresh instance holds: the engine's control side
// (parameters, programs, tempo clock), which has no tape; and the status
// displays as the processor reports them.
//
// User-interface thread.
#pragma once

#include <array>

#include "plugin/engine/control_model.h"
#include "plugin/vst3/component_state.h"
#include "plugin/vst3/display_readings.h"

namespace corvane::vst3 {

class ControllerModel {
public:
    ControllerModel();
    ControllerModel(const ControllerModel&) = delete;
    ControllerModel& operator=(const ControllerModel&) = delete;

    // A parameter's value (getParameter of the VST 2 build) now, and in a
    // fresh instance.
    float value(int index) const { return model_.getParameter(index); }
    float freshValue(int index) const { return fresh_[static_cast<std::size_t>(index)]; }

    // Sets a parameter as the host sets it in the VST 2 build; answers its
    // value afterwards.
    float set(int index, float value);

    int program() const { return model_.getProgram(); }
    void selectProgram(int program) { model_.setProgram(program); }
    // A program's stored name (the VST 2 build's indexed program name).
    ProgramName programName(int program) const;

    void restore(const ComponentState& state) { applyComponentState(model_, state); }

    // A display's reported value. The engine's tempo reaches the model's
    // clock as it reached the engine's, so that the ratio and clamp the
    // panel shows agree with the processor's.
    void hearDisplay(Display display, double value);
    DisplayReadings& displays() { return displays_; }
    const DisplayReadings& displays() const { return displays_; }

    // The control side itself, for the editor.
    ControlModel& control() { return model_; }
    const ControlModel& control() const { return model_; }

private:
    EngineHost noHost_;
    ControlModel model_;
    std::array<float, param::kNumParams> fresh_{};
    DisplayReadings displays_;
};

}  // namespace corvane::vst3
