// The tape transport alone: where the echo of an impulse comes back for a
// tape speed and a seated delay, and what the loop freeze does to the ring.
#include "plugin/engine/parts/tape_transport.h"

#include <cmath>

#include <gtest/gtest.h>

namespace corvane {

namespace {

struct Echo {
    int sample;   // where the delayed impulse peaks
    float level;  // its peak
};

// An impulse through the heads at a constant speed S, moved per sample as
// the audio path moves them (one tape sample per whole read step of 1/S).
Echo firstEcho(float speed, float delayInSamples) {
    TapeTransport tape;
    TapeHeads heads;
    tape.prepare(ProcessSpec{44100}, heads);
    heads.seat(delayInSamples);
    Echo echo{-1, 0.0f};
    for (int n = 0; n < static_cast<int>(delayInSamples * speed) + 64; ++n) {
        const float x = n == 0 ? 1.0f : 0.0f;
        heads.pushWrite(stereo(x, x));
        heads.changeStep(1.0f / speed);
        while (heads.tapeSampleDue()) {
            heads.write(tape.tapes(), heads.nextWriteValue(speed));
            heads.readAndMoveOn(tape.tapes());
        }
        heads.endSample();
        const float y = std::fabs(heads.readHead()[0]);
        if (y > echo.level) echo = {n, y};
    }
    return echo;
}

TEST(TapeTransportTest, EchoComesBackAfterTheDelayTimesTheSpeed) {
    struct Case {
        float speed, delay;
        Echo echo;
    } cases[] = {
        {1.0f, 3.0f, {6, 1.0f}},                                        // three samples of the heads' histories on top
        {1.0f, 100.0f, {103, 1.0f}},    {1.0f, 4410.5f, {4413, 1.0f}},  // the seat takes whole samples
        {2.0f, 100.0f, {205, 1.0f}},                                    // double speed: twice the time
        {2.0f, 441.0f, {887, 1.0f}},    {0.5f, 100.0f, {52, 1.0f}},     // half speed: half the time
        {0.5f, 441.0f, {222, 0.5625f}},                                 // between two samples: interpolated
        {1.5f, 100.0f, {153, 0.4375f}},
    };
    for (const Case& c : cases) {
        const Echo echo = firstEcho(c.speed, c.delay);
        EXPECT_EQ(echo.sample, c.echo.sample) << c.speed << " x, " << c.delay << " samples";
        EXPECT_FLOAT_EQ(echo.level, c.echo.level) << c.speed << " x, " << c.delay << " samples";
    }
}

TEST(TapeTransportTest, PrepareSizesTheTapeForThreePointTwoSeconds) {
    const struct {
        int rate, length;
    } cases[] = {{44100, 141121}, {48000, 153601}, {96000, 307201}, {192000, 614401}, {5000, 16001}};
    for (const auto& c : cases) {
        TapeTransport tape;
        TapeHeads heads;
        heads.writePos = 17;
        tape.prepare(ProcessSpec{c.rate}, heads);
        EXPECT_EQ(tape.tapeLength(), c.length) << c.rate;
        EXPECT_EQ(heads.ringLength, c.length) << c.rate;
        EXPECT_EQ(heads.writePos, 0) << c.rate;
    }
}

// The ring cut to the loop and given back: what the loop holds moves to the
// tape's end, so it plays out before the tape resumes at the loop length.
TEST(TapeTransportTest, LoopRingIsCutAndHandedBack) {
    const struct { int length, readPos; } cases[] = {{1, 0}, {2, 1}, {500, 1}, {22050, 1}};
    for (const auto& c : cases) {
        TapeTransport tape;
        TapeHeads heads;
        tape.prepare(ProcessSpec{44100}, heads);
        tape.shortenRing(heads, c.length);
        EXPECT_EQ(heads.ringLength, c.length);
        EXPECT_EQ(heads.writePos, 0);
        EXPECT_EQ(heads.readPos, c.readPos);

        for (int i = 0; i < c.length; ++i) tape.tapes()[0][i] = tape.tapes()[1][i] = static_cast<float>(i + 1);
        heads.readPos = c.length - 1;
        tape.restoreRing(heads);
        const int tail = tape.tapeLength() - c.length;
        EXPECT_EQ(heads.ringLength, tape.tapeLength());
        EXPECT_EQ(heads.readPos, tape.tapeLength() - 1) << c.length;
        EXPECT_EQ(tape.tapes()[0][tail], 1.0f) << c.length;
        EXPECT_EQ(tape.tapes()[1][tape.tapeLength() - 1], static_cast<float>(c.length)) << c.length;
    }
}

}  // namespace

}  // namespace corvane
