// Loop freeze: capture one delay length, repeat it without end, hand the
// tape back.
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "tests/plugin/engine/recording_engine_host.h"

namespace corvane {

namespace {

// Every setting that shapes the delay is pinned: Depth 0 with ManVCO 0.5 holds the tape speed at
// 1, and Dlyx2 and DlyClk at 0 keep the plain delay time; after the delay in milliseconds is set,
// 2048 frames run before any test step.
struct LoopEngine : EngineUnderTest {
    explicit LoopEngine(int delayMs) {
        const std::pair<int, float> plain[] = {{param::kInput, 0.5f},  {param::kOutput, 0.5f}, {param::kMix, 0.5f},
                                               {param::kDlyx2, 0.0f},  {param::kFbck, 0.5f},   {param::kDepth, 0.0f},
                                               {param::kManVCO, 0.5f}, {param::kPower, 1.0f},  {param::kDlyClk, 0.0f}};
        for (auto [index, value] : plain) engine.setParameter(index, value);
        engine.setParameter(param::kDlyTime, delayTimeValue(delayMs));
        run(2048);
    }
    // Processes noise; returns the left output.
    std::vector<float> noise(int frames, unsigned seed) {
        // A fixed seed gives the same noise on every run; both channels get the same samples, and
        // only the left output is returned.
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> level(-0.5f, 0.5f);
        std::vector<float> left(static_cast<std::size_t>(frames)), right(left.size()), outL(left.size()),
            outR(left.size());
        for (int i = 0; i < frames; ++i) left[i] = right[i] = level(random);
        // Blocks of 512 frames, the last one shorter: 22050 * 5 = 110250 ends with a block of 170.
        for (int start = 0; start < frames; start += 512) {
            const float* in[2] = {left.data() + start, right.data() + start};
            float* out[2] = {outL.data() + start, outR.data() + start};
            engine.process(in, out, std::min(512, frames - start));
        }
        return outL;
    }
};

TEST(LoopFreezeTest, RepeatsOneDelayLengthWithoutDecay) {
    LoopEngine t(500);
    t.engine.setParameter(param::kRptInf, 1.0f);
    EXPECT_TRUE(t.engine.loopArmed());
    // At 44.1 kHz, 500 ms is 22050 samples, the length both the loop and the ring must take.
    std::vector<float> out = t.noise(22050 * 5, 1);
    EXPECT_EQ(t.engine.loopLength(), 22050);
    EXPECT_EQ(t.engine.ringLength(), 22050);
    EXPECT_TRUE(t.engine.loopPlaying());
    // From the first pass on, each pass repeats the last, whatever the input.
    for (int i = 22050 + 8; i < 22050 * 4; ++i) ASSERT_NEAR(out[i + 22050], out[i], 1e-6f) << i;
    // The second pass must carry energy above 1, so a silent loop, which would also repeat
    // exactly, fails.
    float energy = 0.0f;
    for (int i = 22050; i < 22050 * 2; ++i) energy += out[i] * out[i];
    EXPECT_GT(energy, 1.0f);
}

TEST(LoopFreezeTest, DelayTimeIsFrozenAndOutputScalesTheLoop) {
    LoopEngine t(300);
    t.engine.setParameter(param::kRptInf, 1.0f);
    std::vector<float> before = t.noise(13230 * 3, 2);
    const float stored = t.engine.getParameter(param::kDlyTime);
    // While frozen, a delay change is refused: the stored value and the 300 ms in use both stay.
    t.engine.setParameter(param::kDlyTime, 0.9f);
    EXPECT_EQ(t.engine.getParameter(param::kDlyTime), stored);
    EXPECT_EQ(t.engine.delayMs(), 300);
    t.engine.setParameter(param::kOutput, 0.25f);  // 0.25 of the gain
    t.noise(13230, 3);                             // the ramp completes
    std::vector<float> after = t.noise(13230, 4);
    const int phase = (13230 * 4) % 13230;  // the same loop position as `before` at 13230 * 2
    // With phase 0, after[i] is checked against 0.25 * before[26460 + i], the same loop position
    // two passes earlier.
    for (int i = 16; i < 13230; ++i)
        ASSERT_NEAR(after[(i + phase) % 13230], 0.25f * before[13230 * 2 + (i + phase) % 13230], 1e-5f) << i;
}

TEST(LoopFreezeTest, ZeroDelayGivesAOneSampleRing) {
    LoopEngine t(0);
    t.engine.setParameter(param::kRptInf, 1.0f);
    std::vector<float> out = t.noise(4096, 5);
    EXPECT_EQ(t.engine.ringLength(), 1);
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST(LoopFreezeTest, SwitchingOffHandsTheTapeBack) {
    LoopEngine t(200);
    t.engine.setParameter(param::kRptInf, 1.0f);
    t.noise(8820 * 4, 6);
    t.engine.setParameter(param::kRptInf, 0.0f);
    EXPECT_FALSE(t.engine.loopArmed());
    std::vector<float> out = t.noise(8820 * 3, 7);
    // 200 ms is 8820 samples; three passes after the release, the ring spans the whole tape again.
    EXPECT_EQ(t.engine.ringLength(), t.engine.tapeLength());
    EXPECT_FALSE(t.engine.loopPlaying());
    for (float v : out) ASSERT_TRUE(std::isfinite(v));
}

TEST(LoopFreezeTest, ClockModeWaitsForTheNextBoundary) {
    EngineUnderTest t;
    t.engine.setParameter(param::kDlyClk, 1.0f);
    t.engine.setParameter(param::kNum, 0.1f);
    t.engine.setParameter(param::kDen, 3.5f / 13.0f);  // 1/4 at 120 BPM: 500 ms
    t.run(2048);
    t.engine.setParameter(param::kRptInf, 1.0f);
    EXPECT_FALSE(t.engine.loopArmed()) << "waiting";
    // 22050 + 1024 frames cover one 500 ms period plus a margin, so a boundary must pass during
    // the run.
    t.run(22050 + 1024, 0.3f);
    EXPECT_TRUE(t.engine.loopArmed()) << "armed at the boundary";
}

}  // namespace

}  // namespace corvane
