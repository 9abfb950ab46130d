/*
 * Implements the engine's lifecycle and block start: initialise, prepare and reset on the
 * user-interface thread, and the two process calls, which hand each block to AudioPath with this
 * engine as its BlockClock. The lifecycle calls share resetState.
 */
#include "plugin/engine/corvane_engine.h"

#include <cmath>
#include <optional>

namespace corvane {

CorvaneEngine::CorvaneEngine(EngineHost& host, MillisecondClock clock) : ControlModel(host, clock), host_(host) {}

void CorvaneEngine::initialise() {
    ControlModel::initialise();
    audio_.initialise();
    resetState();
}

void CorvaneEngine::prepare(float sampleRate, long displayLatency, int maximumBlockSize) {
    clock_.restartSong();
    // 0 or less gives 1, 20000 gives 1024, 512 stays 512.
    audio_.setDisplayLatency(displayLatency <= 0 ? 1
                                                 : (displayLatency > 16384 ? 1024 : static_cast<int>(displayLatency)));

    // A NaN, infinite or huge rate becomes 0 before the int cast, then 44100 below; 96000.5 gives
    // 96000.
    int rate = std::isfinite(sampleRate) && std::fabs(sampleRate) < 1e9f ? static_cast<int>(sampleRate) : 0;
    if (rate < 5000 || rate > 200000) rate = 44100;
    spec_.maximumBlockSize = maximumBlockSize;
    // The coefficients and the tape are prepared only for a new rate, so a repeat prepare at the
    // same rate keeps them.
    if (rate != spec_.sampleRate) {
        spec_.sampleRate = rate;
        ControlModel::prepare(spec_);
        audio_.prepare(spec_);
    }
    // applyPendingLoopSwitch runs before resetState clears the audio state.
    audio_.applyPendingLoopSwitch();
    resetState();
}

void CorvaneEngine::reset() {
    resetState();
    changes_.raise(EngineChanges::kStopped);
    setParameter(param::kRptInf, 0.0f);
    // Runs after kRptInf is set to 0, so what that setting hands to the audio path is applied
    // before processing resumes.
    audio_.applyPendingLoopSwitch();
}

void CorvaneEngine::resetState() {
    audio_.reset();
    panel_.resetSteps();
}

void CorvaneEngine::process(const float* const* inputs, float* const* outputs, int frames) {
    // The template flag chooses writing (process) or adding (processAdding).
    audio_.process<true>(inputs, outputs, frames, *this);
}

void CorvaneEngine::processAdding(const float* const* inputs, float* const* outputs, int frames) {
    audio_.process<false>(inputs, outputs, frames, *this);
}

// Tempo and song position from the host, and the clock phase on its grid.
ClockIndicator CorvaneEngine::startBlock(int frames) {
    double hostValue = 0.0;
    // A non-finite tempo is ignored; a changed one can recompute the clock delay here, on the
    // audio thread.
    if (host_.queryTempo(hostValue) && std::isfinite(hostValue)) followHostTempo(hostValue);
    std::optional<double> position;
    // Without a finite position the optional stays empty for the tempo clock.
    if (host_.querySongPosition(hostValue) && std::isfinite(hostValue)) position = hostValue;
    const float songPosition = clock_.startBlock(position, frames, spec_.fs());
    return ClockIndicator(songPosition, clock_.tempo(), delayMs(), spec_.fs(), spec_.sampleRate);
}

}  // namespace corvane
