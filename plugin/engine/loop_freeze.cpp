// Loop freeze: cutting the tape ring down to one delay length and handing it
// back. Runs where the audio path cannot be running: at a block boundary, or
// from prepare, reset and construction.
#include <algorithm>

#include "plugin/engine/corvane_engine.h"

namespace corvane {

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
    LoopPlayback& loop = path_.loop;
    TapeTransport& transport = path_.transport;
    loop.arm();
    loop.length = std::max(static_cast<int>(transport.delaySamples), 1);
    transport.ringLength = loop.length;
    transport.writePos = 0;
    transport.readPos = loop.length == 1 ? 0 : 1;
}

// The loop's remainder plays out first: the samples captured at the ring's
// start move to the tape's end, and the normal delay resumes at the loop
// length.
void CorvaneEngine::loopOff() {
    TapeTransport& transport = path_.transport;
    path_.loop.playing = false;
    const int old = transport.ringLength;
    transport.ringLength = tapeLength_;
    if (old == tapeLength_) return;
    for (auto& tape : tape_) std::copy_backward(tape.begin(), tape.begin() + old, tape.end());
    transport.readPos += tapeLength_ - old;
}

// Puts the read position the current delay behind the write position.
void CorvaneEngine::seatDelay() {
    path_.transport.seat(fs_ * static_cast<float>(delayMs_.load(std::memory_order_acquire)) / 1000.0f);
}

}  // namespace corvane
