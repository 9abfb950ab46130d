// What the parts of the audio path are prepared for: the sample rate (whole
// samples per second, as the engine runs it) and the largest block the host
// will process (0 when the host does not say).
#pragma once

namespace corvane {

struct ProcessSpec {
    int sampleRate = 44100;
    int maximumBlockSize = 0;

    float fs() const { return static_cast<float>(sampleRate); }
};

}  // namespace corvane
