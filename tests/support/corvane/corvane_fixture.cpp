/*
 * Loads the built Corvane module into a hostkit host before each test and runs buffers through
 * processReplacing in fixed-size blocks.
 */
#include "tests/support/corvane/corvane_fixture.h"

#include <algorithm>

const char* corvaneModulePath() { return CORVANE_MODULE; }

void CorvaneFixture::SetUp() { ASSERT_TRUE(host_.load(corvaneModulePath())) << host_.error(); }

StereoBuffer CorvaneFixture::run(StereoBuffer& input, int blockSize) {
    // The output starts zeroed and has the same length as the input.
    StereoBuffer output(input.frames());
    runSpan(input, output, 0, input.frames(), blockSize);
    return output;
}

void CorvaneFixture::runSpan(StereoBuffer& input, StereoBuffer& output, int start, int end, int blockSize) {
    for (int at = start; at < end; at += blockSize) {
        // The last block is shorter: frames 0 to 1000 with blocks of 512 run as 512 and then 488.
        const int frames = std::min(blockSize, end - at);
        float* in[2] = {input.left.data() + at, input.right.data() + at};
        float* out[2] = {output.left.data() + at, output.right.data() + at};
        host_.processReplacing(in, out, frames);
    }
}
