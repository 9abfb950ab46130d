// Corvane.lv2 against the VST 2 build: the same programs, automation, MIDI,
// tempo, song position, rates and bad input give the same samples.
#include <cmath>
#include <limits>

#include "plugin/lv2/port_layout.h"
#include "tests/plugin/lv2/lv2_twin.h"

namespace corvane::lv2 {

namespace {

using Lv2VersusVst2 = Lv2Twin;

TEST_F(Lv2VersusVst2, EveryFactoryPresetSoundsLikeItsProgram) {
    for (int program = 0; program < kNumPrograms; ++program) {
        at_ = 0;
        create();
        loadProgram(program);
        start();
        runAll(512);
        expectSameOutput(("program " + std::to_string(program)).c_str());
        vst_.close();
    }
}

TEST_F(Lv2VersusVst2, PortDefaultsSoundLikeProgramZero) {
    // lv2apply's way: no features, no atom port, the ports at their defaults.
    create({.offerUridMap = false, .connectEvents = false});
    start();
    runAll(1);  // lv2apply runs one frame at a time
    expectSameOutput("defaults");
}

TEST_F(Lv2VersusVst2, AutomationWithOutOfRangeValuesAndEmptyRuns) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Change {
        int block, parameter;
        float portValue;
    } changes[] = {
        {2, param::kMix, 0.8f},        {4, param::kDlyTime, 180.0f}, {6, param::kFbck, 0.7f},
        {8, param::kFbInv, 1.0f},      {10, param::kDepth, 0.4f},    {10, param::kWaveform, 0.8f},
        {12, param::kRate, 0.6f},      {14, param::kDlyx2, 1.0f},    {16, param::kInput, 1.7f},
        {18, param::kMix, -0.3f},      {20, param::kDlyx2, 0.5f},    {22, param::kDlyTime, 5000.0f},
        {24, param::kDlyTime, -20.0f}, {26, param::kFbck, nan},      {28, param::kRate, inf},
        {30, param::kDlyInv, 0.0f},    {32, param::kDlyClk, 1.0f},   {34, param::kNum, 3.0f},
        {36, param::kDen, 16.0f},      {38, param::kNum, 4.0f},      {40, param::kDen, 100.0f},
        {42, param::kRptInf, 1.0f},    {60, param::kRptInf, 0.0f},   {62, param::kDlyClk, 0.0f},
        {64, param::kHiCut, 0.0f},     {66, param::kManVCO, 0.9f},   {68, param::kPower, 0.0f},
        {72, param::kPower, 1.0f},
    };
    create();
    start();
    for (int b = 0; at_ < input_.frames(); ++b) {
        for (const Change& c : changes)
            if (c.block == b) setPort(c.parameter, c.portValue);
        block(b % 5 == 3 ? 0 : 700 + 37 * (b % 4));  // uneven blocks, some empty
    }
    expectSameOutput("automation");
}

TEST_F(Lv2VersusVst2, MidiControllersIncludingFineModeActAsInTheVst2Build) {
    struct Event {
        int block;
        std::uint8_t status, controller, value;
    } events[] = {
        {1, 0xB0, 104, 100},                       // Mix
        {2, 0xB3, 105, 40},                        // DlyTime on another channel
        {3, 0xB0, 106, 64},                        // fine adjust around the last delay time
        {4, 0xB0, 106, 127},  {5, 0xB0, 105, 90},  // no longer the fine base
        {6, 0xB0, 108, 127},                       // Fbck
        {7, 0xB0, 111, 64},                        // Waveform
        {8, 0xB0, 110, 64},                        // a switch at a value between: ignored
        {9, 0xB0, 118, 127},                       // clock mode
        {10, 0x90, 104, 1},                        // not a control change
        {11, 0xF2, 104, 1},                        // a system message
        {12, 0xB0, 102, 127},
    };
    create();
    loadProgram(5);
    start();
    for (int b = 0; at_ < input_.frames(); ++b) {
        for (const Event& e : events)
            if (e.block == b) controlChange(e.status, e.controller, e.value);
        block(1024);
    }
    expectSameOutput("MIDI");
}

TEST_F(Lv2VersusVst2, ClockProgramsFollowTheTempoOfTheTimePosition) {
    for (int program : {1, 3, 6, 8, 15}) {
        at_ = 0;
        create();
        loadProgram(program);
        start();
        setTempo(97.0);
        for (int b = 0; at_ < input_.frames(); ++b) {
            if (b == 40) setTempo(151.0);
            if (b == 80) setTempo(500.0);  // above the clock's range
            block(512);
        }
        expectSameOutput(("program " + std::to_string(program)).c_str());
        vst_.close();
    }
}

// The time position comes on the input of its own, as a host that gives time
// only to an input taking nothing else sends it, while the MIDI input gets an
// empty sequence every cycle (an audio track).
TEST_F(Lv2VersusVst2, ClockDelayFromTheTimePositionShowsOnTheReadout) {
    // One eighth at 100 quarter notes a minute, whatever unit the beats count.
    struct Case {
        double beatsPerMinute, beatUnit;
    } cases[] = {{100.0, 4.0}, {200.0, 8.0}, {50.0, 2.0}};
    for (const Case& c : cases) {
        at_ = 0;
        create();
        loadProgram(1);
        start();
        lv2host::Position position;
        position.beatsPerMinute = c.beatsPerMinute;
        position.beatUnit = c.beatUnit;
        lv2_->timePosition(position);
        vst_.tempo = 100.0;
        block(512);
        block(512);
        EXPECT_EQ(lv2_->control("delay_readout"), 300.0f) << c.beatUnit;
        EXPECT_EQ(lv2_->control("tempo"), 100.0f);
        runAll(512);
        expectSameOutput("tempo by beat unit");
        vst_.close();
    }
}

// The loop freeze waits for a clock boundary on the host's song grid: a
// rolling transport's bar and beat, given once, place the boundaries as the
// VST 2 host's song position does block by block.
TEST_F(Lv2VersusVst2, SongPositionFromBarAndBeatPlacesTheClockBoundaries) {
    for (std::uint32_t offset : {0u, 200u}) {
        at_ = 0;
        create();
        loadProgram(15);
        start();
        lv2host::Position position;
        position.beatsPerMinute = 120.0;
        position.beatsPerBar = 3.0;
        position.bar = 4;
        position.barBeat = 1.25;
        position.speed = 1.0;
        lv2_->timePosition(position, offset);
        const double quartersPerFrame = 120.0 / (60.0 * rate_);
        double quarters = 4 * 3.0 + 1.25 - offset * quartersPerFrame;
        vst_.tempo = 120.0;
        for (int b = 0; at_ < input_.frames(); ++b) {
            if (b == 7) setPort(param::kRptInf, 1.0f);
            vst_.ppqPos = quarters;
            block(512);
            quarters += 512 * quartersPerFrame;
        }
        expectSameOutput(("event at frame " + std::to_string(offset)).c_str());
        vst_.close();
    }
}

TEST_F(Lv2VersusVst2, WithoutTheUridMapEventsArePassedOver) {
    create({.offerUridMap = false});
    start();
    setTempo(97.0);
    vst_.tempo.reset();
    for (int b = 0; at_ < input_.frames(); ++b) {
        if (b == 2) lv2_->midi(0xB0, 118, 127);
        block(512);
    }
    expectSameOutput("no URID map");
}

// An LV2 host activates before the first run, which brings the ports' values:
// the VST 2 host's equivalent is a program set after resume.
TEST_F(Lv2VersusVst2, SampleRatesAndReactivationAsResumeAndSuspend) {
    // Rates outside 5000..200000 Hz run at 44100 Hz, as in the VST 2 build.
    for (double r : {96000.0, 22050.0, 1000.0, 1.0e6, 0.0}) {
        rate_ = r;
        at_ = 0;
        create();
        start();
        loadProgram(2);
        for (int b = 0; at_ < input_.frames(); ++b) {
            if (b == 30) {
                stop();
                start();
            }
            block(512);
        }
        expectSameOutput(("rate " + std::to_string(r)).c_str());
        vst_.close();
    }
}

}  // namespace

}  // namespace corvane::lv2
