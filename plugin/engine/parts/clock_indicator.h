// The clock indicator: counts the samples since the last delay boundary on
// the host's song grid and lights for 20 ms on each side of a boundary. Set
// up at every block start; the boundaries also start a waiting loop capture.
//
// Audio thread.
#pragma once

#include <cmath>

namespace corvane {

class ClockIndicator {
public:
    ClockIndicator(float songPosition, float tempo, int delayMs, float fs, int rate)
        : period_(truncateToInt(fs * static_cast<float>(delayMs) / 1000.0f)),
          periodEnd_(period_ - rate / 50),
          window_(rate / 50) {
        const float beats = tempo * static_cast<float>(delayMs) / 60000.0f;
        if (beats > 0.0f) {
            const float sinceBoundary = songPosition - std::trunc(songPosition / beats) * beats;
            phase_ = truncateToInt(sinceBoundary * fs * 60.0f / tempo);
        }
    }

    // One sample: whether the indicator is lit, and whether a delay boundary
    // passed.
    bool step(bool& boundary) {
        ++phase_;
        const bool lit = phase_ < window_ || phase_ > periodEnd_;
        boundary = phase_ > period_;
        if (boundary) phase_ = 0;
        return lit;
    }

private:
    // Truncation toward zero that cannot overflow on absurd host positions.
    static int truncateToInt(float x) {
        if (!(std::fabs(x) < 1.0e9f)) return 0;
        return static_cast<int>(x);
    }

    int period_, periodEnd_, window_;
    int phase_ = 0;
};

}  // namespace corvane
