// The polarity of the heard delayed signal: a pending change takes effect
// per channel at that channel's next zero crossing.
//
// Audio thread; reset while the host is not processing.
#pragma once

#include "plugin/engine/stereo.h"

namespace corvane {

struct DelayPolarity {
    void reset() { previous = Stereo{}; }

    // Flips the channels whose change is pending and whose delayed signal
    // crosses zero here to `target`; lowers their pending flag and answers
    // them as bits (1 left, 2 right).
    int follow(Stereo delayed, bool pending[2], float target) {
        int flipped = 0;
        if (pending[0] || pending[1]) {
            for (int c = 0; c < 2; ++c) {
                if (pending[c] &&
                    ((delayed[c] <= 0.0f && previous[c] >= 0.0f) || (delayed[c] >= 0.0f && previous[c] <= 0.0f))) {
                    polarity[c] = polarity[c + 2] = target;
                    pending[c] = false;
                    flipped |= 1 << c;
                }
            }
        }
        previous = delayed;
        return flipped;
    }

    Stereo polarity{1.0f, 1.0f, 1.0f, 1.0f};
    Stereo previous{};
};

}  // namespace corvane
