// The audio path's lifecycle: the tape and coefficients for a rate, the
// display rings, clearing, and the work done at block boundaries (the loop
// freeze's tape geometry, seating the read head).
#include "plugin/engine/audio_path.h"

#include <algorithm>

namespace corvane {

AudioPath::AudioPath(EngineControls& controls, DisplayFeeds& feeds) : controls_(controls), feeds_(feeds) {
    transport_.prepare(spec_, path_.heads);
    setDisplayLatency(1024);
}

void AudioPath::initialise() {
    applyPendingLoopSwitch();
    seatDelay();
    controls_.delayChanged.store(false, std::memory_order_relaxed);
    prepareCoefficients();
}

void AudioPath::prepare(const ProcessSpec& spec) {
    spec_ = spec;
    transport_.prepare(spec_, path_.heads);
    // A frozen loop keeps its length, limited to the new tape.
    path_.loop.limitLength(transport_.tapeLength());
    if (controls_.loopRequested.load(std::memory_order_relaxed) && path_.loop.length > 0)
        transport_.shortenRing(path_.heads, path_.loop.length);
    seatDelay();
    controls_.delayChanged.store(false, std::memory_order_relaxed);
    // The level window follows the rate only from the first rate change on.
    path_.compressor.prepare(spec_);
    prepareCoefficients();
}

void AudioPath::prepareCoefficients() {
    path_.feedbackPath.prepare(spec_);
    path_.envelope.prepare(spec_);
    path_.loop.prepare(spec_);
    path_.inputFilter.prepare(spec_);
    path_.inputFilter.setCutoff(controls_.cutoff.load(std::memory_order_relaxed));
}

void AudioPath::setDisplayLatency(int samples) {
    if (samples == displayLatency_) return;
    displayLatency_ = samples;
    const auto length = static_cast<std::size_t>(samples);
    lfoRing_.assign(length, 0.0f);
    envelopeRing_.assign(length, 0.0f);
    ledRing_.assign(length, 0);
    path_.lfoDisplay = path_.envelopeDisplay = path_.ledDisplay = DisplayCursor{};
    feeds_.resetPeak();
}

void AudioPath::reset() {
    transport_.reset();
    path_.inputFilter.reset();
    path_.compressor.reset();
    path_.envelope.reset();
    path_.lfo.reset();
    path_.heads.reset();
    path_.feedbackPath.reset();
    path_.delayPolarity.reset();
    std::fill(lfoRing_.begin(), lfoRing_.end(), 0.0f);
    std::fill(envelopeRing_.begin(), envelopeRing_.end(), 0.0f);
    std::fill(ledRing_.begin(), ledRing_.end(), 0);
    feeds_.reset();
}

// --- Loop freeze: cutting the tape ring down to one delay length and handing
// it back, where the audio path cannot be running: at a block boundary, or
// while the host is not processing.

void AudioPath::applyPendingLoopSwitch() {
    switch (controls_.loopSwitch.exchange(EngineControls::kLoopNoSwitch, std::memory_order_acquire)) {
    case EngineControls::kLoopSwitchOn:
        loopOn();
        break;
    case EngineControls::kLoopSwitchOff:
        loopOff();
        break;
    default:
        break;
    }
}

void AudioPath::loopOn() {
    path_.loop.arm();
    path_.loop.length = std::max(static_cast<int>(path_.heads.delaySamples), 1);
    transport_.shortenRing(path_.heads, path_.loop.length);
}

void AudioPath::loopOff() {
    path_.loop.stop();
    transport_.restoreRing(path_.heads);
}

// Puts the read position the current delay behind the write position.
void AudioPath::seatDelay() {
    path_.heads.seat(spec_.fs() * static_cast<float>(controls_.delayMs.load(std::memory_order_acquire)) / 1000.0f);
}

}  // namespace corvane
