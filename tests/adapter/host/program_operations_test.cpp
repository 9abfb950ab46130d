// Program, parameter and chunk operations: neutral answers while nothing is
// open, the name cache, repaints and dirty marks.
#include <cstring>

#include <gtest/gtest.h>

#include "tests/adapter/host/host_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

using namespace vst2;
using ambrel::PluginHost;
using host_test::FakeFilter;
using test_plugins::CallKind;
using test_plugins::TestPlugin;

namespace {

TEST(ProgramOperationsWithoutPlugin, AnswerNeutrallyAndCallNothing) {
    FakeFilter filter;
    PluginHost host(&filter);
    char text[64] = "untouched";
    void* chunk = &filter;

    // With no plug-in loaded, counts and values are zero, GetChunk returns 0 and GetTimeInfo
    // returns null.
    EXPECT_EQ(host.GetNumPrograms(), 0);
    EXPECT_EQ(host.GetProgram(), 0);
    EXPECT_EQ(host.GetNumParams(), 0);
    EXPECT_EQ(host.GetParameter(0), 0.0f);
    EXPECT_EQ(host.GetChunk(false, &chunk), 0);
    EXPECT_EQ(host.GetTimeInfo(0), nullptr);
    host.GetParameterName(0, text);
    host.GetParameterDisplay(0, text);
    host.GetParameterLabel(0, text);
    // The three parameter text getters leave the caller's buffer unchanged. GetProgramName instead
    // empties it.
    EXPECT_STREQ(text, "untouched");
    host.GetProgramName(0, text);
    EXPECT_STREQ(text, "");

    char name[64] = "New name";
    host.SetProgramName(0, name);
    EXPECT_STREQ(name, "");  // the caller learns that nothing took the name
    host.SetParameter(0, 0.5f);
    host.SetProgram(1);
    host.SetChunk(true, 4, text);
    host.Resume();
    host.Suspend();
    host.Idle();
    // Although nothing is loaded, two of the calls above still mark the filter dirty.
    EXPECT_EQ(filter.dirtyMarks, 2);
}

class ProgramOperations : public ::testing::Test {
protected:
    // The host is built with the filter, loads the plug-in, and then has its load-time calls and
    // marks cleared.
    ProgramOperations() {
        host_.Load(plugin_.Path().c_str());
        plugin_.ClearCalls();
        filter_.dirtyMarks = 0;
    }

    TestPlugin plugin_{"logging"};
    FakeFilter filter_;
    PluginHost host_{&filter_};
};

TEST_F(ProgramOperations, SetProgramSelectsValidIndicesAndRepaintsThePageEitherWay) {
    host_.SetProgram(2);
    host_.SetProgram(4);
    // Programs 4 and -1 are outside the plug-in's programs, so only program 2 is sent. Every call
    // still repaints the page with erasing.
    host_.SetProgram(-1);
    EXPECT_EQ(host_.GetProgram(), 2);
    EXPECT_EQ(plugin_.Opcodes(), (std::vector<Int32>{effSetProgram, effGetProgram}));
    EXPECT_EQ(filter_.repaints, (std::vector<std::string>{"erase", "erase", "erase"}));
}

TEST_F(ProgramOperations, ProgramNamesComeFromTheCacheAndRenamesReachThePlugin) {
    char name[64];
    host_.GetProgramName(3, name);
    EXPECT_STREQ(name, "Prog 3");
    host_.GetProgramName(4, name);
    // Program 4 has no cached name, so an empty name is given.
    EXPECT_STREQ(name, "");

    host_.SetProgram(1);
    char rename[64] = "Slapback";
    host_.SetProgramName(1, rename);
    host_.GetProgramName(1, name);
    EXPECT_STREQ(name, "Slapback");
    const auto calls = plugin_.Calls();
    EXPECT_EQ(calls.back().opcode, effSetProgramName);
    EXPECT_EQ(calls.back().index, 1);
    // The rename reaches the plug-in as effSetProgramName for index 1, marks the filter dirty
    // once, and updates the cache.
    EXPECT_EQ(filter_.dirtyMarks, 1);

    char longName[100];
    std::memset(longName, 'x', sizeof longName - 1);
    longName[99] = '\0';
    host_.SetProgramName(0, longName);
    host_.GetProgramName(0, name);
    // A 99-character name is cut to 63 characters in the cache.
    EXPECT_EQ(std::strlen(name), 63u);
}

TEST_F(ProgramOperations, ParametersOutsideThePluginAreNeitherSetNorRead) {
    host_.SetParameter(3, 0.5f);
    host_.SetParameter(-1, 0.5f);
    host_.SetParameter(1, 0.25f);
    EXPECT_EQ(host_.GetParameter(1), 0.25f);
    EXPECT_EQ(host_.GetParameter(3), 0.0f);
    int sets = 0;
    for (const auto& call : plugin_.Calls()) sets += call.kind == CallKind::setParameter;
    EXPECT_EQ(sets, 1);
    // Indices 3 and -1 are refused, and only index 1 reaches the plug-in. Each of the three calls
    // still marks the filter dirty.
    EXPECT_EQ(filter_.dirtyMarks, 3);

    char text[32] = "";
    host_.GetParameterName(2, text);
    EXPECT_STREQ(text, "P2");
    host_.GetParameterDisplay(1, text);
    EXPECT_STREQ(text, "0.250");
    host_.GetParameterLabel(1, text);
    EXPECT_STREQ(text, "dB");
    std::strcpy(text, "untouched");
    // For an index outside the plug-in, the name buffer keeps its text.
    host_.GetParameterName(3, text);
    EXPECT_STREQ(text, "untouched");
}

}  // namespace
