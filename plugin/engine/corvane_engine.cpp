#include "plugin/engine/corvane_engine.h"

#include <cmath>

namespace corvane {

CorvaneEngine::CorvaneEngine(EngineHost& host) : host_(host) {}

void CorvaneEngine::initialise() {
    for (int i = 0; i < param::kNumParams; ++i) setParameter(i, programs_.program(0).values[i]);
    audio_.initialise();
    resetState();
}

void CorvaneEngine::prepare(float sampleRate, long displayLatency, int maximumBlockSize) {
    clock_.restartSong();
    audio_.setDisplayLatency(displayLatency <= 0 ? 1
                                                 : (displayLatency > 16384 ? 1024 : static_cast<int>(displayLatency)));

    int rate = std::isfinite(sampleRate) && std::fabs(sampleRate) < 1e9f ? static_cast<int>(sampleRate) : 0;
    if (rate < 5000 || rate > 200000) rate = 44100;
    spec_.maximumBlockSize = maximumBlockSize;
    if (rate != spec_.sampleRate) {
        spec_.sampleRate = rate;
        model_.prepare(spec_);
        audio_.prepare(spec_);
    }
    audio_.applyPendingLoopSwitch();
    resetState();
}

void CorvaneEngine::reset() {
    resetState();
    host_.meterLevelReset();
    setParameter(param::kRptInf, 0.0f);
    audio_.applyPendingLoopSwitch();
}

void CorvaneEngine::resetState() {
    audio_.reset();
    panel_.resetSteps();
}

float CorvaneEngine::getParameter(int index) const {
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

// --- Programs.

void CorvaneEngine::setProgram(int program) {
    if (program < 0 || program >= kNumPrograms) return;
    clock_.clearTempoShown();
    controls_.delayChanged.store(false, std::memory_order_relaxed);
    std::array<float, param::kNumParams> outgoing;
    for (int i = 0; i < param::kNumParams; ++i) outgoing[i] = getParameter(i);
    outgoing[param::kRptInf] = 0.0f;
    model_.forgetDepth();
    programs_.switchTo(program, outgoing);
    for (int i = 0; i < param::kNumParams; ++i) setParameter(i, programs_.program(program).values[i]);
    host_.delayStripsChanged();
}

bool CorvaneEngine::getProgramNameIndexed(int index, ProgramName& name) const {
    if (index < 0 || index >= kNumPrograms) return false;
    name = programs_.program(index).name;
    return true;
}

bool CorvaneEngine::copyProgram(int destination) {
    if (destination < 0 || destination >= kNumPrograms) return false;
    programs_.copyTo(destination);
    return true;
}

// --- Audio.

void CorvaneEngine::process(const float* const* inputs, float* const* outputs, int frames) {
    audio_.process<true>(inputs, outputs, frames, *this);
}

void CorvaneEngine::processAdding(const float* const* inputs, float* const* outputs, int frames) {
    audio_.process<false>(inputs, outputs, frames, *this);
}

// Tempo and song position from the host, and the clock phase on its grid.
ClockIndicator CorvaneEngine::startBlock(int frames) {
    double hostValue = 0.0;
    if (host_.queryTempo(hostValue) && std::isfinite(hostValue) && clock_.followHostTempo(hostValue) &&
        model_.clockMode())
        model_.computeClockDelay();
    std::optional<double> position;
    if (host_.querySongPosition(hostValue) && std::isfinite(hostValue)) position = hostValue;
    const float songPosition = clock_.startBlock(position, frames, spec_.fs());
    return ClockIndicator(songPosition, clock_.tempo(), controls_.delayMs.load(std::memory_order_relaxed), spec_.fs(),
                          spec_.sampleRate);
}

// --- Tempo clock and readout.

void CorvaneEngine::stepNumOrDecrease(float x) { panel_.step(ClockPanel::kNumOrDecrease, x, host_.stepperStep(0)); }

void CorvaneEngine::stepDenOrIncrease(float x) { panel_.step(ClockPanel::kDenOrIncrease, x, host_.stepperStep(1)); }

int CorvaneEngine::getDisplayDelay(bool raw) const {
    if (clock_.tempoShown()) return static_cast<int>(clock_.tempo());
    if (raw) return static_cast<int>(model_.storedDelayTime() * 3200.0f);
    return static_cast<int>(static_cast<float>(delayMs()) * tapeSpeed());
}

}  // namespace corvane
