// Corvane as a host sees it: the built module loaded through its entry point
// by hostkit::Host, with helpers for the texts and the audio the tests use.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hostkit/host.h"

// Path of the built plug-in module.
const char* corvaneModulePath();

struct StereoBuffer {
    explicit StereoBuffer(int frames, float value = 0.0f) : left(frames, value), right(frames, value) {}
    std::vector<float> left, right;
    float* channels[2] = {nullptr, nullptr};
    float** data() {
        channels[0] = left.data();
        channels[1] = right.data();
        return channels;
    }
    int frames() const { return static_cast<int>(left.size()); }
};

class CorvaneFixture : public ::testing::Test {
protected:
    void SetUp() override;

    std::string paramName(int index) { return host_.text(vst2::effGetParamName, index); }
    std::string paramLabel(int index) { return host_.text(vst2::effGetParamLabel, index); }
    std::string paramDisplay(int index) { return host_.text(vst2::effGetParamDisplay, index); }
    std::string programName() { return host_.text(vst2::effGetProgramName); }
    void setProgram(int program) { host_.dispatch(vst2::effSetProgram, 0, program); }
    void resume(float rate = 44100.0f) { host_.start(rate, 512); }
    // Runs the input through processReplacing in blocks, returns the output.
    StereoBuffer run(StereoBuffer& input, int blockSize = 512);
    // Runs frames [start, end) of the input into the same frames of output.
    void runSpan(StereoBuffer& input, StereoBuffer& output, int start, int end, int blockSize = 512);

    hostkit::Host host_;
};
