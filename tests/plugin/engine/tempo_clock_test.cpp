// The tempo clock: clock delays, the ratio searches, the steppers, the
// editor's tempo control and the clock indicator.
#include <gtest/gtest.h>

#include "tests/plugin/engine/recording_engine_host.h"

namespace corvane {

namespace {

// Maps numerator index i to the middle of the i-th of five equal bands of the normalised range, so
// the value sits clear of a band edge; i = 2 gives 2.5 / 5 = 0.5.
float numValue(int i) { return (static_cast<float>(i) + 0.5f) / 5.0f; }
// The same for the thirteen denominator bands; j = 6 gives 6.5 / 13 = 0.5.
float denValue(int j) { return (static_cast<float>(j) + 0.5f) / 13.0f; }

// Switches clock mode on at construction, so every ratio set afterwards drives the delay straight
// away.
struct ClockEngine : EngineUnderTest {
    ClockEngine() { engine.setParameter(param::kDlyClk, 1.0f); }
    void ratio(int i, int j) {
        engine.setParameter(param::kNum, numValue(i));
        engine.setParameter(param::kDen, denValue(j));
    }
};

// At 120 BPM a whole note is four beats of 500 ms, 2000 ms, and the case (0, 3) expects 500 ms, a
// quarter of it; at 40 BPM the same kind of ratio asks for more than the 3200 ms the delay can
// reach, so it is cut to 3200 and reported as clamped.
TEST(TempoClockTest, DelayIsAFractionOfAWholeNote) {
    struct Case {
        // Multiplying by 400 gives the BPM, so 0.3 is 120 BPM and 0.1 is 40 BPM.
        float editorTempo;  // tempo / 400
        int num, den, expectedMs;
        bool clamped;
    } cases[] = {{0.3f, 0, 3, 500, false}, {0.3f, 1, 5, 750, false}, {0.1f, 4, 0, 3200, true},
                 {0.3f, 1, 9, 187, false}, {0.3f, 0, 9, 62, false},  {0.3f, 0, 8, 83, false}};
    // A fresh engine per case, so no ratio or tempo from an earlier case carries over.
    for (const Case& c : cases) {
        ClockEngine t;
        t.engine.setTempoFromEditor(c.editorTempo);
        t.ratio(c.num, c.den);
        EXPECT_EQ(t.engine.delayMs(), c.expectedMs) << c.num << "/" << c.den;
        EXPECT_EQ(t.engine.delayClamped(), c.clamped);
    }
}

// The cases show selectors 1 and 2 finding 1/5 for 740 ms from different starting denominators,
// and selector 2 finding 1/3 for 1300 ms, while selectors 0 and 3 leave the starting ratio as it
// was.
TEST(TempoClockTest, SwitchingTheClockOnSearchesTheNearestRatio) {
    struct Case {
        int selector, delayMs, startDen, num, den;
    } cases[] = {{1, 740, 0, 1, 5}, {2, 740, 5, 1, 5}, {2, 1300, 3, 1, 3}, {0, 740, 7, 0, 7}, {3, 740, 7, 0, 7}};
    for (const Case& c : cases) {
        EngineUnderTest t;
        t.engine.setParameter(param::kNum, numValue(0));
        t.engine.setParameter(param::kDen, denValue(c.startDen));
        t.engine.setParameter(param::kDlyTime, delayTimeValue(c.delayMs));
        // The selector is set before the switch, because switching clock mode on is what runs the
        // search.
        t.engine.setClockSearch(c.selector);
        t.engine.setParameter(param::kDlyClk, 1.0f);
        EXPECT_EQ(t.engine.getParameter(param::kNumeratorValue), kNumerators[c.num]) << "selector " << c.selector;
        EXPECT_EQ(t.engine.getParameter(param::kDenominatorValue), kDenominators[c.den]) << "selector " << c.selector;
        // The selector is consumed: switching on again searches nothing.
        t.engine.setParameter(param::kDlyClk, 0.0f);
        t.engine.setParameter(param::kNum, numValue(0));
        t.engine.setParameter(param::kDlyClk, 1.0f);
        EXPECT_EQ(t.engine.getParameter(param::kNumeratorValue), kNumerators[0]) << "selector " << c.selector;
    }
}

// The numerator stepper comes back to index 2 after five single steps from 2; a step of 10 goes
// back one; the denominator stepper moves from 4 to 3 on a step of 100.
TEST(TempoClockTest, SteppersInClockMode) {
    ClockEngine t;
    t.ratio(2, 4);
    for (int n = 0; n < 5; ++n) t.engine.stepNumOrDecrease(1.0f, 1);
    EXPECT_EQ(t.engine.getParameter(param::kNumeratorValue), kNumerators[2]) << "five single steps come round";
    t.engine.stepNumOrDecrease(1.0f, 10);
    EXPECT_EQ(t.engine.getParameter(param::kNumeratorValue), kNumerators[1]) << "a large step goes back by one";
    t.engine.stepDenOrIncrease(1.0f, 100);
    EXPECT_EQ(t.engine.getParameter(param::kDenominatorValue), kDenominators[3]);
    t.engine.stepDenOrIncrease(0.0f, 100);  // a release only sets the automation value again
    EXPECT_EQ(t.engine.getParameter(param::kDenominatorValue), kDenominators[3]);
    // The release clears the last denominator step to 0.
    EXPECT_EQ(t.engine.getParameter(param::kLastDenStep), 0.0f);
    // The stepper reports its change to the host, and the last report is for kDen.
    ASSERT_FALSE(t.host.automated.empty());
    EXPECT_EQ(t.host.automated.back().first, param::kDen);
}

// In delay mode the denominator stepper adds milliseconds and the numerator stepper takes them
// away, with the result kept within 0..3200: 3199 + 10 gives 3200 and 5 - 10 gives 0.
TEST(TempoClockTest, SteppersInDelayMode) {
    struct Case {
        int startMs, step;
        bool increase;
        int expectedMs;
    } cases[] = {
        {3199, 10, true, 3200}, {500, 1, true, 501}, {500, 100, false, 400}, {5, 10, false, 0}, {0, 1, false, 0}};
    for (const Case& c : cases) {
        EngineUnderTest t;
        t.engine.setParameter(param::kDlyClk, 0.0f);
        t.engine.setParameter(param::kDlyTime, delayTimeValue(c.startMs));
        // Taken before the step, so the test sees exactly one more set of the delay time, even
        // where the value stays at 0.
        const std::uint32_t setBefore = t.engine.changeCounts()[param::kDlyTime];
        if (c.increase)
            t.engine.stepDenOrIncrease(1.0f, c.step);
        else
            t.engine.stepNumOrDecrease(1.0f, c.step);
        EXPECT_EQ(t.engine.delayMs(), c.expectedMs) << c.startMs << (c.increase ? " + " : " - ") << c.step;
        EXPECT_EQ(t.engine.changeCounts()[param::kDlyTime], setBefore + 1) << "the delay time is set";
    }
}

TEST(TempoClockTest, EditorTempo) {
    ClockEngine t;
    t.ratio(0, 3);
    // 40 BPM makes a beat 1500 ms, so the quarter-note ratio (0, 3) gives the 1500 ms checked
    // below.
    t.engine.setTempoFromEditor(0.05f);  // 20 BPM is raised to 40
    EXPECT_EQ(t.engine.getTempo(), 40.0f);
    EXPECT_TRUE(t.engine.tempoShown());
    EXPECT_EQ(t.engine.getDisplayDelay(false), 40);
    EXPECT_EQ(t.engine.delayMs(), 1500);
    // Setting the clock parameter again, even to the value it already holds, hides the editor's
    // tempo.
    t.engine.setParameter(param::kDlyClk, 1.0f);
    EXPECT_FALSE(t.engine.tempoShown());
}

// The host tempo is read during processing, hence the run; 60 BPM makes a whole note 4000 ms and
// the ratio (0, 3) gives a quarter of it, 1000 ms.
TEST(TempoClockTest, HostTempoInClockModeMovesTheDelay) {
    ClockEngine t;
    t.ratio(0, 3);
    t.host.tempo = 60.0;
    t.run(64);
    EXPECT_EQ(t.engine.delayMs(), 1000);
    EXPECT_EQ(t.engine.getTempo(), 60.0f);
}

TEST(TempoClockTest, IndicatorLightsAroundTheBoundaries) {
    // 120 BPM, 500 ms: a boundary every 22050 samples, lit 882 samples on
    // each side. The song position starts on a boundary.
    EngineUnderTest t(44100.0f, 0);  // display latency 1
    t.engine.setParameter(param::kDlyClk, 0.0f);
    t.engine.setParameter(param::kDlyTime, delayTimeValue(500));
    t.run(64);
    t.host.tempo = 120.0;
    std::vector<bool> lit;
    for (int block = 0; block < 345; ++block) {
        // Song position in quarter notes: each 64-sample block at 120 BPM moves 64 * 120 / (60 *
        // 44100), about 0.0029, on from 1.0. At 500 ms per beat the boundaries fall on whole
        // values.
        t.host.songPosition = 1.0 + block * 64 * 120.0 / (60.0 * 44100.0);
        t.run(64, 0.0f, 64);
        lit.push_back(t.engine.getClockLed());
    }
    // 882 lit samples are about 13.8 blocks of 64, so blocks 0..13 are lit.
    for (int block = 0; block < 14; ++block) EXPECT_TRUE(lit[block]) << block;
    for (int block = 14; block < 330; ++block) EXPECT_FALSE(lit[block]) << block;
    // The next boundary is 22050 / 64 = 344.5 blocks in, and lighting starts 13.8 blocks earlier,
    // near 330.7, so block 330 is left unchecked.
    for (int block = 331; block < 345; ++block) EXPECT_TRUE(lit[block]) << block;
}

}  // namespace

}  // namespace corvane
