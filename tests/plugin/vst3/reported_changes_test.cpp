// The processor tells the host (and through it the controller) about the
// values the engine sets itself, and leaves the host's own values alone.
// (The status displays it reports with them are left out here.)
#include "plugin/engine/parameters.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/plugin/vst3/vst3_twin.h"

namespace corvane::vst3 {

namespace {

using vst3host::HandlerCall;

using ReportedChanges = Vst3Twin;

TEST_F(ReportedChanges, HostAutomationIsNotEchoedEvenWhereTheEngineRoundsIt) {
    start();
    block(256);
    // A delay time between two milliseconds' centres, a switch at a value it
    // ignores: the controller shows what the engine answers, the host gets
    // nothing back.
    for (float v : {0.10001f, 0.10002f, 0.20003f}) {
        setParameter(param::kDlyTime, v);
        setParameter(param::kHiCut, 0.5f);
        block(256);
        EXPECT_TRUE(reportedParameters().empty());
        expectSameValues("automation");
    }
    EXPECT_NE(vst3->controller->getParamNormalized(param::kDlyTime), 0.20003f);
}

TEST_F(ReportedChanges, TheClocksDelayTimeFollowsTheHostsTempo) {
    start();
    setParameter(param::kDlyClk, 1.0f);
    block(256);
    // The switch's own value is the host's; the delay time, Num and Den are the engine's.
    EXPECT_EQ(reportedParameters(), (std::vector<::vst3::ParamID>{param::kDlyTime, param::kNum, param::kDen}));
    setTempo(97.0);
    block(256);
    EXPECT_EQ(reportedParameters(), (std::vector<::vst3::ParamID>{param::kDlyTime}));
    block(256);
    EXPECT_TRUE(reportedParameters().empty());
    expectSameValues("tempo 97");
}

TEST_F(ReportedChanges, MappedControllersReportTheParametersTheyMove) {
    start();
    controlChange(104, 20);  // Mix
    controlChange(106, 80);  // the delay time, finely
    block(256);
    EXPECT_EQ(reportedParameters(), (std::vector<::vst3::ParamID>{param::kMix, param::kDlyTime}));
    expectSameValues("controllers");
}

// A program switch changes all 18 values: the controller follows at once
// (and asks the host to read them again), and the processor reports every
// value, which includes what only it knows, the clock's delay at the host's
// tempo.
TEST_F(ReportedChanges, AProgramSwitchReportsEveryValue) {
    start();
    setTempo(133.0);
    block(256);
    vst3->handler.calls.clear();
    setProgram(6);
    ASSERT_EQ(vst3->handler.calls.size(), 1u);
    EXPECT_EQ(vst3->handler.calls[0].kind, HandlerCall::kRestart);
    EXPECT_EQ(vst3->handler.calls[0].flags, ::vst3::kParamValuesChanged);
    block(256);
    EXPECT_EQ(reportedParameters().size(), static_cast<std::size_t>(param::kNumParams));
    expectSameValues("program 6 at 133 BPM");
    block(256);
    EXPECT_TRUE(reportedParameters().empty());
}

}  // namespace

}  // namespace corvane::vst3
