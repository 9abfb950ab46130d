// Input stage filter: the anti-alias low-pass in front of the tape, its
// designed coefficients and the histories of its two cascaded sections.
//
// prepare and reset while the host is not processing; setCutoff at a block
// boundary; run on the audio thread.
#pragma once

#include "plugin/engine/anti_alias_filter.h"
#include "plugin/engine/process_spec.h"
#include "plugin/engine/stereo.h"

namespace corvane {

class InputFilter {
public:
    // The sample rate, and the cutoff in Hz; each designs the filter anew
    // (once both are known). The histories are left as they are.
    void prepare(const ProcessSpec& spec) {
        sampleRate_ = spec.fs();
        if (cutoff_ > 0.0f) coefficients_.design(cutoff_, sampleRate_);
    }
    void setCutoff(float cutoff) {
        cutoff_ = cutoff;
        coefficients_.design(cutoff_, sampleRate_);
    }
    float cutoff() const { return cutoff_; }
    void reset() { sections_[0] = sections_[1] = AntiAliasFilter::History{}; }

    // A run of samples x[0..count) into y. The denormal guard, which flips
    // sign before each sample (`epsilon` is that of the sample before x[0]),
    // enters both sections. The histories stay in registers for the run.
    void run(const Stereo* x, Stereo* y, int count, float epsilon) {
        AntiAliasFilter::History first = sections_[0], second = sections_[1];
        for (int i = 0; i < count; ++i) {
            epsilon = -epsilon;
            y[i] = coefficients_.run(second, coefficients_.run(first, x[i] + epsilon) + epsilon);
        }
        sections_[0] = first;
        sections_[1] = second;
    }

private:
    AntiAliasFilter coefficients_;
    AntiAliasFilter::History sections_[2]{};
    float cutoff_ = 0.0f;
    float sampleRate_ = 44100.0f;
};

}  // namespace corvane
