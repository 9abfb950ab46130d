// Loading and unloading: the calls a plug-in receives, the failure table with
// its messages, the fault guard and the plug-in's short name.
#include <chrono>
#include <cstdio>
#include <future>
#include <memory>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "adapter/host/plugin_name.h"
#include "tests/adapter/host/host_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

using namespace vst2;
using ambrel::MessageStyle;
using ambrel::PluginHost;
using host_test::FakeFilter;
using host_test::Message;
using host_test::MessageRecorder;
using test_plugins::Config;
using test_plugins::TestPlugin;

namespace {

// One dispatcher call reduced to the four fields the load checks compare. The defaulted == lets
// EXPECT_EQ compare whole vectors of them element by element.
struct Dispatched {
    Int32 opcode;
    Int32 index;
    IntPtr value;
    float opt;
    bool operator==(const Dispatched&) const = default;
};

// Gives gtest a readable form for each element, so a mismatching call sequence is printed opcode
// by opcode.
std::ostream& operator<<(std::ostream& out, const Dispatched& d) {
    return out << "{op " << d.opcode << ", index " << d.index << ", value " << d.value << ", opt " << d.opt << "}";
}

// Keeps only dispatch-kind calls from the plug-in's record, in their recorded order, so process
// calls cannot disturb a comparison with ExpectedLoadSequence.
std::vector<Dispatched> DispatchedCalls(const TestPlugin& plugin) {
    std::vector<Dispatched> calls;
    for (const auto& call : plugin.Calls())
        if (call.kind == test_plugins::CallKind::dispatch)
            calls.push_back({call.opcode, call.index, call.value, call.opt});
    return calls;
}

// Builds the exact dispatcher sequence a successful Load sends. Example: programs 2 and identified
// false gives the 4 opening calls, then effSetProgram and effGetProgramName for programs 0 and 1,
// then 6 closing calls, 14 in all. Identified true adds 2 more, giving 16.
std::vector<Dispatched> ExpectedLoadSequence(int programs, bool identified) {
    std::vector<Dispatched> calls = {{effOpen, 0, 0, 0.0f},
                                     {effSetSampleRate, 0, 0, 44100.0f},
                                     {effSetBlockSize, 0, 128, 0.0f},
                                     {effIdentify, 0, 0, 0.0f}};
    // A plug-in that answers effIdentify gets program 0 selected and mains switched on right after
    // it, before the program names are read.
    if (identified) calls.insert(calls.end(), {{effSetProgram, 0, 0, 0.0f}, {effMainsChanged, 0, 1, 0.0f}});
    // Each program is selected and then asked for its name, with the program number passed as both
    // index and value.
    for (int i = 0; i < programs; ++i)
        calls.insert(calls.end(), {{effSetProgram, i, i, 0.0f}, {effGetProgramName, i, i, 0.0f}});
    // The tail reselects program 0, switches mains off and resends the stream set-up. The sample
    // rate goes in both value and opt, and the block size is 1024. A final mains on/off pair
    // follows.
    calls.insert(calls.end(), {{effSetProgram, 0, 0, 0.0f},
                               {effMainsChanged, 0, 0, 0.0f},
                               {effSetSampleRate, 0, 44100, 44100.0f},
                               {effSetBlockSize, 0, 1024, 0.0f},
                               {effMainsChanged, 0, 1, 0.0f},
                               {effMainsChanged, 0, 0, 0.0f}});
    return calls;
}

// The parameters are the plug-in's entry-point kind and whether it answers effIdentify.
class LoadSequence : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(LoadSequence, PluginReceivesExactlyTheLoadCalls) {
    const auto [kind, identified] = GetParam();
    // The kind string also names the plug-in's file, so it doubles as the expected short name
    // checked at the end.
    TestPlugin plugin(kind);
    Config config;
    config.numPrograms = 3;
    config.answerIdentify = identified;
    plugin.Configure(config);
    // The recorder exists before Load, so any message box Load raises would show up in Messages().
    MessageRecorder messages;
    FakeFilter filter;
    PluginHost host(&filter);

    host.Load(plugin.Path().c_str());

