// The editor's displays on Corvane.lv2's output ports, for user interfaces
// kept apart from the instance: delay readout, tempo, level, clock pulse and
// oscillator, as they stand after each run.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/lv2/port_layout.h"
#include "tests/support/lv2/lv2_host.h"

namespace corvane::lv2 {

namespace {

// Each start() replaces the instance through emplace, so one test can move to another program;
// world_ is declared first, so the instance is destroyed before the world it was made from.
class Lv2Displays : public ::testing::Test {
protected:
    void start(int program) {
        instance_.emplace(world_, kPluginUri);
        ASSERT_TRUE(instance_->valid());
        char uri[128];
        // The preset URI carries the program in two digits: program 5 gives "#program05", program
        // 15 "#program15".
        std::snprintf(uri, sizeof uri, "%s#program%02d", kPluginUri, program);
        // The preset is applied before activate(), so the first run already has the program's port
        // values.
        ASSERT_TRUE(instance_->applyPreset(uri));
        instance_->activate();
    }
    // One run of `frames` frames of a constant level.
    void run(std::uint32_t frames, float level) {
        std::vector<float> left(frames, level), right(frames, level);
        // The input buffers double as the outputs, so the plugin processes in place and the
        // constant level is overwritten.
        instance_->run(left.data(), right.data(), left.data(), right.data(), frames);
    }
    float display(const char* symbol) { return instance_->control(symbol); }

    lv2host::World world_;
    std::optional<lv2host::Instance> instance_;
};

TEST_F(Lv2Displays, ReadoutShowsTheHeardDelayAndTheTempo) {
    struct Case {
        int program;
        float readout;  // ms at 120 BPM, times the Dlyx2 factor
    } cases[] = {{11, 172.0f}, {1, 250.0f}, {13, 344.0f}, {15, 124.0f}};
    for (const Case& c : cases) {
        start(c.program);
        run(256, 0.0f);
        EXPECT_EQ(display("delay_readout"), c.readout) << "program " << c.program;
        EXPECT_EQ(display("tempo"), 120.0f);
    }
    // The instance left from the last case, program 15, takes the new tempo: a quarter at 150 BPM
    // is 400 ms, 1/32 is 50 ms, and doubled that is 100 ms.
    lv2host::Position position;
    position.beatsPerMinute = 150.0;
    instance_->timePosition(position);
    run(256, 0.0f);
    EXPECT_EQ(display("tempo"), 150.0f);
    EXPECT_EQ(display("delay_readout"), 100.0f) << "1/32 at 150 BPM, doubled";
}

TEST_F(Lv2Displays, LevelIsThePeakOfEachRun) {
    start(11);
    run(4096, 0.0f);
    EXPECT_LT(display("level"), 1e-6f);
    run(4096, 0.5f);
    const float loud = display("level");
    EXPECT_GT(loud, 0.1f);
    run(64, 0.01f);
    EXPECT_LT(display("level"), loud) << "the peak starts again at every run";
}

TEST_F(Lv2Displays, ClockPulseBeatsAtTheClockDelayAndTheOscillatorSwings) {
    start(15);  // 1/32 clock: 62 ms at 120 BPM
    lv2host::Position rolling;
    rolling.beatsPerMinute = 120.0;
    rolling.bar = 0;
    rolling.barBeat = 0.0;
    rolling.speed = 1.0;
    instance_->timePosition(rolling);
    int rises = 0;
    bool lit = false;
    // 44100 / 64 gives 689 runs of 64 frames (44096 frames); only rising edges count, so a pulse
    // lit across several runs counts once, and 1000 / 62 gives about 16.
    for (int b = 0; b < 44100 / 64; ++b) {
        run(64, 0.0f);
        const bool now = display("clock_pulse") != 0.0f;
        rises += now && !lit;
        lit = now;
    }
    EXPECT_NEAR(rises, 16, 1) << "one pulse every 62 ms for a second";

    start(10);  // LFO at 8.5 Hz
    // low starts at 1 and high at 0, so the first reading moves both; over 6400 frames the display
    // must come near both ends of 0..1.
    float low = 1.0f, high = 0.0f;
    for (int b = 0; b < 100; ++b) {
        run(64, 0.0f);
        low = std::min(low, display("oscillator"));
        high = std::max(high, display("oscillator"));
    }
    EXPECT_LT(low, 0.1f);
    EXPECT_GT(high, 0.9f);
}

}  // namespace

}  // namespace corvane::lv2
