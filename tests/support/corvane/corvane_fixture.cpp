#include "tests/support/corvane/corvane_fixture.h"

#include <algorithm>

const char* corvaneModulePath() { return CORVANE_MODULE; }

void CorvaneFixture::SetUp() { ASSERT_TRUE(host.load(corvaneModulePath())) << host.error(); }

StereoBuffer CorvaneFixture::run(StereoBuffer& input, int blockSize) {
    StereoBuffer output(input.frames());
    for (int start = 0; start < input.frames(); start += blockSize) {
        const int frames = std::min(blockSize, input.frames() - start);
        float* in[2] = {input.left.data() + start, input.right.data() + start};
        float* out[2] = {output.left.data() + start, output.right.data() + start};
        host.processReplacing(in, out, frames);
    }
    return output;
}
