// The loop freeze's seam alone: once the capture of a loop is complete, its
// first tape samples are blended from the signal that followed its end, over
// 10 ms of tape samples, so that the repeat does not click.
#include "plugin/engine/parts/loop_playback.h"

#include <vector>

#include <gtest/gtest.h>

namespace corvane {

namespace {

TEST(LoopPlaybackTest, CaptureCountsTheLoopLengthThenPlays) {
    for (int length : {1, 2, 441, 22050}) {
        LoopPlayback loop;
        loop.arm();
        for (int n = 0; n < length; ++n) ASSERT_FALSE(loop.countCapture(length)) << length << ", sample " << n;
        EXPECT_TRUE(loop.countCapture(length)) << length;
        EXPECT_TRUE(loop.playing);
        EXPECT_EQ(loop.count, 0);
    }
}

// The loop holds 1.0 everywhere and the signal after its end is 0: each
// blended sample keeps the crossfade's share of the loop.
TEST(LoopPlaybackTest, SeamBlendsTheLoopStartFromTheSignalAfterIt) {
    struct Case {
        int rate;
        int seam;                  // tape samples in 10 ms
        std::vector<float> start;  // the first blended values
        float last;                // the last blended one
    } cases[] = {
        {44100, 441, {1.0f / 441, 2.0f / 441, 3.0f / 441}, 440.0f / 441},
        {48000, 480, {1.0f / 480, 2.0f / 480, 3.0f / 480}, 479.0f / 480},
        {8000, 80, {1.0f / 80, 2.0f / 80, 3.0f / 80}, 79.0f / 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz");
        LoopPlayback loop;
        loop.prepare(ProcessSpec{c.rate});
        EXPECT_EQ(loop.seamLength, c.seam);
        loop.arm();
        while (!loop.countCapture(c.seam * 2)) {
        }
        std::vector<float> left(static_cast<std::size_t>(c.seam * 2), 1.0f), right = left;
        float* const tapes[2] = {left.data(), right.data()};
        for (int position = 0; position < c.seam * 2; ++position) loop.blendSeam(tapes, position, stereo(0.0f, 0.0f));
        for (std::size_t i = 0; i < c.start.size(); ++i) EXPECT_NEAR(left[i], c.start[i], 1e-6f) << i;
        EXPECT_NEAR(left[static_cast<std::size_t>(c.seam - 2)], c.last, 1e-5f);
        EXPECT_EQ(left[static_cast<std::size_t>(c.seam - 1)], 1.0f) << "past the seam";
        EXPECT_EQ(right, left);
    }
}

}  // namespace

}  // namespace corvane
