// How hosts open, start, stop and close the effect: cold and warm loads, many
// instances closed in any order, suspend/resume cycles with rate changes, and
// processing at the moments a careless host picks.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numeric>

#include "plugin/engine/parameters.h"
#include "tests/conformance/conformance_support.h"

using namespace corvane;
using namespace vst2;
using conformance::checkOutput;
using conformance::fillNoise;

namespace {

constexpr int kBlock = 256;

// Runs the buffer through processReplacing in place, kBlock frames at a time.
void runInPlace(hostkit::Host& host, StereoBuffer& buffer) {
    for (int at = 0; at < buffer.frames(); at += kBlock) {
        float* io[2] = {buffer.left.data() + at, buffer.right.data() + at};
        host.processReplacing(io, io, std::min(kBlock, buffer.frames() - at));
    }
}

// Runs `blocks` blocks of noise (seeded by `seed`); answers the output.
StereoBuffer runNoise(hostkit::Host& host, unsigned seed, int blocks = 16) {
    std::mt19937 random(seed);
    StereoBuffer buffer(kBlock * blocks);
    fillNoise(buffer, random);
    runInPlace(host, buffer);
    return buffer;
}

// Expects every output it is given to equal the first one.
class SameEveryTime {
public:
    void check(const StereoBuffer& output, int which) {
        ASSERT_EQ(checkOutput(output), "");
        if (!first_) {
            first_ = std::make_unique<StereoBuffer>(output);
            return;
        }
        EXPECT_EQ(output.left, first_->left) << "output " << which;
        EXPECT_EQ(output.right, first_->right) << "output " << which;
    }

private:
    std::unique_ptr<StereoBuffer> first_;
};

TEST(LifecycleTest, OpenAndCloseCold) {
    // Each round loads the module afresh, so every instance is the first one.
    for (int round = 0; round < 3; ++round) {
        hostkit::Host host;
        ASSERT_TRUE(host.load(corvaneModulePath())) << host.error();
        EXPECT_EQ(host.dispatch(effOpen), 0);
        host.start(44100.0f, kBlock);
        EXPECT_EQ(checkOutput(runNoise(host, 1)), "");
        EXPECT_EQ(host.closeEffect(), 1);
    }
}

TEST(LifecycleTest, OpenAndCloseWarm) {
    // The module stays loaded while instances come and go through its entry point.
    hostkit::PluginLibrary library(corvaneModulePath());
    ASSERT_TRUE(library.loaded()) << library.error();
    PluginEntryProc entry = library.entryPoint({"VSTPluginMain", "main"});
    ASSERT_NE(entry, nullptr);
    // A new instance starts from scratch: nothing of the last one remains.
    SameEveryTime outputs;
    for (int round = 0; round < 10; ++round) {
        hostkit::Host host;
        ASSERT_TRUE(host.open(entry)) << host.error();
        host.start(44100.0f, kBlock);
        outputs.check(runNoise(host, 2), round);
        host.closeEffect();
    }
}

TEST(LifecycleTest, ThirtyThreeInstancesClosedInRandomOrder) {
    std::vector<std::unique_ptr<hostkit::Host>> hosts;
    for (int i = 0; i < 33; ++i) {
        hosts.push_back(std::make_unique<hostkit::Host>());
        ASSERT_TRUE(hosts.back()->load(corvaneModulePath())) << "instance " << i << ": " << hosts.back()->error();
        hosts.back()->start(44100.0f, kBlock);
    }
    std::vector<int> order(hosts.size());
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(33));
    unsigned seed = 100;
    for (int closing : order) {
        // The instances still open share nothing: the same input gives the
        // same output in each.
        ++seed;
        SameEveryTime outputs;
        for (std::size_t i = 0; i < hosts.size(); ++i)
            if (hosts[i]->effect()) outputs.check(runNoise(*hosts[i], seed, 2), static_cast<int>(i));
        if (HasFailure()) return;
        EXPECT_EQ(hosts[static_cast<std::size_t>(closing)]->closeEffect(), 1);
    }
}

TEST(LifecycleTest, OpenThenCloseWithoutResume) {
    for (bool withOpen : {false, true}) {
        hostkit::Host host;
        ASSERT_TRUE(host.load(corvaneModulePath()));
        if (withOpen) host.dispatch(effOpen);
        EXPECT_EQ(host.closeEffect(), 1);
    }
}