    EXPECT_EQ(DispatchedCalls(plugin), ExpectedLoadSequence(3, identified));
    EXPECT_TRUE(host.IsOpen());
    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(host.GetNumPrograms(), 3);
    EXPECT_EQ(host.GetProgram(), 0);
    char name[64];
    host.GetProgramName(2, name);
    EXPECT_STREQ(name, "Prog 2");
    EXPECT_STREQ(host.PluginName(), kind);
}

// Four cases: two entry-point kinds, each with effIdentify answered and not answered.
INSTANTIATE_TEST_SUITE_P(EntryPoints, LoadSequence,
                         ::testing::Combine(::testing::Values("logging", "main_only"), ::testing::Bool()));

TEST(PluginHostUnload, ClosesThePluginOnceAndEmptiesTheHost) {
    TestPlugin plugin("logging");
    PluginHost host(nullptr);
    host.Load(plugin.Path().c_str());
    // Drops the load calls, so only what Unload sends is left to compare.
    plugin.ClearCalls();

    host.Unload();
    // A second Unload on an already empty host must send nothing more, so effClose appears exactly
    // once.
    host.Unload();

    EXPECT_EQ(plugin.Opcodes(), std::vector<Int32>{effClose});
    EXPECT_FALSE(host.IsOpen());
    EXPECT_EQ(host.GetNumPrograms(), 0);
    EXPECT_EQ(host.GetNumParams(), 0);
}

TEST(PluginHostUnload, LoadingAgainClosesTheFirstInstanceFirst) {
    TestPlugin plugin("logging");
    PluginHost host(nullptr);
    host.Load(plugin.Path().c_str());
    plugin.ClearCalls();

    // Loading again without an Unload must close the first instance before the new one is opened.
    host.Load(plugin.Path().c_str());

    const auto opcodes = plugin.Opcodes();
    // Asserted first so that the two index reads below stay inside the vector.
    ASSERT_GE(opcodes.size(), 2u);
    EXPECT_EQ(opcodes[0], effClose);
    EXPECT_EQ(opcodes[1], effOpen);
    EXPECT_TRUE(host.IsOpen());
}

// A row with an empty kind means an empty path. A null text means no message is expected, and the
// caption is only compared when text is set.
struct FailureRow {
    const char* kind;
    const char* text;  // null: no message
    const char* caption;
};

class LoadFailure : public ::testing::TestWithParam<FailureRow> {};

TEST_P(LoadFailure, ShowsItsMessageOnceAndLeavesTheHostEmpty) {
    const FailureRow row = GetParam();
    MessageRecorder messages;
    FakeFilter filter;
    PluginHost host(&filter);
    // An empty kind is passed as an empty path rather than through PluginPath.
    const std::string path = std::string(row.kind).empty() ? "" : test_plugins::PluginPath(row.kind);

    host.Load(path.c_str());

    if (row.text) {
        EXPECT_EQ(messages.Messages(), (std::vector<Message>{{row.text, row.caption, MessageStyle::systemModal}}));
    } else {
        EXPECT_TRUE(messages.Messages().empty());
    }
    EXPECT_FALSE(host.IsOpen());
    EXPECT_EQ(host.GetNumPrograms(), 0);
    EXPECT_EQ(host.GetNumParams(), 0);
    EXPECT_EQ(host.GetProgram(), 0);
    // With nothing open, every query falls back to zero.
    EXPECT_EQ(host.GetParameter(0), 0.0f);

    // With nothing open the caller's audio passes unchanged.
    float left[4] = {0.1f, 0.2f, 0.3f, 0.4f}, right[4] = {-0.1f, -0.2f, -0.3f, -0.4f};
    // Input and output are the same buffers, so any write by the host would show up in the checks
    // below.
    float* channels[2] = {left, right};
    // Stream set-up, Resume, Process and Unload must all be harmless on a host where the load
    // failed.
    host.SetStreamFormat(1, 48000, 4);
    host.Resume();
    host.Process(channels, channels, 4, nullptr);
    EXPECT_EQ(left[3], 0.4f);
    EXPECT_EQ(right[0], -0.1f);
    host.Unload();
}

// Empty path, missing file and a faulting plug-in fail silently. The three structural failures
// each show one system-modal message, and bad_magic uses a different caption from the other two.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoadFailure,
    ::testing::Values(FailureRow{"", nullptr, nullptr}, FailureRow{"missing", nullptr, nullptr},
                      FailureRow{"no_entry", "Not a valid VST plug-in (bad entry point)", "Ostrander Error"},
                      FailureRow{"null_effect", "Not a valid VST plug-in (invalid effect)", "Ostrander Error"},
                      FailureRow{"no_dispatcher", "Not a valid VST plug-in (invalid effect)", "Ostrander Error"},
                      FailureRow{"bad_magic", "Not a valid VST plug-in (bad magic)", "Error"},
                      FailureRow{"faulting", nullptr, nullptr}),
    [](const auto& test) { return std::string(*test.param.kind ? test.param.kind : "empty_path"); });

