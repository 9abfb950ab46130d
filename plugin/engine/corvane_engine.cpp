// Construction, resume and suspend, state clearing and programs.
#include "plugin/engine/corvane_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

int tapeLengthFor(float fs) { return static_cast<int>(fs * 3.2f) + 1; }

float expInDouble(float x) { return static_cast<float>(std::exp(static_cast<double>(x))); }

}  // namespace

CorvaneEngine::CorvaneEngine(EngineHost& host) : host_(host) {
    rate_ = 44100;
    fs_ = 44100.0f;
    allocateTape();
    path_.ringLength = tapeLength_;
    setupLevelRings(5);
    levelWindow_ = 4;
    allocateDisplayRings(1024);
    // The delay time before program 0 is applied: the centre of 2000 ms.
    stored_[kDlyTime] = 0.62496096f;
}

void CorvaneEngine::initialise() {
    programs_ = factoryPrograms();
    currentProgram_ = 0;
    for (int i = 0; i < kNumParams; ++i) setParameter(i, programs_[0].values[i]);
    applyPendingLoopSwitch();
    seatDelay();
    delayChanged_.store(false, std::memory_order_relaxed);
    applyRateDependentCoefficients();
    antiAlias_.design(cutoff_.load(std::memory_order_relaxed), fs_);
    designedCutoff_ = cutoff_.load(std::memory_order_relaxed);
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
    path_.lfoRingPos = path_.envelopeRingPos = path_.ledRingPos = 0;
    envelopePeak_.store(0.0f, std::memory_order_relaxed);
}

// The level window's ring: `slots` entries, the sum covering slots - 1 of
// them (the subtract cursor runs one slot ahead of the write cursor).
void CorvaneEngine::setupLevelRings(int slots) {
    levelSlots_ = slots;
    path_.levelWrite = 0;
    path_.levelSubtract = 1 % slots;
}

// Coefficients that follow the sample rate (construction and rate changes).
void CorvaneEngine::applyRateDependentCoefficients() {
    hiCutCoefficient_ = expInDouble(-kTwoPi * 4000.0f / fs_);
    hiCutComplement_ = 1.0f - hiCutCoefficient_;
    envelopeCoefficient_ = expInDouble(-kTwoPi * 10.0f / fs_);
    envelopeComplement_ = 1.0f - envelopeCoefficient_;
    tenMsSamples_ = rate_ * 10 / 1000;
    tenMsStep_ = 1.0f / static_cast<float>(tenMsSamples_);
    ledWindow_ = rate_ / 50;
}

void CorvaneEngine::resume(float hostSampleRate, long outputLatency) {
    songPosition_ = 0.0f;

    int latency = outputLatency <= 0 ? 1 : (outputLatency > 16384 ? 1024 : static_cast<int>(outputLatency));
    if (latency != displayLatency_) allocateDisplayRings(latency);

    int rate = std::isfinite(hostSampleRate) && std::fabs(hostSampleRate) < 1e9f ? static_cast<int>(hostSampleRate)
                                                                                   : 0;
    if (rate < 5000 || rate > 200000) rate = 44100;
    if (rate != rate_) {
        rate_ = rate;
        fs_ = static_cast<float>(rate);
        allocateTape();
        // A frozen loop keeps its length, limited to the new tape.
        loopLength_ = std::min(loopLength_, tapeLength_);
        path_.ringLength = loopRequested_.load(std::memory_order_relaxed) && loopLength_ > 0 ? loopLength_ : tapeLength_;
        path_.writePos = 0;
        seatDelay();
        delayChanged_.store(false, std::memory_order_relaxed);
        recomputePhaseStep();
        applyRateDependentCoefficients();
        levelWindow_ = rate > 100000 ? 16 : rate > 50000 ? 8 : rate > 25000 ? 4 : 2;
        setupLevelRings(levelWindow_);
        const bool doubled = tapeFactor_.load(std::memory_order_relaxed) == 2.0f;
        const float cutoff = antiAliasCutoff(doubled, 30000);
        cutoff_.store(cutoff, std::memory_order_relaxed);
        antiAlias_.design(cutoff, fs_);
        designedCutoff_ = cutoff;
    }
    applyPendingLoopSwitch();
    resetState();
}

void CorvaneEngine::suspend() {
    resetState();
    host_.meterLevelReset();
    setParameter(kRptInf, 0.0f);
    applyPendingLoopSwitch();
}

void CorvaneEngine::resetState() {
    for (auto& tape : tape_) std::fill(tape.begin(), tape.end(), 0.0f);
    path_.previousDelayed = Stereo{};
    std::fill(std::begin(path_.levelRing), std::end(path_.levelRing), Stereo{});
    path_.levelSum = Stereo{};
    std::fill(std::begin(path_.writeHistory), std::end(path_.writeHistory), Stereo{});
    std::fill(std::begin(path_.readHistory), std::end(path_.readHistory), Stereo{});
    path_.hiCutState = Stereo{};
    path_.feedbackValue = Stereo{};
    path_.antiAliasHistory[0] = AntiAliasFilter::History{};
    path_.antiAliasHistory[1] = AntiAliasFilter::History{};
    ledState_.store(false, std::memory_order_relaxed);
    ledAcknowledged_.store(false, std::memory_order_relaxed);
    std::fill(lfoRing_.begin(), lfoRing_.end(), 0.0f);
    std::fill(envelopeRing_.begin(), envelopeRing_.end(), 0.0f);
    std::fill(ledRing_.begin(), ledRing_.end(), 0);
    path_.envelopeModulation = 0.0f;
    path_.lfoOutput = 0.0f;
    path_.lfoPhase = 0.0f;
    path_.writePhase = 0.0f;
    path_.readAccumulator = 0.0f;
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
    for (int i = 0; i < kNumParams; ++i) outgoing.values[i] = getParameter(i);
    outgoing.values[kRptInf] = 0.0f;
    // ManVCO is applied before Depth: compute it without the old depth.
    stored_[kDepth].store(0.0f, std::memory_order_relaxed);
    currentProgram_ = program;
    for (int i = 0; i < kNumParams; ++i) setParameter(i, programs_[program].values[i]);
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
