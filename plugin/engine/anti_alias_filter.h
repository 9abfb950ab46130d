// The input anti-alias filter: a second-order Butterworth low-pass from the
// bilinear transform, run as two identical sections in cascade.
#pragma once

#include "plugin/engine/stereo.h"

namespace corvane {

class AntiAliasFilter {
public:
    struct History {
        Stereo x1, x2, y1, y2;
    };

    void design(float cutoff, float sampleRate);

    // One section, both channels.
    Stereo run(History& h, Stereo x) const {
        const Stereo y = b0_ * x + b1_ * h.x1 + b2_ * h.x2 - a1_ * h.y1 - a2_ * h.y2;
        h.x2 = h.x1;
        h.x1 = x;
        h.y2 = h.y1;
        h.y1 = y;
        return y;
    }

private:
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
};

}  // namespace corvane
