// The feedback path: the delayed signal through the optional 4000 Hz
// one-pole hi-cut, scaled by the feedback and its polarity, and added to the
// next sample going to tape.
//
// prepare and reset while the host is not processing; the rest on the audio
// thread or at a block boundary.
#pragma once

#include "plugin/engine/parts/one_pole.h"
#include "plugin/engine/process_spec.h"
#include "plugin/engine/stereo.h"

namespace corvane {

struct FeedbackPath {
    void prepare(const ProcessSpec& spec) {
        coefficient = onePoleCoefficient(4000.0f, spec.fs());
        complement = 1.0f - coefficient;
    }
    void reset() { hiCutState = value = Stereo{}; }

    // The delayed signal enters the path; with the hi-cut on, the denormal
    // guard is added to the delayed signal itself.
    void take(Stereo& delayed, float epsilon, bool hiCut) {
        if (hiCut) {
            delayed = delayed + epsilon;
            hiCutState = coefficient * hiCutState + complement * delayed;
        } else {
            hiCutState = delayed;
        }
        value = hiCutState;
    }
    // The polarity is +-1, so scaling by it first gives the same floats, with
    // one step fewer after the delayed signal.
    void scale(float feedback) { value = value * (feedback * polarity); }
    void setInverted(bool inverted) { polarity = inverted ? -1.0f : 1.0f; }
    void mute() { value = Stereo{}; }

    Stereo hiCutState{};
    Stereo value{};  // F, added to the next sample going to tape
    float polarity = 1.0f;
    float coefficient = 0.0f, complement = 0.0f;
};

}  // namespace corvane
