// Construction, prepare and reset, state clearing and programs.
#include "plugin/engine/corvane_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace corvane {

namespace {

int tapeLengthFor(float fs) { return static_cast<int>(fs * 3.2f) + 1; }

}  // namespace

CorvaneEngine::CorvaneEngine(EngineHost& host) : host_(host) {
    rate_ = 44100;
    fs_ = 44100.0f;
    allocateTape();
    path_.transport.ringLength = tapeLength_;
    // Five slots for the window of four: the sum covers the last four
    // magnitudes until a prepare sets the ring up for its rate.
    path_.compressor.prepare(5, 4);
    allocateDisplayRings(1024);
    // The delay time before program 0 is applied.
    stored_[param::kDlyTime] = delayTimeValue(delayMs_.load(std::memory_order_relaxed));
}

void CorvaneEngine::initialise() {
    programs_ = factoryPrograms();
    currentProgram_ = 0;
    for (int i = 0; i < param::kNumParams; ++i) setParameter(i, programs_[0].values[i]);
    applyPendingLoopSwitch();
    seatDelay();
    delayChanged_.store(false, std::memory_order_relaxed);
    applyRateDependentCoefficients();
    path_.inputFilter.prepare(cutoff_.load(std::memory_order_relaxed), fs_);
    resetState();
}

void CorvaneEngine::allocateTape() {
    tapeLength_ = tapeLengthFor(fs_);
    for (auto& tape : tape_) tape.assign(static_cast<std::size_t>(tapeLength_), 0.0f);
}

void CorvaneEngine::allocateDisplayRings(int length) {
    displayLatency_ = length;
    lfoRing_.assign(static_cast<std::size_t>(length), 0.0f);
    envelopeRing_.assign(static_cast<std::size_t>(length), 0.0f);
    ledRing_.assign(static_cast<std::size_t>(length), 0);
    path_.lfoDisplay = path_.envelopeDisplay = path_.ledDisplay = DisplayCursor{};
    envelopePeak_.store(0.0f, std::memory_order_relaxed);
}

// Coefficients that follow the sample rate (construction and rate changes).
void CorvaneEngine::applyRateDependentCoefficients() {
    path_.feedbackPath.prepare(fs_);
    path_.envelope.prepare(fs_);
    path_.loop.prepare(rate_);
}

void CorvaneEngine::prepare(float sampleRate, long displayLatency) {
    songPosition_ = 0.0f;

    int latency = displayLatency <= 0 ? 1 : (displayLatency > 16384 ? 1024 : static_cast<int>(displayLatency));
    if (latency != displayLatency_) allocateDisplayRings(latency);

    int rate = std::isfinite(sampleRate) && std::fabs(sampleRate) < 1e9f ? static_cast<int>(sampleRate) : 0;
    if (rate < 5000 || rate > 200000) rate = 44100;
    if (rate != rate_) {
        rate_ = rate;
        fs_ = static_cast<float>(rate);
        allocateTape();
        // A frozen loop keeps its length, limited to the new tape.
        path_.loop.length = std::min(path_.loop.length, tapeLength_);
        path_.transport.ringLength =
            loopRequested_.load(std::memory_order_relaxed) && path_.loop.length > 0 ? path_.loop.length : tapeLength_;
        path_.transport.writePos = 0;
        seatDelay();
        delayChanged_.store(false, std::memory_order_relaxed);
        recomputePhaseStep();
        applyRateDependentCoefficients();
        const int levelWindow = rate > 100000 ? 16 : rate > 50000 ? 8 : rate > 25000 ? 4 : 2;
        path_.compressor.prepare(levelWindow, levelWindow);
        const bool doubled = tapeFactor_.load(std::memory_order_relaxed) == 2.0f;
        const float cutoff = antiAliasCutoff(doubled, 30000);
        cutoff_.store(cutoff, std::memory_order_relaxed);
        path_.inputFilter.prepare(cutoff, fs_);
    }
    applyPendingLoopSwitch();
    resetState();
}

void CorvaneEngine::reset() {
    resetState();
    host_.meterLevelReset();
    setParameter(param::kRptInf, 0.0f);
    applyPendingLoopSwitch();
}

void CorvaneEngine::resetState() {
    for (auto& tape : tape_) std::fill(tape.begin(), tape.end(), 0.0f);
    path_.inputFilter.reset();
    path_.compressor.reset();
    path_.envelope.reset();
    path_.lfo.reset();
    path_.transport.reset();
    path_.feedbackPath.reset();
    path_.delayPolarity.reset();
    ledState_.store(false, std::memory_order_relaxed);
    ledAcknowledged_.store(false, std::memory_order_relaxed);
    std::fill(lfoRing_.begin(), lfoRing_.end(), 0.0f);
    std::fill(envelopeRing_.begin(), envelopeRing_.end(), 0.0f);
    std::fill(ledRing_.begin(), ledRing_.end(), 0);
    lastNumStep_.store(0.0f, std::memory_order_relaxed);
    lastDenStep_.store(0.0f, std::memory_order_relaxed);
    envelopePeak_.store(0.0f, std::memory_order_relaxed);
}

// --- Programs.

void CorvaneEngine::setProgram(int program) {
    if (program < 0 || program >= kNumPrograms) return;
    tempoShown_.store(false, std::memory_order_relaxed);
    delayChanged_.store(false, std::memory_order_relaxed);
    CorvaneProgram& outgoing = programs_[currentProgram_];
    for (int i = 0; i < param::kNumParams; ++i) outgoing.values[i] = getParameter(i);
    outgoing.values[param::kRptInf] = 0.0f;
    // ManVCO is applied before Depth: compute it without the old depth.
    stored_[param::kDepth].store(0.0f, std::memory_order_relaxed);
    currentProgram_ = program;
    for (int i = 0; i < param::kNumParams; ++i) setParameter(i, programs_[program].values[i]);
    host_.delayStripsChanged();
}

void CorvaneEngine::setProgramName(const char* name) {
    char* target = programs_[currentProgram_].name;
    std::strncpy(target, name, sizeof programs_[0].name - 1);
    target[sizeof programs_[0].name - 1] = '\0';
}

void CorvaneEngine::getProgramName(char* name) const {
    const char* stored = programs_[currentProgram_].name;
    if (std::strcmp(stored, "Init") == 0)
        std::sprintf(name, "%s %d", stored, currentProgram_ + 1);
    else
        std::strcpy(name, stored);
}

bool CorvaneEngine::getProgramNameIndexed(int index, char* name) const {
    if (index < 0 || index >= kNumPrograms) return false;
    std::strcpy(name, programs_[index].name);
    return true;
}

bool CorvaneEngine::copyProgram(int destination) {
    if (destination < 0 || destination >= kNumPrograms) return false;
    programs_[destination] = programs_[currentProgram_];
    return true;
}

}  // namespace corvane
