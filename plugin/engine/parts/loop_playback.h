// The loop freeze on the tape: counting the captured tape samples, and once
// the loop plays, blending its first 10 ms from the signal that followed its
// end so that the seam does not click.
//
// prepare while the host is not processing; the rest on the audio thread or
// at a block boundary.
#pragma once

#include "plugin/engine/process_spec.h"
#include "plugin/engine/stereo.h"

namespace corvane {

struct LoopPlayback {
    // The seam is 10 ms of tape samples, counted in integers from the rate.
    void prepare(const ProcessSpec& spec) {
        seamLength = spec.sampleRate * 10 / 1000;
        seamStep = 1.0f / static_cast<float>(seamLength);
    }

    // A frozen loop keeps its length on a new tape, limited to it.
    void limitLength(int tapeLength) { length = length < tapeLength ? length : tapeLength; }

    // A new capture.
    void arm() {
        crossfade = 0.0f;
        playing = false;
        count = 0;
    }

    void stop() { playing = false; }

    // Counts one captured tape sample; true when the capture is complete and
    // the loop starts playing with this tape sample.
    bool countCapture(int loopLength) {
        if (count == loopLength) {
            playing = true;
            crossfade = 0.0f;
            count = 0;
            return true;
        }
        ++count;
        return false;
    }

    // Blends the loop sample at `position` toward the write value, for the
    // first seamLength − 1 tape samples of the loop; the blend stays on tape.
    void blendSeam(float* const tapes[2], int position, Stereo writeValue) {
        if (count >= seamLength - 1) return;
        crossfade = crossfade + seamStep;
        for (int c = 0; c < 2; ++c)
            tapes[c][position] = tapes[c][position] * crossfade + (1.0f - crossfade) * writeValue[c];
        ++count;
    }

    bool playing = false;
    int count = 0;
    float crossfade = 0.0f;
    int length = 0;  // Lr, the ring length while the loop is requested
    int seamLength = 441;
    float seamStep = 1.0f / 441.0f;
};

}  // namespace corvane
