// What the control side hands the audio path, and what the audio path hands
// back: the targets and switches the parameters set, read once at every
// block start, and the changes that wait for a block boundary.
//
// Any thread: the parameter model writes them from whichever thread sets a
// parameter; the audio path reads them at its block boundaries and lowers the
// flags it has carried out. Each is a single atomic word: no two of them need
// to be seen together, except where release and acquire say so.
#pragma once

#include <atomic>

namespace corvane {

struct EngineControls {
    // Smoothing targets, reached over a block.
    std::atomic<float> inputGain{0.0f}, outputGain{0.0f}, mix{0.0f}, feedback{0.0f}, depth{0.0f};

    // The delay time in whole milliseconds; a change re-seats the read head at
    // the end of a block that muted for it (released by the setter).
    std::atomic<int> delayMs{2000};
    std::atomic<bool> delayChanged{false};

    // Tape speed: the factor of Dlyx2, s0 (ManVCO and Depth), and S as the
    // audio path last left it (the readout shows the delay scaled by it).
    std::atomic<float> tapeFactor{1.0f}, baseSpeed{1.0f}, speed{1.0f};
    // The anti-alias filter's cutoff; the audio path redesigns it before its
    // next sample.
    std::atomic<float> cutoff{14000.0f};

    // Modulation: the weights of LFO and envelope, the square shape, and the
    // LFO phase step per sample.
    std::atomic<float> lfoWeight{0.0f}, envWeight{1.0f}, phaseStep{0.0f};
    std::atomic<bool> squareWave{false};

    std::atomic<bool> hiCut{false}, power{false};

    // Polarities: the delayed signal's flips per channel at its next zero
    // crossing, the fed-back signal's at the end of a muted block (released).
    std::atomic<bool> delayInverted{false}, feedbackInverted{false};
    std::atomic<bool> delayPolarityPending[2]{};
    std::atomic<bool> feedbackPolarityPending{false};

    // Loop freeze: requested and armed change at once; the tape geometry
    // follows at the next block boundary (released).
    enum LoopSwitch { kLoopNoSwitch, kLoopSwitchOn, kLoopSwitchOff };
    std::atomic<bool> loopRequested{false}, loopArmed{false};
    std::atomic<int> loopSwitch{kLoopNoSwitch};
};

}  // namespace corvane
