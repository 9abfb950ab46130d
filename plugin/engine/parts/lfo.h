// The low-frequency oscillator: a phase in [−π, π) moved on by the phase
// step each sample, and its output, the shape at the previous phase times
// the LFO weight. The sine shape is computed by the audio path.
//
// Audio thread; reset while the host is not processing.
#pragma once

#include "plugin/engine/parameters.h"

namespace corvane {

struct Lfo {
    void reset() { phase = output = 0.0f; }

    float squareShape() const { return phase <= 0.0f ? 1.0f : -1.0f; }

    void advance(float shape, float phaseStep, float weight) {
        phase = phase + phaseStep;
        if (phase >= kPi) phase = phase - kTwoPi;
        output = shape * weight;
    }

    float phase = 0.0f;
    float output = 0.0f;  // m_lfo
};

}  // namespace corvane
