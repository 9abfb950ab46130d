// The level compressor's gain per channel: 1 - level/4 up to level 2 and
// 1/level above, each channel by its own level.
#include "plugin/engine/parts/level_compressor.h"

#include <gtest/gtest.h>

namespace corvane {

namespace {

TEST(LevelCompressorTest, GainFollowsEachChannelsLevel) {
    struct Case {
        float left, right;  // steady magnitudes, so the level equals them
        float leftGain, rightGain;
    } cases[] = {
        {1.0f, 0.5f, 0.75f, 0.875f},       // both below 2
        {2.0f, 2.0f, 0.5f, 0.5f},          // where the two rules meet
        {1.0f, 3.0f, 0.75f, 1.0f / 3.0f},  // only the right channel above 2
        {4.0f, 1.5f, 0.25f, 0.625f},       // only the left
        {3.0f, 5.0f, 1.0f / 3.0f, 0.2f},   // both above
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.left << ", " << c.right);
        LevelCompressor compressor;  // as before any rate change: the sum covers 4 magnitudes
        Stereo gain{};
        for (int n = 0; n < 8; ++n) gain = compressor.gain(stereo(c.left, c.right));
        EXPECT_EQ(gain[0], c.leftGain);
        EXPECT_EQ(gain[1], c.rightGain);
        EXPECT_EQ(gain[2], gain[0]);
        EXPECT_EQ(gain[3], gain[1]);
    }
}

}  // namespace

}  // namespace corvane