TEST(LifecycleTest, ProcessingAtOddMoments) {
    hostkit::Host host;
    ASSERT_TRUE(host.load(corvaneModulePath()));
    // Zero frames, even with no channel buffers behind the pointers.
    float* none[2] = {nullptr, nullptr};
    host.processReplacing(none, none, 0);
    host.process(none, none, 0);
    // Before any resume, after a suspend, and after the last suspend again.
    EXPECT_EQ(checkOutput(runNoise(host, 3)), "") << "before resume";
    host.start(48000.0f, kBlock);
    EXPECT_EQ(checkOutput(runNoise(host, 4)), "") << "resumed";
    host.dispatch(effMainsChanged, 0, 0);
    EXPECT_EQ(checkOutput(runNoise(host, 5)), "") << "suspended";
    host.processReplacing(none, none, 0);
    host.dispatch(effMainsChanged, 0, 1);
    EXPECT_EQ(checkOutput(runNoise(host, 6)), "") << "resumed again";
}

TEST(LifecycleTest, ThreeSuspendResumeCyclesSoundAlike) {
    hostkit::Host host;
    ASSERT_TRUE(host.load(corvaneModulePath()));
    host.start(44100.0f, kBlock);
    runNoise(host, 7);  // the smoothed values reach program 0's targets
    // Every resume clears the audio state: each cycle starts from silence.
    SameEveryTime outputs;
    for (int cycle = 0; cycle < 3; ++cycle) {
        host.dispatch(effMainsChanged, 0, 0);
        host.dispatch(effMainsChanged, 0, 1);
        outputs.check(runNoise(host, 8), cycle);
    }
}

// A plain echo of `delayMs` (wet only, 0 dB, no feedback or modulation).
void plainEcho(hostkit::Host& host, int delayMs) {
    const float settings[][2] = {{0, 0.5f}, {1, 0.5f}, {2, 1.0f},  {4, 0.0f},  {5, 0.0f},  {6, 0.0f}, {7, 0.0f},
                                 {8, 0.0f}, {9, 0.5f}, {10, 0.0f}, {13, 0.0f}, {14, 1.0f}, {15, 0.0f}};
    for (const auto& s : settings) host.setParameter(static_cast<int>(s[0]), s[1]);
    host.setParameter(param::kDlyTime, delayTimeValue(delayMs));
}

// Frames from an impulse to its echo after a fresh resume.
int echoDistance(hostkit::Host& host, int frames) {
    StereoBuffer settle(kBlock * 8);
    runInPlace(host, settle);
    host.dispatch(effMainsChanged, 0, 0);
    host.dispatch(effMainsChanged, 0, 1);
    StereoBuffer buffer(frames);
    buffer.left.at(0) = buffer.right.at(0) = 1.0f;
    runInPlace(host, buffer);
    for (int i = 0; i < frames; ++i)
        if (std::fabs(buffer.left[i]) > 1e-4f) return i;
    return -1;
}

TEST(LifecycleTest, SampleRateChangesBetweenResumesKeepTheDelayInMilliseconds) {
    hostkit::Host host;
    ASSERT_TRUE(host.load(corvaneModulePath()));
    host.start(44100.0f, kBlock);
    plainEcho(host, 50);
    for (float rate : {96000.0f, 22050.0f, 192000.0f, 44100.0f}) {
        host.dispatch(effMainsChanged, 0, 0);
        host.dispatch(effSetSampleRate, 0, 0, nullptr, rate);
        host.dispatch(effMainsChanged, 0, 1);
        const int expected = static_cast<int>(rate * 50.0f / 1000.0f) + 3;
        EXPECT_EQ(echoDistance(host, expected + 2 * kBlock), expected) << rate << " Hz";
    }
}

TEST(LifecycleTest, ResumeWithoutSuspendClearsTheEchoes) {
    hostkit::Host host;
    ASSERT_TRUE(host.load(corvaneModulePath()));
    host.start(44100.0f, kBlock);
    plainEcho(host, 20);
    host.setParameter(param::kFbck, 0.9f);  // long feedback tail
    runNoise(host, 9, 4);
    for (int again = 0; again < 2; ++again) host.dispatch(effMainsChanged, 0, 1);
    StereoBuffer silence(kBlock * 16);
    runInPlace(host, silence);
    for (float s : silence.left) ASSERT_LT(std::fabs(s), 1e-6f);
}

}  // namespace
