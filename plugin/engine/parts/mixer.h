// The output mix: the delayed signal at the wet gain (with each channel's
// delay polarity), the dry signal at the dry gain; with Power off the input
// passes through; while the loop freeze is armed the captured or looped
// signal at the output gain.
//
// Audio thread.
#pragma once

#include "plugin/engine/stereo.h"

namespace corvane {

struct Mixer {
    // The gains for this sample, from the smoothed output gain and mix.
    Mixer(float outputGain, float mix, Stereo delayPolarity)
        : wet(outputGain * mix), dry(outputGain - wet), wetChannel(wet * delayPolarity) {}

    Stereo normal(bool power, Stereo delayed, Stereo drySignal, float inputGain) const {
        return power ? delayed * wetChannel + drySignal * dry : drySignal * inputGain;
    }

    static Stereo frozen(bool power, bool playing, Stereo looped, Stereo captured, Stereo input, float outputGain,
                         float inputGain) {
        return power ? (playing ? looped : captured) * outputGain : input * inputGain;
    }

    float wet, dry;
    Stereo wetChannel;
};

}  // namespace corvane
