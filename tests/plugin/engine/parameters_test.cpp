// The parameter table's shared pieces: the delay time scale, the index
// choices and the bounds of the display formatters.
#include "plugin/engine/parameters.h"

#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "plugin/engine/text_format.h"

namespace corvane {

namespace {

TEST(ParametersTest, DelayTimeScaleIsTheCentreOfEachMillisecond) {
    EXPECT_EQ(kDlyTimeMin, 0.5f / 3201.0f);
    EXPECT_EQ(kDlyTimeMax, 3200.5f / 3201.0f);
    for (int ms = 0; ms <= kMaxDelayMs; ++ms) {
        // Rounded once from double, the value is the float quotient exactly.
        ASSERT_EQ(delayTimeValue(ms), (static_cast<float>(ms) + 0.5f) / 3201.0f) << ms;
        ASSERT_EQ(delayTimeMs(delayTimeValue(ms)), ms);
    }
    // The edges of a step: its lower edge belongs to it, the upper to the next.
    EXPECT_EQ(delayTimeMs(500.0f / 3201.0f), 499);  // the float lies just below 500/3201
    EXPECT_EQ(delayTimeMs(0.15625f), 500);          // 500.15625 ms
}

TEST(ParametersTest, IndexChoicesRoundTripAndStayInRange) {
    for (int index : {param::kNum, param::kDen}) {
        const int positions = kParameters[index].positions;
        for (int choice = 0; choice < positions; ++choice)
            EXPECT_EQ(choiceOf(index, choiceValue(index, choice)), choice) << index;
        EXPECT_EQ(choiceOf(index, -5.0f), 0);
        EXPECT_EQ(choiceOf(index, 5.0f), positions - 1);
    }
    EXPECT_EQ(choiceOf(param::kNum, 0.9f), 4);
    EXPECT_EQ(choiceOf(param::kDen, 0.04f), 0);
}

// Every text writer, at any value a caller may hand it, stays inside the
// text and terminates it (or leaves it untouched).
TEST(ParametersTest, EveryDisplayTextFitsItsBuffer) {
    using namespace textformat;
    const float values[] = {0.0f,
                            1e-30f,
                            0.004f,
                            0.25f,
                            0.324497f,
                            0.5f,
                            0.75f,
                            0.99f,
                            1.0f,
                            96.0f,
                            3200.0f,
                            -1.0f,
                            -1e30f,
                            1e30f,
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min()};
    using Writer = void (*)(float, ParameterText&);
    const Writer writers[] = {decimalText,   dbText,    gainText,    mixText,      onOffText,
                              clockModeText, speedText, percentText, waveformText, wholeNumberText};
    for (Writer write : writers) {
        for (float v : values) {
            struct {
                ParameterText text;
                char guard[8];
            } out;
            std::memset(&out, 'x', sizeof out);
            write(v, out.text);
            EXPECT_TRUE(std::memchr(out.text, '\0', sizeof out.text) || out.text[0] == 'x') << v;
            EXPECT_EQ(std::memcmp(out.guard, "xxxxxxxx", sizeof out.guard), 0) << v;
        }
    }
}

}  // namespace

}  // namespace corvane
