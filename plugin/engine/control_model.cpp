/*
 * Implements the control side's operations that reach across its parts: applying and switching
 * programs, answering the read-only parameter indices the tempo clock and panel own, following the
 * host's tempo and choosing what the readout shows. Most writes go straight to the ParameterModel.
 * setProgram gathers the current values through getParameter before ProgramBank switches.
 */
#include "plugin/engine/control_model.h"

namespace corvane {

ControlModel::ControlModel(EngineHost& host, MillisecondClock clock)
    : readout_(clock), model_(controls_, clock_, readout_, changes_, host) {}

void ControlModel::initialise() {
    // Each index of program 0 goes through setParameter in order, as a program switch does.
    for (int i = 0; i < param::kNumParams; ++i) setParameter(i, programs_.program(0).values[i]);
}

float ControlModel::getParameter(int index) const {
    // The ratio values and the last stepper values come from the clock and the panel; every other
    // index is the model's.
    switch (index) {
    case param::kNumeratorValue:
        return kNumerators[clock_.numeratorIndex()];
    case param::kDenominatorValue:
        return kDenominators[clock_.denominatorIndex()];
    case param::kLastNumStep:
        return panel_.lastStep(ClockPanel::kNumOrDecrease);
    case param::kLastDenStep:
        return panel_.lastStep(ClockPanel::kDenOrIncrease);
    default:
        return model_.getParameter(index);
    }
}

void ControlModel::setProgram(int program) {
    if (program < 0 || program >= kNumPrograms) return;
    clock_.clearTempoShown();
    controls_.delayChanged.store(false, std::memory_order_relaxed);
    // The outgoing values go to the program being left, so returning to it restores them.
    std::array<float, param::kNumParams> outgoing;
    for (int i = 0; i < param::kNumParams; ++i) outgoing[i] = getParameter(i);
    // Stored as 0, so a program is never re-entered with the repeat switch on.
    outgoing[param::kRptInf] = 0.0f;
    model_.forgetDepth();
    programs_.switchTo(program, outgoing);
    for (int i = 0; i < param::kNumParams; ++i) setParameter(i, programs_.program(program).values[i]);
}

bool ControlModel::getProgramNameIndexed(int index, ProgramName& name) const {
    if (index < 0 || index >= kNumPrograms) return false;
    name = programs_.program(index).name;
    return true;
}

bool ControlModel::copyProgram(int destination) {
    if (destination < 0 || destination >= kNumPrograms) return false;
    programs_.copyTo(destination);
    return true;
}

void ControlModel::followHostTempo(double bpm) {
    // clock_.followHostTempo always runs; the delay is recomputed only when it reports a change
    // and clock mode is on.
    if (clock_.followHostTempo(bpm) && model_.clockMode()) model_.computeClockDelay();
}

int ControlModel::getDisplayDelay(bool raw) const {
    if (clock_.tempoShown()) return static_cast<int>(clock_.tempo());
    // A stored delay time of 0.25 gives 800.
    if (raw) return static_cast<int>(model_.storedDelayTime() * 3200.0f);
    // 500 ms at speed 1.5 gives 750; the cast truncates toward zero.
    return static_cast<int>(static_cast<float>(delayMs()) * tapeSpeed());
}

int ControlModel::advanceReadout() {
    // The blink advances only while the clock mode's delay is clamped.
    const int changes = readout_.advance(model_.clockMode() && model_.delayClamped(), clock_.tempoShown());
    if (changes & ReadoutTiming::kTempoReadoutOver) clock_.clearTempoShown();
    return changes;
}

}  // namespace corvane
