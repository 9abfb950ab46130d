// The host callback's answers, and the capture gestures that parameter
// changes reported by the plug-in become.
#include <thread>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "tests/adapter/host/host_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

using namespace vst2;
using ambrel::PluginHost;
using host_test::FakeFilter;
using test_plugins::Config;
using test_plugins::TestPlugin;

namespace {

class HostCallbackTest : public ::testing::Test {
protected:
    explicit HostCallbackTest(bool hasCallback = true) : filter_(false, hasCallback), host_(&filter_) {
        Config config;
        config.numParams = 6;
        plugin_.Configure(config);
        host_.Load(plugin_.Path().c_str());
        filter_.dirtyMarks = 0;
    }

    void Automate(Int32 index, float value) { plugin_.CallHost(audioMasterAutomate, index, 0, nullptr, value); }

    TestPlugin plugin_{"logging"};
    FakeFilter filter_;
    PluginHost host_;
};

struct Answer {
    Int32 opcode;
    Int32 index;
    IntPtr expected;
};

TEST_F(HostCallbackTest, AnswersEveryOpcodeOfItsTable) {
    const Answer answers[] = {
        {audioMasterAutomate, 0, 0},
        {audioMasterVersion, 0, 2},
        {audioMasterCurrentId, 0, 0x54455354},
        {audioMasterIdle, 0, 0},
        {audioMasterPinConnected, 0, 0},
        {audioMasterPinConnected, 1, 0},
        {audioMasterPinConnected, 2, 1},
        {audioMasterPinConnected, 7, 1},
        {audioMasterGetTime, 0, 0},
        {audioMasterWantMidi, 0, 0},
        {audioMasterGetSampleRate, 0, 0},
        {audioMasterGetBlockSize, 0, 0},
        {audioMasterIOChanged, 0, 0},
        {audioMasterSizeWindow, 863, 0},
        {audioMasterGetVendorString, 0, 0},
        {audioMasterGetProductString, 0, 0},
        {audioMasterCanDo, 0, 0},
        {audioMasterBeginEdit, 0, 0},
        {1234, 0, 0},
    };
    for (const Answer& answer : answers) {
        char text[256] = "untouched";
        EXPECT_EQ(plugin_.CallHost(answer.opcode, answer.index, 0, text), answer.expected)
            << "opcode " << answer.opcode;
        EXPECT_STREQ(text, "untouched") << "opcode " << answer.opcode;
    }
    // Before Load has stored the host in the record (the entry point's own calls).
    AEffect bare{};
    EXPECT_EQ(PluginHost::HostCallback(&bare, audioMasterVersion, 0, 0, nullptr, 0.0f), 2);
    EXPECT_EQ(PluginHost::HostCallback(&bare, audioMasterAutomate, 1, 0, nullptr, 0.5f), 0);
    EXPECT_EQ(PluginHost::HostCallback(nullptr, audioMasterIdle, 0, 0, nullptr, 0.0f), 0);
}

TEST_F(HostCallbackTest, ChangesBecomeGesturesThatEndFiveIdlesLater) {
    Automate(3, 0.25f);
    Automate(3, 0.5f);
    Automate(3, 0.75f);
    Automate(5, 1.0f);
    for (int i = 0; i < 4; ++i) host_.Idle();
    EXPECT_EQ(filter_.captures, (std::vector<std::string>{"Begin(3)", "Changed(3,0.25)", "Changed(3,0.5)",
                                                          "Changed(3,0.75)", "End(3)", "Begin(5)", "Changed(5,1)"}));
    host_.Idle();
    EXPECT_EQ(filter_.captures.back(), "End(5)");
    for (int i = 0; i < 10; ++i) host_.Idle();
    EXPECT_EQ(filter_.captures.size(), 8u);
    EXPECT_EQ(filter_.dirtyMarks, 4);
}

TEST_F(HostCallbackTest, PluginIdleCallsCountTowardsTheGestureEnd) {
    Automate(1, 0.5f);
    for (int i = 0; i < 5; ++i) plugin_.CallHost(audioMasterIdle);
    EXPECT_EQ(filter_.captures.back(), "End(1)");
}

TEST_F(HostCallbackTest, IdleTimerIdlesOnlyTheHostsOfThatTimer) {
    FakeFilter otherFilter;
    PluginHost other(&otherFilter);
    TestPlugin otherPlugin("main_only");
    other.Load(otherPlugin.Path().c_str());
    Automate(2, 0.5f);
    otherPlugin.CallHost(audioMasterAutomate, 1, 0, nullptr, 0.5f);

    for (int i = 0; i < 5; ++i) PluginHost::IdleTimerProc(host_.TimerId());

    EXPECT_EQ(filter_.captures.back(), "End(2)");
    EXPECT_EQ(otherFilter.captures.back(), "Changed(1,0.5)");
}

#ifdef _WIN32
// The real 40 ms thread timer, fired by the thread's message loop.
TEST_F(HostCallbackTest, IdleTimerEndsTheGestureWhileMessagesArePumped) {
    Automate(4, 0.5f);
    const DWORD start = GetTickCount();
    while (filter_.captures.back() != "End(4)" && GetTickCount() - start < 3000) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(5);
    }
    EXPECT_EQ(filter_.captures.back(), "End(4)");
    EXPECT_GE(GetTickCount() - start, 120u);  // five ticks of 40 ms, the first possibly early
}
#endif

