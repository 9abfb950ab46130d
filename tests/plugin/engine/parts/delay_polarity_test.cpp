// The delay polarity alone: a pending change flips each channel at that
// channel's next zero crossing, a touch of zero included.
#include "plugin/engine/parts/delay_polarity.h"

#include <vector>

#include <gtest/gtest.h>

namespace corvane {

namespace {

struct Flips {
    int left = -1, right = -1;  // the sample each channel flipped at, -1 for none
    bool operator==(const Flips&) const = default;
};

// The delayed signal runs through with a change to -1 pending from sample 1
// on (sample 0 only sets the sample before).
Flips follow(const std::vector<float>& left, const std::vector<float>& right) {
    DelayPolarity polarity;
    Flips flips;
    bool pending[2] = {false, false};
    for (std::size_t n = 0; n < left.size(); ++n) {
        if (n == 1) pending[0] = pending[1] = true;
        const int flipped = polarity.follow(stereo(left[n], right[n]), pending, -1.0f);
        if (flipped & 1) flips.left = static_cast<int>(n);
        if (flipped & 2) flips.right = static_cast<int>(n);
    }
    const bool leftFlipped = flips.left >= 0, rightFlipped = flips.right >= 0;
    EXPECT_EQ(pending[0], !leftFlipped);
    EXPECT_EQ(pending[1], !rightFlipped);
    EXPECT_EQ(polarity.polarity[0], leftFlipped ? -1.0f : 1.0f);
    EXPECT_EQ(polarity.polarity[2], polarity.polarity[0]);
    EXPECT_EQ(polarity.polarity[1], rightFlipped ? -1.0f : 1.0f);
    EXPECT_EQ(polarity.polarity[3], polarity.polarity[1]);
    return flips;
}

TEST(DelayPolarityTest, EachChannelFlipsAtItsNextZeroCrossing) {
    struct Case {
        const char* pattern;
        std::vector<float> left, right;
        Flips flips;
    } cases[] = {
        {"falling through zero", {0.5f, 0.3f, -0.2f, -0.4f}, {0.5f, 0.3f, -0.2f, -0.4f}, {2, 2}},
        {"rising through zero", {-0.5f, -0.1f, 0.2f, 0.4f}, {-0.5f, -0.1f, 0.2f, 0.4f}, {2, 2}},
        {"touching zero", {0.5f, 0.0f, 0.5f, 0.5f}, {-0.5f, -0.5f, 0.0f, -0.5f}, {1, 2}},
        {"no crossing", {0.4f, 0.3f, 0.2f, 0.1f}, {-0.4f, -0.3f, -0.2f, -0.1f}, {-1, -1}},
        {"channels apart", {0.4f, -0.3f, -0.2f, -0.1f}, {0.4f, 0.3f, 0.2f, -0.1f}, {1, 3}},
        {"only the first crossing", {0.4f, -0.3f, 0.2f, -0.1f}, {0.4f, 0.3f, 0.2f, 0.1f}, {1, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(follow(c.left, c.right), c.flips) << c.pattern;
}

// After a reset the sample before is silence, which every signal crosses.
TEST(DelayPolarityTest, FirstSampleAfterAResetFlips) {
    DelayPolarity polarity;
    bool pending[2] = {false, false};
    polarity.follow(stereo(0.7f, -0.7f), pending, -1.0f);
    polarity.reset();
    pending[0] = pending[1] = true;
    EXPECT_EQ(polarity.follow(stereo(0.6f, -0.6f), pending, -1.0f), 3);
}

}  // namespace

}  // namespace corvane
