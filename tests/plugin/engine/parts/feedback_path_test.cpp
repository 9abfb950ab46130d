// The feedback path alone: the delayed signal, through the hi-cut when it is
// on, scaled by the feedback and its polarity, is what goes back to tape.
#include "plugin/engine/parts/feedback_path.h"

#include <gtest/gtest.h>

namespace corvane {

namespace {

// A step of 1 enters the path for three samples at a feedback of 0.5.
TEST(FeedbackPathTest, StepThroughThePath) {
    struct Case {
        const char* what;
        bool hiCut;
        float polarity, epsilon;
        float fedBack;  // after the third sample
    } cases[] = {
        {"straight", false, 1.0f, 0.0f, 0.5f},
        {"inverted", false, -1.0f, 0.0f, -0.5f},
        {"hi-cut: a 4 kHz one-pole on its way up", true, 1.0f, 0.0f, 0.409540892f},
        {"hi-cut inverted", true, -1.0f, 0.0f, -0.409540892f},
        {"the denormal guard enters only through the hi-cut", false, 1.0f, 1e-3f, 0.5f},
    };
    for (const Case& c : cases) {
        FeedbackPath path;
        path.prepare(ProcessSpec{44100});
        path.polarity = c.polarity;
        Stereo delayed{};
        for (int n = 0; n < 3; ++n) {
            delayed = stereo(1.0f, 1.0f);
            path.take(delayed, c.epsilon, c.hiCut);
            path.scale(0.5f);
        }
        EXPECT_FLOAT_EQ(path.value[0], c.fedBack) << c.what;
        EXPECT_EQ(path.value[1], path.value[0]) << c.what;
        EXPECT_EQ(delayed[0], c.hiCut ? 1.0f + c.epsilon : 1.0f) << c.what;
    }
}

TEST(FeedbackPathTest, CoefficientFollowsTheRateAndMuteAndResetClear) {
    FeedbackPath path;
    path.prepare(ProcessSpec{44100});
    EXPECT_FLOAT_EQ(path.coefficient, 0.56558007f);
    EXPECT_FLOAT_EQ(path.coefficient + path.complement, 1.0f);
    path.prepare(ProcessSpec{96000});
    EXPECT_NEAR(path.coefficient, 0.7696654f, 1e-6f);

    Stereo delayed = stereo(0.8f, -0.8f);
    path.take(delayed, 0.0f, true);
    path.mute();
    EXPECT_EQ(path.value[0], 0.0f);
    EXPECT_NE(path.hiCutState[0], 0.0f);
    path.reset();
    EXPECT_EQ(path.hiCutState[0], 0.0f);
}

}  // namespace

}  // namespace corvane
