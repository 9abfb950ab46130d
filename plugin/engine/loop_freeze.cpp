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
    path_.crossfade = 0.0f;
    path_.loopPlaying = false;
    path_.loopCount = 0;
    loopLength_ = std::max(static_cast<int>(delaySamples_), 1);
    path_.ringLength = loopLength_;
    path_.writePos = 0;
    path_.readPos = loopLength_ == 1 ? 0 : 1;
}

// The loop's remainder plays out first: the samples captured at the ring's
// start move to the tape's end, and the normal delay resumes at the loop
// length.
void CorvaneEngine::loopOff() {
    path_.loopPlaying = false;
    const int old = path_.ringLength;
    path_.ringLength = tapeLength_;
    if (old == tapeLength_) return;
    for (auto& tape : tape_) std::copy_backward(tape.begin(), tape.begin() + old, tape.end());
    path_.readPos += tapeLength_ - old;
}

// Puts the read position the current delay behind the write position.
void CorvaneEngine::seatDelay() {
    delaySamples_ = fs_ * static_cast<float>(delayMs_.load(std::memory_order_acquire)) / 1000.0f;
    const int distance = static_cast<int>(delaySamples_);
    path_.readPos = ((path_.writePos - distance) % path_.ringLength + path_.ringLength) % path_.ringLength;
}
