/*
 * Turns a control model's state into the editor's readout and passes stepper commands on to the
 * model; nothing is kept between calls.
 */
#include "plugin/editor/model_readout.h"

namespace corvane {

Readout readoutOf(const ControlModel& model, int shownDelay) {
    Readout r;
    r.tempoShown = model.tempoShown();
    // While the tempo is shown, the model's unscaled delay replaces the delay the instance
    // reports.
    r.number = r.tempoShown ? model.getDisplayDelay(false) : shownDelay;
    r.numerator = model.getParameter(param::kNumeratorValue);
    r.denominator = model.getParameter(param::kDenominatorValue);
    r.dark = model.delayClamped() && model.readoutDark();
    r.tempo = model.getTempo();
    return r;
}

void stepClock(ControlModel& model, EditorController::Stepper stepper, float x, int step) {
    if (stepper == EditorController::kNumOrDecrease)
        model.stepNumOrDecrease(x, step);
    else
        model.stepDenOrIncrease(x, step);
}

}  // namespace corvane