// The failed second load still closes the first instance, so effClose is the last call the plug-in
// saw.
TEST(PluginHostLoad, AFailedLoadAfterASuccessfulOneLeavesNothingOpen) {
    TestPlugin plugin("logging");
    MessageRecorder messages;
    PluginHost host(nullptr);
    host.Load(plugin.Path().c_str());
    host.Load(test_plugins::PluginPath("bad_magic").c_str());
    EXPECT_FALSE(host.IsOpen());
    EXPECT_EQ(plugin.Opcodes().back(), effClose);
}

// The fault hits the first effGetProgramName, so the recorded calls stop there with no message
// shown.
TEST(PluginHostLoad, FaultInsideTheDispatcherEndsLoadSilentlyWhereItHappened) {
    TestPlugin plugin("logging");
    Config config;
    config.faultOpcode = effGetProgramName;
    plugin.Configure(config);
    MessageRecorder messages;
    PluginHost host(nullptr);

    host.Load(plugin.Path().c_str());

    EXPECT_TRUE(messages.Messages().empty());
    EXPECT_EQ(plugin.Opcodes(), (std::vector<Int32>{effOpen, effSetSampleRate, effSetBlockSize, effIdentify,
                                                    effSetProgram, effGetProgramName}));
    // IsLoaded and IsOpen differ here: effOpen succeeded, but the load never completed.
    EXPECT_TRUE(host.IsLoaded());  // opened before the fault
    EXPECT_FALSE(host.IsOpen());
    EXPECT_EQ(host.GetNumParams(), 0);

    // Default configuration clears faultOpcode, and the next Load must succeed despite the earlier
    // faulted state.
    plugin.Configure(Config{});
    host.Load(plugin.Path().c_str());
    EXPECT_TRUE(host.IsOpen());
}

// A load that faulted after effOpen is closed by the next Unload; its
// library is freed only when that effClose returns, else it stays mapped (its
// threads, timers or windows may still run its code).
struct AbandonedLoad {
    const char* kind;
    bool faultOnClose;
    bool staysMapped;
};

class FaultedLoadCleanup : public ::testing::TestWithParam<AbandonedLoad> {};

TEST_P(FaultedLoadCleanup, LibraryGoesOnlyAfterAnEffCloseThatReturned) {
    const AbandonedLoad row = GetParam();
    // Held in a unique_ptr so the test's own library handle can be released before the mapping
    // check.
    auto plugin = std::make_unique<TestPlugin>(row.kind);
    Config config;
    config.faultOpcode = effGetProgramName;
    config.faultOnClose = row.faultOnClose;
    plugin->Configure(config);
    const std::string path = plugin->Path();
    {
        // The host is scoped so that it is destroyed before the library mapping is inspected.
        PluginHost host(nullptr);
        host.Load(path.c_str());
        ASSERT_FALSE(host.IsOpen());
        plugin->ClearCalls();
        host.Unload();
        EXPECT_EQ(plugin->Opcodes(), std::vector<Int32>{effClose});
        // A faulting effClose leaves its instance counted as live, and that is the case where the
        // library must stay mapped.
        EXPECT_EQ(plugin->LiveInstances(), row.faultOnClose ? 1 : 0);
    }
    plugin.reset();  // the test's own handle on the library
    // Read only after both the host and the test have released their handles.
    const bool mapped = test_plugins::ModuleIsMapped(path);
    if (row.staysMapped) {
        EXPECT_TRUE(mapped);
    }
#ifdef _WIN32
    // Releasing the last handle unmaps a library on Windows; dlclose may keep
    // it (sanitizer builds do).
    if (!row.staysMapped) {
        EXPECT_FALSE(mapped);
    }
#endif
}

// A normal close frees the library, while an effClose that faulted keeps it mapped.
INSTANTIATE_TEST_SUITE_P(Rows, FaultedLoadCleanup,
                         ::testing::Values(AbandonedLoad{"logging", false, false},
                                           AbandonedLoad{"abandoned", true, true}),
                         [](const auto& test) { return std::string(test.param.kind); });

