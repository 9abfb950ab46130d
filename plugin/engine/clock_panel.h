// The tempo clock's controls on the editor's panel: the two steppers (the
// ratio in clock mode, the delay in delay mode) and the tempo strip.
//
// User-interface thread (the editor's); the last stepper values are read
// from any thread.
#pragma once

#include <atomic>

#include "plugin/engine/engine_controls.h"
#include "plugin/engine/parameter_model.h"
#include "plugin/engine/readout_timing.h"
#include "plugin/engine/tempo_clock.h"

namespace corvane {

class ClockPanel {
public:
    // The steppers: 0 steps the numerator (clock mode) or decreases the
    // delay (delay mode), 1 the denominator or increases the delay.
    enum Stepper { kNumOrDecrease, kDenOrIncrease };

    ClockPanel(ParameterModel& model, TempoClock& clock, EngineControls& controls, ReadoutTiming& readout);

    // A stepper sent `x` (1 pressed, 0 released) with a step of 1, 10 or 100.
    // In clock mode a step of 1 moves the ratio index one up, any other one
    // down (a full turn less one); each move only while pressed. In delay mode
    // a press moves the delay by the step, within 0..3200 ms.
    void step(Stepper stepper, float x, int step);
    // The tempo strip's value x (tempo / 400).
    void setTempoFromEditor(float x);

    // The value each stepper last sent, 0 after a reset.
    float lastStep(Stepper stepper) const { return lastSteps_[stepper].load(std::memory_order_relaxed); }
    void resetSteps();

private:
    void stepRatio(Stepper stepper, float x, int step);
    void stepDelay(int delta, float x);

    ParameterModel& model_;
    TempoClock& clock_;
    EngineControls& controls_;
    ReadoutTiming& readout_;
    std::atomic<float> lastSteps_[2]{};
};

}  // namespace corvane
