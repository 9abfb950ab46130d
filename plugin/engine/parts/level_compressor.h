// Level compression of the signal going to tape: the mean magnitude over a
// short window sets a gain of 1 − level/4 up to level 2 and 1/level above.
//
// prepare and reset while the host is not processing; gain on the audio
// thread.
#pragma once

#include "plugin/engine/process_spec.h"
#include "plugin/engine/stereo.h"

namespace corvane {

class LevelCompressor {
public:
    // The window grows with the rate: 2 samples up to 25 kHz, 4 to 50 kHz,
    // 8 to 100 kHz, 16 above. The ring then has as many slots as the window,
    // so the sum covers one magnitude less than it divides by. Until the first
    // prepare the ring has 5 slots for a window of 4, and the sum covers 4.
    void prepare(const ProcessSpec& spec) {
        const int rate = spec.sampleRate;
        const int window = rate > 100000 ? 16 : rate > 50000 ? 8 : rate > 25000 ? 4 : 2;
        slots_ = window;
        write_ = 0;
        subtract_ = 1 % window;
        window_ = window;
        // A power of two: dividing by it is exactly a multiplication by this.
        scale_ = 1.0f / static_cast<float>(window);
        quarterScale_ = scale_ * 0.25f;
    }
    // Clears the magnitudes; the cursors stay where they are.
    void reset() {
        for (Stereo& m : ring_) m = Stereo{};
        sum_ = Stereo{};
    }
    int window() const { return window_; }

    // Takes this sample's magnitude, answers the gain for it.
    Stereo gain(Stereo magnitude) {
        ring_[write_] = magnitude;
        sum_ = sum_ + magnitude - ring_[subtract_];
        if (++write_ == slots_) write_ = 0;
        if (++subtract_ == slots_) subtract_ = 0;
        const Stereo level = sum_ * scale_;
        const StereoMask belowTwo = level <= 2.0f;
        // level/4 in one step: both factors are powers of two, so the float is
        // the same, and the gain no longer waits for the level.
        const Stereo linear = 1.0f - sum_ * quarterScale_;
        // Levels above 2 are rare: the division is made only when a channel needs it.
        if (belowTwo[0] & belowTwo[1]) return linear;
        return stereoSelect(belowTwo, linear, 1.0f / level);
    }

private:
    Stereo ring_[16]{};
    Stereo sum_{};
    int write_ = 0, subtract_ = 1, slots_ = 5, window_ = 4;
    float scale_ = 0.25f, quarterScale_ = 0.0625f;
};

}  // namespace corvane
