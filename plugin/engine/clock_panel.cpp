#include "plugin/engine/clock_panel.h"

#include <algorithm>

namespace corvane {

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}  // namespace

ClockPanel::ClockPanel(ParameterModel& model, TempoClock& clock, EngineControls& controls, ReadoutTiming& readout)
    : model_(model), clock_(clock), controls_(controls), readout_(readout) {}

void ClockPanel::step(Stepper stepper, float x, int step) {
    lastSteps_[stepper].store(x, kRelaxed);
    if (model_.clockMode())
        stepRatio(stepper, x, step);
    else
        stepDelay(stepper == kNumOrDecrease ? -step : step, x);
}

// Each single move of the index is followed by the delay it gives; the host
// learns the index at the end.
void ClockPanel::stepRatio(Stepper stepper, float x, int step) {
    const int parameter = stepper == kNumOrDecrease ? param::kNum : param::kDen;
    const int size = kParameters[parameter].positions;
    const auto index = [&] { return stepper == kNumOrDecrease ? clock_.numeratorIndex() : clock_.denominatorIndex(); };
    const int moves = step == 1 ? 1 : size - 1;
    for (int n = 0; n < moves; ++n) {
        if (x == 0.0f) continue;
        const int next = (index() + 1) % size;
        if (stepper == kNumOrDecrease)
            clock_.setNumeratorIndex(next);
        else
            clock_.setDenominatorIndex(next);
        model_.computeClockDelay();
    }
    model_.setParameterAutomated(parameter, choiceValue(parameter, index()));
}

// The delay moves before the parameter is set: while the loop is armed the
// parameter keeps its value, the delay the stepped one.
void ClockPanel::stepDelay(int delta, float x) {
    if (x == 0.0f) return;
    const int delay = std::clamp(controls_.delayMs.load(kRelaxed) + delta, 0, kMaxDelayMs);
    controls_.delayMs.store(delay, kRelaxed);
    model_.setParameter(param::kDlyTime, delayTimeValue(delay));
}

void ClockPanel::setTempoFromEditor(float x) {
    const bool changed = clock_.setTempoFromEditor(x);
    readout_.tempoSet();
    if (changed) model_.computeClockDelay();
}

void ClockPanel::resetSteps() {
    for (auto& last : lastSteps_) last.store(0.0f, kRelaxed);
}

}  // namespace corvane
