// Corvane built twice, side by side: the VST 3 bundle in the project's VST 3
// host and the VST 2 module in hostkit, given the same input, parameter
// changes, program switches, MIDI controllers, tempo and song position at
// the same block boundaries. Both must give the same samples, and the VST 3
// controller the values the VST 2 build answers.
#pragma once

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/corvane/corvane_fixture.h"
#include "tests/support/vst3/vst3_plugin.h"

namespace corvane::vst3 {

// Plucks of noise and a decaying tone, the same bits on every platform.
StereoBuffer echoTestSignal(int frames);

class Vst3Twin : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Both started at `rate`, with `seconds` of the test signal to play.
    void start(double rate = 44100.0, double seconds = 1.0);
    void setParameter(int index, float value);
    void setProgram(int program);
    void controlChange(int controller, int value);
    // The host's tempo from the next block on (the song position follows).
    void setTempo(double bpm);
    // Song position and tempo reach neither side any more.
    void withoutTime();

    // The next `frames` of the input through both.
    void block(int frames);
    void runAll(int blockSize);
    void expectSameOutput(const std::string& context) const;
    // The controller's values are the VST 2 build's getParameter answers.
    void expectSameValues(const std::string& context);
    // The IDs the last block reported, sorted, but for the status displays'.
    std::vector<::vst3::ParamID> reportedParameters() const;

    vst3host::Vst3Module module{vst3host::corvaneBundlePath()};
    std::optional<vst3host::Vst3Plugin> vst3;
    hostkit::Host vst2;
    double rate = 44100.0;
    StereoBuffer input{0}, vst2Out{0}, vst3Out{0};
    int at = 0;  // frames done
    double position = 0.0;

private:
    int movesInBlock_ = 0;
};

}  // namespace corvane::vst3
