// The VST 3 build renders what the VST 2 build renders: every factory
// program, in blocks of 512 and of 64, with the host's tempo moving (which
// the clock programs follow), and with automation, program switches and MIDI
// controllers on the way.
#include <limits>

#include "plugin/engine/parameters.h"
#include "tests/plugin/vst3/vst3_twin.h"

namespace corvane::vst3 {

namespace {

using Vst3VersusVst2 = Vst3Twin;

TEST_F(Vst3VersusVst2, EveryFactoryProgramAtBlocksOf512And64WithATempoChange) {
    for (int blockSize : {512, 64})
        for (int program = 0; program < kNumPrograms; ++program) {
            TearDown();
            SetUp();
            start(44100.0, 1.2);
            setProgram(program);
            while (at < input.frames()) {
                if (at >= input.frames() / 2 && at < input.frames() / 2 + blockSize) setTempo(93.0);
                block(blockSize);
            }
            const std::string context =
                "program " + std::to_string(program) + ", blocks of " + std::to_string(blockSize);
            expectSameOutput(context);
            expectSameValues(context);
        }
}

// Host automation (values between the switch values, beyond the range, not
// numbers), program switches, the clock switched on and off, the loop
// freeze, all at uneven block boundaries, some blocks empty.
TEST_F(Vst3VersusVst2, AutomationAndProgramSwitchesAtUnevenBlocks) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Change {
        int block, index;
        float value;
    } changes[] = {
        {2, param::kMix, 0.8f},       {4, param::kDlyTime, 0.0571f}, {6, param::kFbck, 0.7f},
        {8, param::kFbInv, 1.0f},     {10, param::kDepth, 0.4f},     {10, param::kWaveform, 0.8f},
        {12, param::kRate, 0.6f},     {14, param::kDlyx2, 1.0f},     {16, param::kInput, 1.7f},
        {18, param::kMix, -0.3f},     {20, param::kDlyx2, 0.5f},     {22, param::kDlyTime, 1.0f},
        {24, param::kDlyTime, -0.2f}, {26, param::kFbck, nan},       {30, param::kDlyInv, 0.0f},
        {32, param::kDlyClk, 1.0f},   {34, param::kNum, 0.7f},       {36, param::kDen, 0.3f},
        {42, param::kRptInf, 1.0f},   {50, param::kDlyTime, 0.2f},   {60, param::kRptInf, 0.0f},
        {62, param::kDlyClk, 0.0f},   {64, param::kHiCut, 0.0f},     {66, param::kManVCO, 0.9f},
        {68, param::kPower, 0.0f},    {72, param::kPower, 1.0f},
    };
    start(44100.0, 2.0);
    for (int b = 0; at < input.frames(); ++b) {
        if (b == 28) setProgram(9);
        if (b == 45) setProgram(3);  // a clock program
        if (b == 55) setTempo(141.0);
        for (const Change& c : changes)
            if (c.block == b) setParameter(c.index, c.value);
        block(b % 5 == 3 ? 0 : 700 + 37 * (b % 4));
        expectSameValues("block " + std::to_string(b));
    }
    expectSameOutput("automation");
}

// Controllers 102 to 118 through the host's mapping act as the VST 2 build's
// MIDI: the fine delay adjustment around the delay time last set, switches
// that follow only the values 0 and 127, several moves in one block.
TEST_F(Vst3VersusVst2, MappedControllersActAsTheVst2BuildsMidi) {
    struct Move {
        int block, controller, value;
    } moves[] = {
        {1, 104, 100}, {2, 105, 40},   {3, 106, 64},   {4, 106, 127},  {4, 106, 3},    {5, 105, 90},
        {6, 108, 127}, {7, 111, 64},   {8, 110, 64},   {9, 118, 127},  {10, 102, 127}, {11, 107, 127},
        {11, 107, 64}, {12, 113, 90},  {13, 114, 10},  {14, 116, 127}, {15, 117, 0},   {16, 115, 127},
        {17, 103, 20}, {18, 109, 127}, {19, 112, 127}, {20, 118, 0},   {21, 106, 0},
    };
    start(48000.0, 1.5);
    for (int b = 0; at < input.frames(); ++b) {
        for (const Move& m : moves)
            if (m.block == b) controlChange(m.controller, m.value);
        block(1031);
        expectSameValues("block " + std::to_string(b));
    }
    expectSameOutput("controllers");
}

// Without a tempo or a song position from the host both keep their own:
// the tempo stays, the position advances with the blocks.
TEST_F(Vst3VersusVst2, WithoutTimeInformationTheClockKeepsItsOwnTime) {
    start(44100.0, 1.0);
    setProgram(1);
    block(512);
    setTempo(160.0);
    block(512);
    withoutTime();
    runAll(333);
    expectSameOutput("without time");
    expectSameValues("without time");
}

}  // namespace

}  // namespace corvane::vst3
