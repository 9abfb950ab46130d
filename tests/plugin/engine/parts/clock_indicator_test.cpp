// The clock indicator alone: from the host's song position it counts the
// samples to each delay boundary on the song's grid, and lights for 20 ms on
// each side of one.
#include "plugin/engine/parts/clock_indicator.h"

#include <gtest/gtest.h>

namespace corvane {

namespace {

struct Pulse {
    int firstDark;  // the first sample the indicator is off (-1: never)
    int boundary;   // the first sample a boundary passes
    int relit;      // the first sample it lights again before that boundary (-1: never)
    bool operator==(const Pulse&) const = default;
};

Pulse pulse(float songPosition, float tempo, int delayMs, int rate) {
    ClockIndicator clock(songPosition, tempo, delayMs, static_cast<float>(rate), rate);
    Pulse p{-1, -1, -1};
    bool wasLit = true;
    for (int n = 0; n < 200000 && p.boundary < 0; ++n) {
        bool boundary = false;
        const bool lit = clock.step(boundary);
        if (!lit && p.firstDark < 0) p.firstDark = n;
        if (lit && !wasLit && p.relit < 0) p.relit = n;
        if (boundary) p.boundary = n;
        wasLit = lit;
    }
    return p;
}

TEST(ClockIndicatorTest, LightsAroundEachDelayBoundaryOfTheSongGrid) {
    struct Case {
        const char* what;
        float songPosition, tempo;
        int delayMs, rate;
        Pulse pulse;
    } cases[] = {
        {"on a boundary", 0.0f, 120.0f, 500, 44100, {881, 22050, 21168}},
        {"a beat later, on the next one", 1.0f, 120.0f, 500, 44100, {881, 22050, 21168}},
        {"a quarter beat after one", 0.25f, 120.0f, 500, 44100, {0, 16538, 15656}},
        {"another rate", 0.5f, 60.0f, 250, 48000, {959, 12000, 11040}},
        {"no delay: lit at every sample", 0.0f, 120.0f, 0, 44100, {-1, 0, -1}},
    };
    for (const Case& c : cases) EXPECT_EQ(pulse(c.songPosition, c.tempo, c.delayMs, c.rate), c.pulse) << c.what;
}

// Absurd host positions neither overflow nor stop the count.
TEST(ClockIndicatorTest, HugeSongPositionsStayDefined) {
    for (float position : {1e12f, -1e12f, 3.4e38f}) {
        const Pulse p = pulse(position, 120.0f, 500, 44100);
        EXPECT_GE(p.boundary, 0) << position;
    }
}

}  // namespace

}  // namespace corvane
