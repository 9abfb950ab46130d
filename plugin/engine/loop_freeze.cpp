// Loop freeze: cutting the tape ring down to one delay length and handing it
// back. Runs where the audio path cannot be running: at a block boundary, or
// from resume, suspend and construction.
#include <algorithm>

#include "plugin/engine/corvane_engine.h"

void CorvaneEngine::applyPendingLoopSwitch() {
    switch (loopSwitch_.exchange(kLoopNoSwitch, std::memory_order_acquire)) {
    case kLoopSwitchOn:
        loopOn();
        break;
    case kLoopSwitchOff:
        loopOff();
        break;
    default:
        break;
    }
}

void CorvaneEngine::loopOn() {
    crossfade_ = 0.0f;
    loopPlaying_ = false;
    loopCount_ = 0;
    loopLength_ = std::max(static_cast<int>(delaySamples_), 1);
    ringLength_ = loopLength_;
    writePos_ = 0;
    readPos_ = loopLength_ == 1 ? 0 : 1;
}

// The loop's remainder plays out first: the samples captured at the ring's
// start move to the tape's end, and the normal delay resumes at the loop
// length.
void CorvaneEngine::loopOff() {
    loopPlaying_ = false;
    const int old = ringLength_;
    ringLength_ = tapeLength_;
    if (old == tapeLength_) return;
    for (auto& tape : tape_) std::copy_backward(tape.begin(), tape.begin() + old, tape.end());
    readPos_ += tapeLength_ - old;
}

// Puts the read position the current delay behind the write position.
void CorvaneEngine::seatDelay() {
    delaySamples_ = fs_ * static_cast<float>(delayMs_.load(std::memory_order_acquire)) / 1000.0f;
    const int distance = static_cast<int>(delaySamples_);
    readPos_ = ((writePos_ - distance) % ringLength_ + ringLength_) % ringLength_;
}
