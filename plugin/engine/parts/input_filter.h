// Input stage filter: the anti-alias low-pass in front of the tape, its
// designed coefficients and the histories of its two cascaded sections.
#pragma once

#include "plugin/engine/anti_alias_filter.h"
#include "plugin/engine/stereo.h"

namespace corvane {

class InputFilter {
public:
    // Designs the filter for a cutoff at the sample rate; the histories are
    // left as they are.
    void prepare(float cutoff, float sampleRate) {
        coefficients_.design(cutoff, sampleRate);
        cutoff_ = cutoff;
    }
    float cutoff() const { return cutoff_; }
    void reset() { sections_[0] = sections_[1] = AntiAliasFilter::History{}; }

    // One sample; the denormal guard enters both sections.
    Stereo step(Stereo x, float epsilon) {
        return coefficients_.run(sections_[1], coefficients_.run(sections_[0], x + epsilon) + epsilon);
    }

private:
    AntiAliasFilter coefficients_;
    AntiAliasFilter::History sections_[2]{};
    float cutoff_ = 0.0f;
};

}  // namespace corvane
