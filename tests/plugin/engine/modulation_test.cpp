// Tape speed from the manual control, the LFO and the envelope; the
// envelope peak feed.
#include <gtest/gtest.h>

#include "tests/plugin/engine/recording_engine_host.h"

namespace corvane {

namespace {

struct SpeedCase {
    float manVco, depth, waveform, rate, dlyx2;
    int frames;  // processed before reading the speed
    float expected, tolerance;
};

void setModulation(CorvaneEngine& e, const SpeedCase& c) {
    e.setParameter(param::kDlyx2, c.dlyx2);
    e.setParameter(param::kDepth, c.depth);
    e.setParameter(param::kManVCO, c.manVco);
    e.setParameter(param::kWaveform, c.waveform);
    e.setParameter(param::kRate, c.rate);
}

TEST(ModulationTest, TapeSpeedFromItsSources) {
    const SpeedCase cases[] = {
        // Depth 0 and ManVCO 0.5: exactly 1 (2 with Dlyx2), whatever the LFO does.
        {0.5f, 0.0f, 0.0f, 1.0f, 0.0f, 5000, 1.0f, 0.0f},
        {0.5f, 0.0f, 1.0f, 0.7f, 1.0f, 5000, 2.0f, 0.0f},
        // The manual speed alone.
        {0.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1000, 0.5f, 0.0f},
        {1.0f, 0.0f, 0.5f, 0.0f, 0.0f, 1000, 1.5f, 0.0f},
        // Envelope only, silent input: 1 - 0.5.
        {0.5f, 1.0f, 0.5f, 0.0f, 0.0f, 44100, 0.5f, 0.01f},
        // Sine at 0.1 Hz: a quarter and three quarters of the ten-second cycle.
        {0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 110250, 0.5f, 1e-3f},
        {0.5f, 1.0f, 0.0f, 0.0f, 0.0f, 330750, 1.5f, 1e-3f},
        // Square at 0.1 Hz: 0.5 in the first half period, 1.5 in the second.
        {0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 88200, 0.5f, 1e-5f},
        {0.5f, 1.0f, 1.0f, 0.0f, 0.0f, 308700, 1.5f, 1e-5f},
    };
    for (const SpeedCase& c : cases) {
        EngineUnderTest t;
        setModulation(t.engine, c);
        t.engine.reset();
        t.run(c.frames, 0.0f, 441);
        EXPECT_NEAR(t.engine.tapeSpeed(), c.expected, c.tolerance)
            << "ManVCO " << c.manVco << " Depth " << c.depth << " Waveform " << c.waveform << " after " << c.frames;
    }
}

TEST(ModulationTest, DisplayDelayFollowsTheSpeed) {
    EngineUnderTest t;
    t.engine.setParameter(param::kDepth, 0.0f);
    t.engine.setParameter(param::kManVCO, 0.5f);
    t.engine.setParameter(param::kDlyTime, delayTimeValue(500));
    t.engine.setParameter(param::kDlyx2, 1.0f);
    EXPECT_EQ(t.engine.getDisplayDelay(false), 1000);
    EXPECT_EQ(t.engine.getDisplayDelay(true), static_cast<int>((delayTimeValue(500)) * 3200.0f));
}

TEST(ModulationTest, PeakFollowsTheEnvelopeAndResets) {
    EngineUnderTest t(44100.0f, 256);
    t.engine.setParameter(param::kInput, 0.5f);
    t.engine.setParameter(param::kFbck, 0.0f);
    t.run(4096, 0.8f);
    const float loudPeak = t.engine.getEnvelopePeak();
    EXPECT_GT(loudPeak, 0.1f);
    t.run(44100, 0.0f);  // the envelope dies away
    EXPECT_GE(t.engine.getEnvelopePeak(), loudPeak) << "the peak holds until reset";
    t.engine.resetEnvelopePeak();
    t.run(256, 0.0f, 64);
    EXPECT_LT(t.engine.getEnvelopePeak(), 1e-6f);
}

}  // namespace

}  // namespace corvane
