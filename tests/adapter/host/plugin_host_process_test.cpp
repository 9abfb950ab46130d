// Process in normal mode (in place, accumulating, re-preparing for longer
// blocks) and in fixed-block mode (128-frame blocks, 128 frames late).
#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "tests/adapter/host/host_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

using namespace vst2;
using ambrel::PluginHost;
using host_test::FakeFilter;
using test_plugins::CallKind;
using test_plugins::Config;
using test_plugins::TestPlugin;

namespace {

constexpr float kGain = 0.5f;

float InputAt(int channel, int frame) {
    return (channel == 0 ? 1.0f : -1.0f) * static_cast<float>(frame + 1) / 1024.0f;
}

struct Stereo {
    explicit Stereo(int frames, float fill = 0.0f) : left(static_cast<std::size_t>(frames), fill), right(left) {}
    std::vector<float> left, right;
    float* channels[2] = {left.data(), right.data()};
};

Stereo InputBlock(int first, int frames) {
    Stereo block(frames);
    for (int i = 0; i < frames; ++i) {
        block.left[static_cast<std::size_t>(i)] = InputAt(0, first + i);
        block.right[static_cast<std::size_t>(i)] = InputAt(1, first + i);
    }
    return block;
}

// An event list holding one event at frame 0.
struct OneEvent {
    VstEvent event{};
    struct {
        Int32 numEvents;
        IntPtr reserved;
        VstEvent* events[1];
    } list{1, 0, {&event}};
    VstEvents* List() { return reinterpret_cast<VstEvents*>(&list); }
};

std::vector<Int32> ProcessFrameCounts(const TestPlugin& plugin) {
    std::vector<Int32> frames;
    for (const auto& call : plugin.Calls())
        if (call.kind == CallKind::processReplacing || call.kind == CallKind::process)
            frames.push_back(static_cast<Int32>(call.value));
    return frames;
}

class ProcessTest : public ::testing::Test {
protected:
    void Open(const char* kind, bool fixedBlocks, Config config = {}) {
        plugin_ = std::make_unique<TestPlugin>(kind);
        config.gain = kGain;
        plugin_->Configure(config);
        filter_ = std::make_unique<FakeFilter>(fixedBlocks);
        host_ = std::make_unique<PluginHost>(filter_.get());
        host_->Load(plugin_->Path().c_str());
        host_->Resume();
        plugin_->ClearCalls();
    }

    std::unique_ptr<TestPlugin> plugin_;
    std::unique_ptr<FakeFilter> filter_;
    std::unique_ptr<PluginHost> host_;
};

TEST_F(ProcessTest, ReplacingPluginProcessesTheCallersBuffersInPlace) {
    Open("logging", false);
    Stereo block = InputBlock(0, 512);
    host_->Process(block.channels, block.channels, 512, nullptr);
    for (int i = 0; i < 512; ++i) {
        ASSERT_EQ(block.left[static_cast<std::size_t>(i)], InputAt(0, i) * kGain);
        ASSERT_EQ(block.right[static_cast<std::size_t>(i)], InputAt(1, i) * kGain);
    }
    EXPECT_EQ(ProcessFrameCounts(*plugin_), std::vector<Int32>{512});
}

TEST_F(ProcessTest, PluginWithMoreChannelsGetsScratchForTheExtraOnes) {
    Config config;
    config.numInputs = config.numOutputs = 4;
    Open("logging", false, config);
    Stereo block = InputBlock(0, 1024);
    host_->Process(block.channels, block.channels, 1024, nullptr);
    EXPECT_EQ(block.right[1023], InputAt(1, 1023) * kGain);
}

TEST_F(ProcessTest, AccumulatingPluginWritesIntoClearedScratchThenTheOutputs) {
    Open("accumulating", false);
    Stereo in = InputBlock(0, 300);
    Stereo out(300, 7.0f);  // whatever the outputs held is replaced
    host_->Process(in.channels, out.channels, 300, nullptr);
    host_->Process(in.channels, out.channels, 300, nullptr);  // no leftovers of the first call
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(out.left[static_cast<std::size_t>(i)], InputAt(0, i) * kGain);
        ASSERT_EQ(out.right[static_cast<std::size_t>(i)], InputAt(1, i) * kGain);
    }
    EXPECT_EQ(ProcessFrameCounts(*plugin_), (std::vector<Int32>{300, 300}));
}

