// Program switching, naming and copying, and the factory table, through the
// VST 2 boundary.
#include "plugin/engine/parameters.h"
#include "tests/support/corvane/corvane_fixture.h"

namespace corvane {

using namespace vst2;

namespace {

using ProgramTest = CorvaneFixture;

// The normalised value at the centre of the step for `ms` milliseconds.
float centreOf(int ms) { return delayTimeValue(ms); }

// A fresh instance is program 0, "wiper", with DlyTime on the 1 ms step and Fbck 0.9975.
TEST_F(ProgramTest, FreshInstanceIsProgramZero) {
    EXPECT_EQ(host_.dispatch(effGetProgram), 0);
    EXPECT_EQ(programName(), "wiper");
    EXPECT_EQ(host_.getParameter(param::kDlyTime), centreOf(1));
    EXPECT_EQ(host_.getParameter(param::kFbck), 0.9975f);
}

// For each factory program: its name, read both as current and by index, the millisecond step
// DlyTime reads back as at 120 bpm, and whether Dly<>Clk shows clk.
TEST_F(ProgramTest, FactoryTableAt120Bpm) {
    const char* names[16] = {"wiper",         "8th fast tape",  "didgee",           "dotted 8th slow tape",
                             "light flanger", "wow tape",       "16th downsampled", "doubler",
                             "running up",    "deep flanger",   "lezlie",           "fourforty fast",
                             "vocoder",       "fourforty slow", "driven crazy",     "16th slapback"};
    const int delays[16] = {1, 250, 8, 187, 1, 172, 83, 7, 250, 1, 1, 172, 6, 172, 1, 62};
    const bool clock[16] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    for (int p = 0; p < 16; ++p) {
        setProgram(p);
        EXPECT_EQ(programName(), names[p]);
        EXPECT_EQ(host_.text(effGetProgramNameIndexed, p), names[p]);
        EXPECT_EQ(host_.getParameter(param::kDlyTime), centreOf(delays[p])) << "program " << p;
        EXPECT_EQ(paramDisplay(15), clock[p] ? "clk" : "dly") << "program " << p;
    }
    setProgram(0);
    EXPECT_EQ(host_.getParameter(param::kInput), 0.786f);
    EXPECT_EQ(host_.getParameter(param::kRate), 0.0f);
    setProgram(10);
    EXPECT_EQ(host_.getParameter(param::kRate), 0.964954f);
    EXPECT_EQ(host_.getParameter(param::kManVCO), 0.840741f);
}

// Leaving a program stores its live values, and returning brings them back, with two exceptions:
// RptInf comes back off and DlyTime as its step centre.
TEST_F(ProgramTest, SwitchingStoresTheLiveValues) {
    host_.setParameter(param::kInput, 0.3f);
    host_.setParameter(param::kRptInf, 1.0f);  // RptInf is stored as off
    setProgram(1);
    EXPECT_EQ(host_.getParameter(param::kInput), 0.5f);
    setProgram(0);
    EXPECT_EQ(host_.getParameter(param::kInput), 0.3f);
    EXPECT_EQ(host_.getParameter(param::kRptInf), 0.0f);
    EXPECT_EQ(host_.getParameter(param::kDlyTime), centreOf(1)) << "DlyTime is stored as the centre of its step";
}

TEST_F(ProgramTest, SetProgramToTheCurrentOneReappliesIt) {
    host_.setParameter(param::kMix, 0.9f);
    host_.setParameter(param::kRptInf, 1.0f);
    setProgram(0);
    EXPECT_EQ(host_.getParameter(param::kMix), 0.9f);
    EXPECT_EQ(host_.getParameter(param::kRptInf), 0.0f);
}

// Renaming program 2 to "Init" gives the current name "Init 3", its one-based number, while the
// indexed read keeps "Init"; a long name keeps its first 23 characters, and "Init " with its space
// stays as given.
TEST_F(ProgramTest, NamesAndTheInitRule) {
    setProgram(2);
    char name[32] = "Init";
    host_.dispatch(effSetProgramName, 0, 0, name);
    EXPECT_EQ(programName(), "Init 3");
    EXPECT_EQ(host_.text(effGetProgramNameIndexed, 2), "Init");
    char longName[] = "a name far longer than twenty-three characters";
    host_.dispatch(effSetProgramName, 0, 0, longName);
    EXPECT_EQ(programName(), std::string(longName, 23));
    char initPlus[] = "Init ";
    host_.dispatch(effSetProgramName, 0, 0, initPlus);
    EXPECT_EQ(programName(), "Init ");
}

// Program 0's stored record, not the live Input of 0.1, goes into slot 5; switching away and back
// reloads slot 5 from that record, so Input is 0.786 again.
TEST_F(ProgramTest, CopyTakesTheStoredRecordNotTheEdits) {
    host_.setParameter(param::kInput, 0.1f);  // a live edit, not yet stored
    EXPECT_EQ(host_.dispatch(effCopyProgram, 5), 1);
    EXPECT_EQ(host_.text(effGetProgramNameIndexed, 5), "wiper");
    host_.dispatch(effSetProgram, 0, 1);
    host_.dispatch(effSetProgram, 0, 5);
    EXPECT_EQ(programName(), "wiper");
    EXPECT_EQ(host_.getParameter(param::kInput), 0.786f);
}

}  // namespace

}  // namespace corvane