// Unload forgets the record it closed: a later load that faults after the
// record is in use closes that record, not the first one (closed and freed).
TEST(PluginHostUnload, ALaterFaultedLoadClosesItsOwnRecord) {
    TestPlugin plugin("logging");
    PluginHost host(nullptr);
    host.Load(plugin.Path().c_str());
    host.Unload();
    Config config;
    config.faultOpcode = effMainsChanged;  // in the stream set-up at the end of Load
    plugin.Configure(config);
    host.Load(plugin.Path().c_str());
    // Only the faulted second instance is live. The first one was already closed and freed by the
    // earlier Unload.
    ASSERT_EQ(plugin.LiveInstances(), 1);
    plugin.ClearCalls();

    host.Unload();

    EXPECT_EQ(plugin.Opcodes(), std::vector<Int32>{effClose});
    EXPECT_EQ(plugin.LiveInstances(), 0);
}

// The plug-in handles its own exceptions inside effOpen, and the host must treat that as a normal
// load.
TEST(PluginHostLoad, PluginThatHandlesItsOwnExceptionsInEffOpenLoadsAndWorks) {
    TestPlugin plugin("logging");
    Config config;
    config.numPrograms = 2;
    config.handleOwnExceptionsInOpen = true;
    plugin.Configure(config);
    MessageRecorder messages;
    PluginHost host(nullptr);

    host.Load(plugin.Path().c_str());

    // The plug-in does not answer effIdentify, so the sequence matches the unidentified form with
    // 2 programs.
    EXPECT_EQ(DispatchedCalls(plugin), ExpectedLoadSequence(2, false));
    EXPECT_TRUE(host.IsOpen());
    EXPECT_TRUE(messages.Messages().empty());
    // A parameter round-trip shows the instance is really usable after the load.
    host.SetParameter(1, 0.25f);
    EXPECT_EQ(host.GetParameter(1), 0.25f);
}

#ifdef _WIN32
// The system loader handles a fault in a library's initialisation itself and
// lets go of its lock: the load is refused like any library that cannot be
// loaded (no message), and other threads load libraries as before.
TEST(PluginHostLoad, FaultInLibraryInitialisationIsRefusedAndReleasesTheLoader) {
    MessageRecorder messages;
    PluginHost host(nullptr);
    host.Load(test_plugins::PluginPath("init_fault").c_str());
    EXPECT_FALSE(host.IsOpen());
    EXPECT_TRUE(messages.Messages().empty());

    // A second host on another thread loads a valid library. It can only finish if the loader lock
    // was given back after the failed initialisation.
    auto other = std::async(std::launch::async, [&] {
        PluginHost second(nullptr);
        second.Load(test_plugins::PluginPath("main_only").c_str());
        return second.IsOpen();
    });
    if (other.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        // The loader's lock is still held: nothing can end this process
        // normally any more.
        std::fprintf(stderr, "a library load on another thread did not finish within a second\n");
        std::fflush(stderr);
        // Ends the process immediately instead of hanging in a normal exit.
        TerminateProcess(GetCurrentProcess(), 3);
    }
    EXPECT_TRUE(other.get());
}
#endif

TEST(PluginName, IsTheLastPathComponentUpToItsFirstDot) {
    // Dots in directory names are ignored, and only the first dot of the last component counts. A
    // trailing separator gives an empty name, and a bare name is kept whole.
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Program Files\\Zandrel\\Pellion Corvane.dll", "Pellion Corvane"},
        {"C:\\dir.with.dots\\name.v2.dll", "name"},
        {"/usr/lib/vst/corvane.so", "corvane"},
        {"plain", "plain"},
        {"C:\\dir\\", ""},
        {"", ""},
    };
    for (const auto& [path, expected] : cases) {
        // Each name buffer uses the host's own path size, so no case here is truncated.
        char name[PluginHost::kPathSize];
        ambrel::PluginNameFromPath(path, name, sizeof name);
        EXPECT_STREQ(name, expected) << path;
    }
    // A 4-byte buffer holds three characters plus the terminator, so "abcdef" is cut to "abc".
    char small[4];
    ambrel::PluginNameFromPath("C:\\abcdef.dll", small, sizeof small);
    EXPECT_STREQ(small, "abc");
}

}  // namespace