TEST_F(HostCallbackTest, HostsOwnParameterChangesAreNotEchoed) {
    Config config;
    config.numParams = 6;
    config.automateOnSet = true;
    plugin_.Configure(config);
    host_.Load(plugin_.Path().c_str());

    host_.SetParameter(2, 0.5f);

    EXPECT_TRUE(filter_.captures.empty());
    EXPECT_EQ(host_.GetParameter(2), 0.5f);
}

// The echo guard belongs to the thread that sets the parameter: automation
// applied on the streaming thread neither hides a knob move reported on the
// user-interface thread meanwhile, nor loses its own guard when the
// user-interface thread's SetParameter ends first.
TEST_F(HostCallbackTest, EchoGuardIsPerThread) {
    Config config;
    config.numParams = 6;
    config.automateOnSet = true;
    config.holdParameter = 0;  // the streaming thread's change waits inside the plug-in
    plugin_.Configure(config);
    host_.Load(plugin_.Path().c_str());
    plugin_.HoldProcessing(true);
    std::thread streaming([&] { host_.SetParameter(0, 0.9f); });
    while (!plugin_.Processing()) std::this_thread::yield();

    host_.SetParameter(1, 0.3f);  // its own echo is not passed on
    Automate(2, 0.25f);           // a knob move in the editor is
    plugin_.HoldProcessing(false);
    streaming.join();  // the plug-in now reports the streaming thread's change: not passed on

    EXPECT_EQ(filter_.captures, (std::vector<std::string>{"Begin(2)", "Changed(2,0.25)"}));
    EXPECT_EQ(host_.GetParameter(0), 0.9f);
}

TEST_F(HostCallbackTest, IndicesOutsideTheParametersAreNotReported) {
    Automate(6, 0.5f);
    Automate(-1, 0.5f);
    EXPECT_TRUE(filter_.captures.empty());
}

class HostCallbackWithoutApplicationCallback : public HostCallbackTest {
protected:
    HostCallbackWithoutApplicationCallback() : HostCallbackTest(false) {}
};

TEST_F(HostCallbackWithoutApplicationCallback, ChangesOnlyMarkTheStateChanged) {
    Automate(1, 0.5f);
    for (int i = 0; i < 6; ++i) host_.Idle();
    EXPECT_TRUE(filter_.captures.empty());
    EXPECT_EQ(filter_.dirtyMarks, 1);
}

}  // namespace
