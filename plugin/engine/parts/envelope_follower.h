// The envelope follower: a 10 Hz one-pole low-pass on the magnitude of the
// signal going to tape, and the speed modulation taken from it.
//
// prepare and reset while the host is not processing; step on the audio
// thread.
#pragma once

#include "plugin/engine/parts/one_pole.h"
#include "plugin/engine/process_spec.h"

namespace corvane {

class EnvelopeFollower {
public:
    void prepare(const ProcessSpec& spec) {
        coefficient_ = onePoleCoefficient(10.0f, spec.fs());
        complement_ = 1.0f - coefficient_;
    }
    // The follower keeps its value; only the modulation starts from 0.
    void reset() { modulation = 0.0f; }

    float step(float magnitude) {
        value_ = coefficient_ * value_ + complement_ * magnitude;
        return value_;
    }
    float value() const { return value_; }

    float modulation = 0.0f;  // m_env, set by the audio path from the value

private:
    float value_ = 0.0f;
    float coefficient_ = 0.0f, complement_ = 0.0f;
};

}  // namespace corvane