TEST_F(ProcessTest, SecondOutputOfAOneOutputAccumulatingPluginIsSilence) {
    Config config;
    config.numOutputs = 1;
    Open("accumulating", false, config);
    Stereo in = InputBlock(0, 1024);
    Stereo out(1024, 7.0f);
    host_->Process(in.channels, out.channels, 1024, nullptr);
    EXPECT_EQ(out.left[5], InputAt(0, 5) * kGain);
    for (float sample : out.right) ASSERT_EQ(sample, 0.0f);
}

TEST_F(ProcessTest, LongerBlockThanPreparedIsPreparedFirst) {
    Open("logging", false);
    host_->SetStreamFormat(1, 48000, 4096);
    plugin_->ClearCalls();
    Stereo block = InputBlock(0, 5000);

    host_->Process(block.channels, block.channels, 5000, nullptr);
    host_->Process(block.channels, block.channels, 5000, nullptr);

    const auto calls = plugin_->Calls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].opcode, effMainsChanged);
    EXPECT_EQ(calls[0].value, 0);
    EXPECT_EQ(calls[1].opcode, effSetSampleRate);
    EXPECT_EQ(calls[1].value, 48000);
    EXPECT_EQ(calls[1].opt, 48000.0f);
    EXPECT_EQ(calls[2].opcode, effSetBlockSize);
    EXPECT_EQ(calls[2].value, 5000);
    EXPECT_EQ(calls[3].opcode, effMainsChanged);
    EXPECT_EQ(calls[3].value, 1);
    EXPECT_EQ(ProcessFrameCounts(*plugin_), (std::vector<Int32>{5000, 5000}));
    EXPECT_EQ(block.left[4999], InputAt(0, 4999) * kGain * kGain);
}

// Feeds a continuous ramp in calls of the given sizes and checks that every
// output frame is the processed input 128 frames earlier (silence before).
void ExpectDelayedByOneBlock(PluginHost& host, const std::vector<int>& sizes) {
    int first = 0;
    for (int frames : sizes) {
        Stereo block = InputBlock(first, frames);
        host.Process(block.channels, block.channels, frames, nullptr);
        for (int i = 0; i < frames; ++i) {
            const int n = first + i;
            const float left = n < 128 ? 0.0f : InputAt(0, n - 128) * kGain;
            const float right = n < 128 ? 0.0f : InputAt(1, n - 128) * kGain;
            ASSERT_EQ(block.left[static_cast<std::size_t>(i)], left) << "frame " << n;
            ASSERT_EQ(block.right[static_cast<std::size_t>(i)], right) << "frame " << n;
        }
        first += frames;
    }
}

TEST_F(ProcessTest, FixedBlocksOfHundredFramesComeOutOneBlockLate) {
    Open("logging", true);
    Stereo first = InputBlock(0, 100);
    host_->Process(first.channels, first.channels, 100, nullptr);
    for (float sample : first.left) ASSERT_EQ(sample, 0.0f);
    EXPECT_TRUE(ProcessFrameCounts(*plugin_).empty());

    Stereo second = InputBlock(100, 100);
    host_->Process(second.channels, second.channels, 100, nullptr);
    EXPECT_EQ(ProcessFrameCounts(*plugin_), std::vector<Int32>{128});

    host_->Suspend();
    host_->Resume();  // clears the collected and the processed block
    ExpectDelayedByOneBlock(*host_, std::vector<int>(40, 100));
}

TEST_F(ProcessTest, FixedBlocksOfRandomSizesComeOutOneBlockLate) {
    Open("accumulating", true);
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> size(1, 700);
    std::vector<int> sizes;
    for (int i = 0; i < 60; ++i) sizes.push_back(size(random));
    ExpectDelayedByOneBlock(*host_, sizes);
    for (Int32 frames : ProcessFrameCounts(*plugin_)) ASSERT_EQ(frames, 128);
}

TEST_F(ProcessTest, FixedBlocksAnnounceBlockSize128WhateverTheStreamSays) {
    Open("logging", true);
    host_->SetStreamFormat(1, 44100, 64);
    const auto calls = plugin_->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2].opcode, effSetBlockSize);
    EXPECT_EQ(calls[2].value, 128);
}

