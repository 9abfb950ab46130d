// Construction, prepare at new sample rates and display latencies, reset.
#include <gtest/gtest.h>

#include "tests/plugin/engine/recording_engine_host.h"

namespace corvane {

namespace {

// Each expected tape length is 3.2 s of the rate plus one sample, for example 44100 × 3.2 =
// 141120, plus 1 = 141121, and after prepare the ring spans the whole tape. Host rates of 4999 and
// 200001 Hz fall back to the 44100 Hz layout, while 96000.9 Hz is taken as 96000.
TEST(EngineLifecycleTest, PrepareFollowsTheHostRate) {
    struct Case {
        float hostRate;
        int rate, tapeLength, levelWindow;
    } cases[] = {{44100.0f, 44100, 141121, 4},  {96000.0f, 96000, 307201, 8},    {48000.0f, 48000, 153601, 4},
                 {22050.0f, 22050, 70561, 2},   {192000.0f, 192000, 614401, 16}, {4999.0f, 44100, 141121, 4},
                 {200001.0f, 44100, 141121, 4}, {96000.9f, 96000, 307201, 8}};
    for (const Case& c : cases) {
        EngineUnderTest t(c.hostRate);
        EXPECT_EQ(t.engine.sampleRate(), c.rate) << c.hostRate;
        EXPECT_EQ(t.engine.tapeLength(), c.tapeLength) << c.hostRate;
        EXPECT_EQ(t.engine.levelWindow(), c.levelWindow) << c.hostRate;
        EXPECT_EQ(t.engine.ringLength(), c.tapeLength) << c.hostRate;
    }
}

// Before any rate change the engine already holds the 44100 Hz layout, a display latency of 1024
// and a 1 ms delay, with no delay change waiting.
TEST(EngineLifecycleTest, ConstructionLayoutHoldsUntilARateChange) {
    RecordingEngineHost host;
    CorvaneEngine engine(host);
    engine.initialise();
    EXPECT_EQ(engine.tapeLength(), 141121);
    EXPECT_EQ(engine.levelWindow(), 4);
    EXPECT_EQ(engine.displayLatency(), 1024);
    EXPECT_EQ(engine.delayMs(), 1);
    EXPECT_FALSE(engine.delayChangePending());
}

// Latencies of zero or less become 1, values from 1 up to 16384 pass through unchanged, and
// anything above 16384 falls back to 1024.
TEST(EngineLifecycleTest, DisplayLatencyFromTheHost) {
    struct Case {
        long latency;
        int expected;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {512, 512}, {16384, 16384}, {16385, 1024}, {100000, 1024}};
    for (const Case& c : cases) EXPECT_EQ(EngineUnderTest(44100.0f, c.latency).engine.displayLatency(), c.expected);
}

// The loop is started by a 1024-frame run at a short delay and then RptInf held on for a second of
// input. Reset must report exactly one stop, disarm and stop the loop, drop RptInf to 0 and give
// the ring back the full tape length.
TEST(EngineLifecycleTest, ResetClearsTheMeterAndEndsTheLoop) {
    EngineUnderTest t;
    t.engine.setParameter(param::kDlyTime, 0.1f);
    t.run(1024);
    t.engine.setParameter(param::kRptInf, 1.0f);
    t.run(44100, 0.5f);
    ASSERT_TRUE(t.engine.loopPlaying());
    const std::uint32_t stopsBefore = t.engine.changeCounts()[EngineChanges::kStopped];
    t.engine.reset();
    EXPECT_EQ(t.engine.changeCounts()[EngineChanges::kStopped], stopsBefore + 1);
    EXPECT_FALSE(t.engine.loopArmed());
    EXPECT_FALSE(t.engine.loopPlaying());
    EXPECT_EQ(t.engine.getParameter(param::kRptInf), 0.0f);
    EXPECT_EQ(t.engine.ringLength(), t.engine.tapeLength());
}

// Text comes only for indices that are parameters: -1, kNumParams and kNumeratorValue are all
// refused with false.
TEST(EngineParameterTextTest, TextOfTheEngineValueOnlyForParameters) {
    EngineUnderTest t;
    t.engine.setParameter(param::kDlyTime, delayTimeValue(740));
    t.engine.setParameter(param::kDen, 1.0f);
    textformat::ParameterText text;
    ASSERT_TRUE(t.engine.parameterText(param::kDlyTime, text));
    EXPECT_STREQ(text, "740");
    ASSERT_TRUE(t.engine.parameterText(param::kDen, text));
    EXPECT_STREQ(text, "96");
    for (int index : {-1, int(param::kNumParams), int(param::kNumeratorValue)})
        EXPECT_FALSE(t.engine.parameterText(index, text)) << index;
}

// Even a block of no frames with null buffers seats a delay change that setParameter left pending.
TEST(EngineLifecycleTest, ZeroFrameBlockSeatsAPendingDelay) {
    EngineUnderTest t;
    t.engine.setParameter(param::kDlyTime, 0.2f);
    ASSERT_TRUE(t.engine.delayChangePending());
    t.engine.process(nullptr, nullptr, 0);
    EXPECT_FALSE(t.engine.delayChangePending());
}

}  // namespace

}  // namespace corvane
