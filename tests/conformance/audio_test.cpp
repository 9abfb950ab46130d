// Noise through every sample rate and block size a host may choose, with the
// factory programs in turn and a host tempo; the accumulating entry in place.
#include <cmath>

#include "tests/conformance/conformance_support.h"

using namespace vst2;
using conformance::checkOutput;
using conformance::fillNoise;

namespace {

TEST(AudioTest, EveryRateAndBlockSizeGivesFiniteNormalBoundedOutput) {
    const float rates[] = {22050.0f, 44100.0f, 48000.0f, 88200.0f, 96000.0f, 192000.0f};
    const int blockSizes[] = {1, 32, 64, 512, 1024, 4096};
    std::mt19937 random(2024);
    int combination = 0;
    for (float rate : rates) {
        for (int announced : blockSizes) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, block " << announced);
            hostkit::Host host;
            ASSERT_TRUE(host.load(corvaneModulePath()));
            host.recordTimeRequests = false;
            host.tempo = 90.0 + combination;
            host.dispatch(effSetProgram, 0, combination % 16);
            ++combination;
            host.start(rate, announced);
            // A quarter second in announced blocks, then one block twice as long.
            const int blocks = std::max(1, static_cast<int>(rate) / 4 / announced);
            StereoBuffer buffer(announced * 2);
            for (int b = 0; b <= blocks; ++b) {
                const int frames = b == blocks ? announced * 2 : announced;
                fillNoise(buffer, random);
                float** io = buffer.data();
                host.processReplacing(io, io, frames);
                const std::string left = checkOutput(buffer.left.data(), frames);
                const std::string right = checkOutput(buffer.right.data(), frames);
                ASSERT_EQ(left + right, "") << "block " << b;
            }
        }
    }
}

TEST(AudioTest, AccumulatingInPlaceAddsToTheInput) {
    // With inputs = outputs, process adds the result to the input it read.
    std::mt19937 random(5);
    StereoBuffer input(4096);
    fillNoise(input, random, 0.5f);
    StereoBuffer results[2] = {StereoBuffer(0), StereoBuffer(0)};
    for (int inPlace = 0; inPlace < 2; ++inPlace) {
        hostkit::Host host;
        ASSERT_TRUE(host.load(corvaneModulePath()));
        host.start(44100.0f, 512);
        host.dispatch(effSetProgram, 0, 9);
        StereoBuffer work = input;
        StereoBuffer separate = input;  // holds the input, the result is added
        for (int at = 0; at < 4096; at += 512) {
            float* in[2] = {work.left.data() + at, work.right.data() + at};
            float* out[2] = {separate.left.data() + at, separate.right.data() + at};
            host.process(in, inPlace ? in : out, 512);
        }
        results[inPlace] = inPlace ? work : separate;
    }
    EXPECT_EQ(results[0].left, results[1].left);
    EXPECT_EQ(results[0].right, results[1].right);
    EXPECT_EQ(checkOutput(results[1]), "");
}

}  // namespace