TEST_F(ProcessTest, FixedBlockEventsTravelWithTheBlockThatCompletes) {
    Open("logging", true);
    VstEvent early{}, middle{}, late{};
    early.deltaFrames = 10;
    middle.deltaFrames = 130;
    late.deltaFrames = 290;
    struct {
        Int32 numEvents = 3;
        IntPtr reserved = 0;
        VstEvent* events[3];
    } list{3, 0, {&early, &middle, &late}};
    auto* events = reinterpret_cast<VstEvents*>(&list);

    Stereo partial = InputBlock(0, 50);
    host_->Process(partial.channels, partial.channels, 50, events);  // no block completes: nothing sent
    EXPECT_TRUE(plugin_->Opcodes().empty());
    EXPECT_EQ(early.deltaFrames, 10);

    Stereo block = InputBlock(50, 300);  // completes blocks at 78 and 206, 94 frames left over
    host_->Process(block.channels, block.channels, 300, events);
    EXPECT_EQ(plugin_->Opcodes(), (std::vector<Int32>{effProcessEvents, effProcessEvents}));
    EXPECT_EQ(early.deltaFrames, 10);  // before 78: first block
    EXPECT_EQ(middle.deltaFrames, 2);  // 130 mod 128: second block
    EXPECT_EQ(late.deltaFrames, 127);  // after the last full block: its last frame
}

TEST_F(ProcessTest, NormalModePassesEventsBeforeProcessing) {
    Open("logging", false);
    OneEvent event;
    Stereo block = InputBlock(0, 64);
    host_->Process(block.channels, block.channels, 64, event.List());
    const auto calls = plugin_->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].opcode, effProcessEvents);
    EXPECT_EQ(calls[1].kind, CallKind::processReplacing);
}

// Unload on the application thread while Process runs on the streaming
// thread: the plug-in is closed only after the running Process has left it.
TEST_F(ProcessTest, UnloadWaitsForTheRunningProcessBeforeClosing) {
    Open("logging", false);
    plugin_->HoldProcessing(true);
    Stereo block = InputBlock(0, 256);
    std::thread streaming([&] { host_->Process(block.channels, block.channels, 256, nullptr); });
    while (!plugin_->Processing()) std::this_thread::yield();

    std::atomic<bool> unloaded{false};
    std::thread application([&] {
        host_->Unload();
        unloaded = true;
    });
    // Unload clears the record first (the next Process finds nothing), then
    // waits for the held Process; how soon its thread runs is up to the
    // scheduler, so wait for the first step instead of guessing a time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (host_->IsOpen() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_FALSE(host_->IsOpen());
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // room for an Unload that does not wait
    EXPECT_FALSE(unloaded.load());
    EXPECT_EQ(plugin_->Opcodes(), std::vector<Int32>{});

    plugin_->HoldProcessing(false);
    streaming.join();
    application.join();
    const auto calls = plugin_->Calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, CallKind::processReplacing);
    EXPECT_EQ(calls[1].opcode, effClose);
    EXPECT_EQ(block.left[255], InputAt(0, 255) * kGain);

    Stereo after = InputBlock(0, 64);
    host_->Process(after.channels, after.channels, 64, nullptr);
    EXPECT_EQ(after.left[63], InputAt(0, 63));
}

// Unload clears `effect` while a Process call is inside the plug-in and has
// more to send it: the rest of the call runs on the record it read once
// (before, the streaming thread read null and crashed). Normal mode is held
// in its events call before processing, fixed-block mode in the first of
// three blocks.
struct UnloadMidCall {
    const char* name;
    bool fixedBlocks;
    Int32 holdOpcode;
    int frames;
    std::vector<Int32> processed;  // frame counts the plug-in processes in the call
};

class ProcessUnloadTest : public ProcessTest, public ::testing::WithParamInterface<UnloadMidCall> {};

TEST_P(ProcessUnloadTest, RestOfTheRunningCallUsesTheRecordItRead) {
    const UnloadMidCall& c = GetParam();
    Config config;
    config.holdOpcode = c.holdOpcode;
    Open("logging", c.fixedBlocks, config);
    OneEvent event;
    plugin_->HoldProcessing(true);
    Stereo block = InputBlock(0, c.frames);
    std::thread streaming([&] { host_->Process(block.channels, block.channels, c.frames, event.List()); });
    while (!plugin_->Processing()) std::this_thread::yield();

    std::thread application([&] { host_->Unload(); });
    while (host_->IsOpen()) std::this_thread::yield();
    plugin_->HoldProcessing(false);
    streaming.join();
    application.join();

    EXPECT_EQ(ProcessFrameCounts(*plugin_), c.processed);
    EXPECT_EQ(plugin_->Opcodes().back(), effClose);
    EXPECT_EQ(plugin_->LiveInstances(), 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ProcessUnloadTest,
                         ::testing::Values(UnloadMidCall{"normal", false, effProcessEvents, 256, {256}},
                                           UnloadMidCall{"fixed_blocks", true, -1, 3 * 128, {128, 128, 128}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
