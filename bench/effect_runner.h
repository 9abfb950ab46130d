// One plug-in instance loaded through its VST 2 entry point and driven block
// by block as a host drives it: time information answered, song position
// advancing, a steady test signal (noise and a tone at -12 dBFS) or silence.
#pragma once

#include <string>
#include <vector>

#include "hostkit/host.h"

namespace bench {

class EffectRunner {
public:
    EffectRunner(int program, int sampleRate, int blockSize);

    void processSignalBlock();  // the next block of the test signal
    void processSignalSeconds(double seconds);
    void processSilentBlock();
    void processLoudSeconds(double seconds);  // full-scale noise, to fill the tape and filters
    void setParameter(int index, float value) { host_.setParameter(index, value); }

    std::string programName() { return host_.text(vst2::effGetProgramName); }
    int sampleRate() const { return sampleRate_; }
    int blockSize() const { return blockSize_; }

private:
    void processBlock(const float* left, const float* right);

    hostkit::Host host_;
    int sampleRate_;
    int blockSize_;
    long long framesDone_ = 0;
    std::size_t signalPosition_ = 0;
    std::vector<float> signalLeft_, signalRight_, loud_, silence_, outLeft_, outRight_;
};

}  // namespace bench
