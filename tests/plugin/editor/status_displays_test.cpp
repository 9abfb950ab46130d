// The displays fed from the effect's state: digits for delay, ratio and
// tempo, the blinking clamp, the lamps, the oscillator lamp and the meter.
#include <cmath>
#include <functional>
#include <vector>

#include "plugin/engine/parameters.h"
#include "tests/plugin/editor/editor_fixture.h"

namespace corvane {

namespace {

using StatusDisplays = EditorTest;
constexpr int D = 10;  // a dark digit

float delayValue(int ms) { return delayTimeValue(ms); }

// Delay mode with the tape at nominal speed: the digits show the delay as set.
void showPlainDelay(CorvaneEffect& effect_) {
    effect_.setParameter(param::kDlyClk, 0.0f);
    effect_.setParameter(param::kDlyx2, 0.0f);
    effect_.setParameter(param::kDepth, 0.0f);
    effect_.setParameter(param::kManVCO, 0.5f);
}

// Clock mode at 40 BPM with a ratio far beyond the tape: the delay is clamped.
void clampClockDelay(CorvaneEffect& effect_, int numIndex) {
    effect_.setParameter(param::kDlyClk, 1.0f);
    effect_.editorController().setTempo(0.1f);
    effect_.editorController().endTempoDisplay();
    effect_.setParameter(param::kDen, 0.0f);
    effect_.setParameter(param::kNum, (float(numIndex) + 0.5f) / 5);
}

TEST_F(StatusDisplays, DelayDigitsHideLeadingZeros) {
    showPlainDelay(*effect_);
    const struct {
        int ms;
        std::vector<int> shown;
    } cases[] = {{7, {D, D, D, 7}}, {100, {D, 1, 0, 0}}, {1005, {1, 0, 0, 5}}, {0, {D, D, D, 0}}, {3200, {3, 2, 0, 0}}};
    for (const auto& c : cases) {
        effect_->setParameter(param::kDlyTime, delayValue(c.ms));
        EXPECT_EQ(digits(), c.shown) << c.ms;  // the echo rewrote them at once
        EXPECT_EQ(editor_->shownNumber, c.ms);
    }
}

TEST_F(StatusDisplays, RatioDigitsShowNumeratorAndDenominator) {
    effect_->setParameter(param::kDlyClk, 1.0f);
    const struct {
        int numIndex, denIndex;
        std::vector<int> shown;
    } cases[] = {{1, 7, {3, D, 1, 6}}, {1, 3, {3, D, D, 4}}, {4, 12, {9, D, 9, 6}}, {0, 0, {1, D, D, 1}}};
    for (const auto& c : cases) {
        effect_->setParameter(param::kNum, (float(c.numIndex) + 0.5f) / 5);
        effect_->setParameter(param::kDen, (float(c.denIndex) + 0.5f) / 13);
        EXPECT_EQ(digits(), c.shown) << c.numIndex << "/" << c.denIndex;
    }
    effect_->setParameter(param::kDlyTime, delayValue(123));  // clock mode: the delay leaves the digits alone
    EXPECT_EQ(digits(), (std::vector<int>{1, D, D, 1}));
}

TEST_F(StatusDisplays, ClampedClockDelayBlinksInHalfSecondPhases) {
    clampClockDelay(*effect_, 4);  // 9/1 at 40 BPM asks for 54 s
    ASSERT_TRUE(effect_->engine().delayClamped());
    EXPECT_EQ(digits(), (std::vector<int>{9, D, D, 1}));
    const std::uint32_t clamped = now;
    const struct {
        std::uint32_t at;  // ms after the clamp: each phase lasts from the idle that starts it
        bool blank;
    } phases[] = {{400, false}, {500, true}, {600, true}, {1100, false}, {1600, true}};
    for (const auto& p : phases) {
        now = clamped + p.at;
        editor_->idle();
        EXPECT_EQ(effect_->engine().readoutDark(), p.blank) << p.at;
        const std::vector<int> dark{D, D, D, D}, ratio{9, D, D, 1};
        EXPECT_EQ(digits(), p.blank ? dark : ratio) << p.at;
    }
}

// A blink step would be drawn by its own idle and rewritten afterwards, so the
// panel's pixels show it where the digits' values no longer do.
TEST_F(StatusDisplays, ClampedDelayDoesNotBlinkInDelayMode) {
    showPlainDelay(*effect_);
    effect_->setParameter(param::kDlyTime, 1.0f);  // automation at the top: 3200 ms, clamped
    ASSERT_TRUE(effect_->engine().delayClamped());
    const std::vector<int> delay{3, 2, 0, 0};
    for (int halfSecond = 1; halfSecond <= 4; ++halfSecond) {
        advanceClock(500);
        editor_->idle();
        EXPECT_EQ(drawnDigits(), delay) << "after " << halfSecond << " half seconds";
        EXPECT_EQ(digits(), delay) << "after " << halfSecond << " half seconds";
    }
}

// A delay change restarts the blink timing, and a new clamp shows the ratio
// at once, even in the dark phase of the blink.
TEST_F(StatusDisplays, NewClampShowsTheRatioForHalfASecond) {
    clampClockDelay(*effect_, 4);
    advanceClock(500);
    editor_->idle();
    ASSERT_EQ(drawnDigits(), (std::vector<int>{D, D, D, D}));

    effect_->setParameter(param::kNum, (3 + 0.5f) / 5);  // 7/1: clamped again
    EXPECT_EQ(digits(), (std::vector<int>{7, D, D, 1}));
    editor_->idle();
    EXPECT_EQ(drawnDigits(), (std::vector<int>{7, D, D, 1}));

    advanceClock(5000);
    effect_->setParameter(param::kDlyTime, 1.0f);  // automation: clamped at the top again
    editor_->idle();
    EXPECT_EQ(drawnDigits(), (std::vector<int>{7, D, D, 1}));
}

// In delay mode the digits show the delay at every idle: a ratio written by
// a change of Num, Den or the program would be drawn for one idle before the
// delay is rewritten.
TEST_F(StatusDisplays, DelayModeNeverDrawsTheRatio) {
    const struct {
        const char* change;
        std::function<void()> apply;
        std::vector<int> delay;
    } cases[] = {
        {"automation of Num", [&] { effect_->setParameter(param::kNum, (2 + 0.5f) / 5); }, {D, 7, 0, 0}},
        {"automation of Den", [&] { effect_->setParameter(param::kDen, (7 + 0.5f) / 13); }, {D, 7, 0, 0}},
        {"a program in delay mode", [&] { effect_->setProgram(5); }, {D, 1, 7, 2}},  // 172 ms at nominal speed
    };
    for (const auto& c : cases) {
        showPlainDelay(*effect_);
        effect_->setParameter(param::kDlyTime, delayValue(700));
        editor_->idle();
        c.apply();
        for (int idle = 1; idle <= 2; ++idle) {
            editor_->idle();
            EXPECT_EQ(drawnDigits(), c.delay) << c.change << ", idle " << idle;
        }
    }
}

TEST_F(StatusDisplays, TempoDragShowsTheTempoForASecondFromItsLastStep) {
    effect_->setParameter(param::kDlyClk, 1.0f);
    effect_->setParameter(param::kNum, 0.1f);
    effect_->setParameter(param::kDen, (3 + 0.5f) / 13);
    advanceClock(5000);                           // long after any tempo shown before
    effect_->editorController().setTempo(0.36f);  // 144 BPM
    editor_->idle();
    EXPECT_TRUE(effect_->engine().tempoShown());
    EXPECT_EQ(drawnDigits(), (std::vector<int>{D, 1, 4, 4}));
}

TEST_F(StatusDisplays, TempoReadoutLastsOneSecondAfterTheLastDrag) {
    effect_->setParameter(param::kDlyClk, 1.0f);
    effect_->setParameter(param::kNum, 0.1f);
    effect_->setParameter(param::kDen, (3 + 0.5f) / 13);
    effect_->editorController().setTempo(0.36f);  // 144 BPM
    ASSERT_TRUE(effect_->engine().tempoShown());
    EXPECT_EQ(digits(), (std::vector<int>{D, 1, 4, 4}));
    advanceClock(900);
    editor_->idle();
    EXPECT_EQ(digits(), (std::vector<int>{D, 1, 4, 4}));
    advanceClock(101);
    editor_->idle();
    EXPECT_FALSE(effect_->engine().tempoShown());
    EXPECT_EQ(digits(), (std::vector<int>{1, D, D, 4}));
}

TEST_F(StatusDisplays, DoubleSpeedRewritesTheDelayDigitsAtOnce) {
    showPlainDelay(*effect_);
    effect_->setParameter(param::kDlyTime, delayValue(500));
    editor_->idle();
    effect_->setParameter(param::kDlyx2, 1.0f);
    EXPECT_EQ(digits(), (std::vector<int>{1, 0, 0, 0}));
    editor_->idle();
    EXPECT_EQ(drawnDigits(), (std::vector<int>{1, 0, 0, 0}));

    effect_->setParameter(param::kDlyClk, 1.0f);  // clock mode: the ratio stays
    const std::vector<int> ratio = digits();
    effect_->setParameter(param::kDlyx2, 0.0f);
    EXPECT_EQ(digits(), ratio);
}

// The blink step and the end of the tempo readout are drawn by the idle that
// makes them; what an idle feeds afterwards (level, lamps) by the next one.
TEST_F(StatusDisplays, IdleDrawsTimedChangesAtOnceAndFedValuesOneIdleLater) {
    clampClockDelay(*effect_, 4);
    editor_->idle();
    ASSERT_EQ(drawnDigits(), (std::vector<int>{9, D, D, 1}));
    advanceClock(500);
    editor_->idle();
    EXPECT_EQ(drawnDigits(), (std::vector<int>{D, D, D, D}));

    effect_->setParameter(param::kNum, 0.1f);     // 1/1, which fits the tape at 144 BPM: no blink
    effect_->editorController().setTempo(0.36f);  // 144 BPM
    editor_->idle();
    ASSERT_EQ(drawnDigits(), (std::vector<int>{D, 1, 4, 4}));
    advanceClock(1001);
    editor_->idle();
    EXPECT_EQ(drawnDigits(), (std::vector<int>{1, D, D, 1}));

    ASSERT_EQ(drawnFrameOf(kTagMeter), 0);
    editor_->meterLevel = 1.0f;  // falls to 0.15 at the next idle: frame 7
    editor_->idle();
    EXPECT_EQ(frameOf(kTagMeter), 7);
    EXPECT_EQ(drawnFrameOf(kTagMeter), 0);
    editor_->idle();
    EXPECT_EQ(drawnFrameOf(kTagMeter), 7);
}

TEST_F(StatusDisplays, StepperClickEndsTheTempoReadout) {
    effect_->setParameter(param::kDlyClk, 1.0f);
    effect_->editorController().setTempo(0.36f);
    click(kTagDenStepper);
    EXPECT_FALSE(effect_->engine().tempoShown());
}

TEST_F(StatusDisplays, ModeLampsShowRepeatAndHighCutBits) {
    const struct {
        float repeat, hiCut;
        int frame;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 2}, {1, 1, 3}};
    for (const auto& c : cases) {
        effect_->setParameter(param::kRptInf, c.repeat);
        effect_->setParameter(param::kHiCut, c.hiCut);
        EXPECT_EQ(frameOf(kTagLamps), c.frame) << c.repeat << c.hiCut;
    }
}

TEST_F(StatusDisplays, ClockPulseLightsTheTopLamp) {
    effect_->setParameter(param::kDlyClk, 0.0f);
    effect_->setParameter(param::kDlyTime, 0.0f);  // 0 ms: the clock lamp stays lit
    effect_->setParameter(param::kRptInf, 1.0f);
    effect_->setParameter(param::kHiCut, 1.0f);
    effect_->resume();
    std::vector<float> left(256), right(256);
    float* io[2] = {left.data(), right.data()};
    for (int block = 0; block < 4; ++block) effect_->processReplacing(io, io, 256);
    editor_->updateModeLamps();
    EXPECT_EQ(frameOf(kTagLamps), 7);
}

TEST_F(StatusDisplays, MeterMapsLevelLogarithmicallyOverTwentyOneFrames) {
    const struct {
        float level;
        float value;
        int frame;
    } cases[] = {{0.0f, 0.0f, 0},
                 {1.0f, 1.0f, 20},
                 {4.0f, 1.0f, 20},
                 {std::exp(-1.5f), 0.5f, 10},
                 {std::exp(-3.0f), 0.0f, 0},
                 {1e-9f, 0.0f, 0},
                 {-0.5f, 0.0f, 0},
                 {std::nanf(""), 0.0f, 0}};
    for (const auto& c : cases) {
        editor_->setMeterLevel(c.level);
        EXPECT_NEAR(control(kTagMeter)->getValue(), c.value, 1e-6) << c.level;
        EXPECT_EQ(frameOf(kTagMeter), c.frame) << c.level;
    }
}

TEST_F(StatusDisplays, MeterRisesAtOnceAndDecaysByIdle) {
    editor_->meterLevel = 1.0f;  // then silence
    const float expected[] = {0.15f, 0.0225f, 0.003375f};
    for (float e : expected) {
        editor_->idle();
        EXPECT_NEAR(editor_->meterLevel, e, 1e-7);
    }
    effect_->suspend();  // the effect shows silence when it stops
    EXPECT_EQ(control(kTagMeter)->getValue(), 0.0f);
}

TEST_F(StatusDisplays, OscillatorLampFollowsTheLfoPhaseAtIdle) {
    editor_->idle();
    EXPECT_FLOAT_EQ(control(kTagOscLamp)->getValue(), std::sin(effect_->engine().getLfoDisplayPhase()) * 0.5f + 0.5f);
}

}  // namespace

}  // namespace corvane
