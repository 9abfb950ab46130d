// The audio path seen from a host: delay times, bypass, mixing, feedback,
// polarity and the accumulating and in-place forms.
#include <algorithm>
#include <cmath>

#include "plugin/engine/parameters.h"
#include "tests/support/corvane/corvane_fixture.h"

namespace corvane {

namespace {

class DelayProcessingTest : public CorvaneFixture {
protected:
    // A plain echo: 0 dB gains, no feedback, no modulation, the given delay.
    void plainEcho(int delayMs, float mix = 1.0f) {
        const float settings[][2] = {{param::kInput, 0.5f}, {param::kOutput, 0.5f}, {param::kMix, mix},
                                     {param::kDlyx2, 0.0f}, {param::kDlyInv, 0.0f}, {param::kFbck, 0.0f},
                                     {param::kHiCut, 0.0f}, {param::kFbInv, 0.0f},  {param::kManVCO, 0.5f},
                                     {param::kDepth, 0.0f}, {param::kRptInf, 0.0f}, {param::kPower, 1.0f},
                                     {param::kDlyClk, 0.0f}};
        for (const auto& s : settings) host_.setParameter(static_cast<int>(s[0]), s[1]);
        host_.setParameter(param::kDlyTime, delayTimeValue(delayMs));
        settle();
    }
    // Silent blocks so that the smoothed values reach their targets and a
    // pending delay change is seated.
    void settle() {
        StereoBuffer silence(2048);
        run(silence);
    }
    static int firstAbove(const std::vector<float>& v, float threshold, int from = 0) {
        for (int i = from; i < static_cast<int>(v.size()); ++i)
            if (std::fabs(v[i]) > threshold) return i;
        return -1;
    }
};

TEST_F(DelayProcessingTest, ImpulseLandsAfterTheDelayPlusThreeSamples) {
    struct Case {
        float rate;
        int delayMs;
        int expectedOffset;
    } cases[] = {
        {44100.0f, 1000, 44100 + 3}, {44100.0f, 10, 441 + 3}, {96000.0f, 100, 9600 + 3}, {48000.0f, 250, 12000 + 3}};
    for (const Case& c : cases) {
        resume(c.rate);
        plainEcho(c.delayMs);
        StereoBuffer input(2 * c.expectedOffset + 4096);
        input.left[100] = input.right[100] = 1.0f;
        StereoBuffer out = run(input);
        EXPECT_EQ(firstAbove(out.left, 1e-4f), 100 + c.expectedOffset) << c.rate << " Hz, " << c.delayMs << " ms";
        EXPECT_EQ(firstAbove(out.right, 1e-4f), 100 + c.expectedOffset);
        const int echoEnd = 100 + c.expectedOffset + 200;
        EXPECT_EQ(firstAbove(out.left, 1e-4f, echoEnd), -1) << "no second echo without feedback";
    }
}

TEST_F(DelayProcessingTest, PowerOffPassesTheInputTimesTheInputGainTwice) {
    resume();
    for (float inputSetting : {0.5f, 1.0f}) {
        plainEcho(300);
        host_.setParameter(param::kPower, 0.0f);
        host_.setParameter(param::kInput, inputSetting);
        settle();
        StereoBuffer input(1024);
        for (int i = 0; i < 1024; ++i) input.left[i] = input.right[i] = 0.01f * std::sin(0.05f * i);
        StereoBuffer out = run(input);
        const float gain = inputSetting == 0.5f ? 1.0f : 16.0f;
        for (int i = 0; i < 1024; ++i) ASSERT_NEAR(out.left[i], input.left[i] * gain, 1e-6f) << i;
    }
}

TEST_F(DelayProcessingTest, ShortDelayCarriesTheDryInput) {
    resume();
    plainEcho(0);
    StereoBuffer input(512);
    for (int i = 0; i < 512; ++i) input.left[i] = input.right[i] = 0.1f * std::sin(0.01f * i);
    StereoBuffer out = run(input);
    for (int i = 0; i < 512; ++i) ASSERT_NEAR(out.left[i], input.left[i], 1e-6f);
}

TEST_F(DelayProcessingTest, ProcessAccumulatesAndReplacingOverwrites) {
    resume();
    plainEcho(100, 0.5f);
    StereoBuffer silence(256);
    StereoBuffer out(256, 1.0f);
    host_.process(silence.data(), out.data(), 256);
    for (float v : out.left) ASSERT_NEAR(v, 1.0f, 1e-6f);
    host_.processReplacing(silence.data(), out.data(), 256);
    for (float v : out.left) ASSERT_NEAR(v, 0.0f, 1e-6f);
}

TEST_F(DelayProcessingTest, InPlaceEqualsOutOfPlace) {
    StereoBuffer input(4096);
    for (int i = 0; i < 4096; ++i) {
        input.left[i] = 0.3f * std::sin(0.013f * i);
        input.right[i] = 0.2f * std::cos(0.007f * i);
    }
    std::vector<float> results[2];
    for (int mode = 0; mode < 2; ++mode) {
        hostkit::Host h;
        ASSERT_TRUE(h.load(corvaneModulePath()));
        h.start(44100.0f, 512);
        h.dispatch(vst2::effSetProgram, 0, 5);
        StereoBuffer work = input;
        StereoBuffer separate(4096);
        for (int start = 0; start < 4096; start += 512) {
            float* in[2] = {work.left.data() + start, work.right.data() + start};
            float* out[2] = {separate.left.data() + start, separate.right.data() + start};
            h.processReplacing(in, mode == 0 ? out : in, 512);
        }
        results[mode] = mode == 0 ? separate.left : work.left;
    }
    EXPECT_EQ(results[0], results[1]);
}

TEST_F(DelayProcessingTest, ChangingTheDelayMutesOneBlockThenRampsBack) {
    resume();
    plainEcho(5, 0.5f);
    // One continuous tone: the first half plays at 5 ms, the second half
    // starts with the change to 20 ms.
    StereoBuffer tone(4096);
    for (int i = 0; i < 4096; ++i) tone.left[i] = tone.right[i] = 0.2f * std::sin(0.03f * i);
    StereoBuffer out(4096);
    runSpan(tone, out, 0, 2048);
    host_.setParameter(param::kDlyTime, delayTimeValue(20));
    runSpan(tone, out, 2048, 4096);
    // The first block ends with the delayed signal gone: Mix has ramped to
    // 0, so the output is the dry signal alone.
    for (int i = 2048 + 508; i < 2048 + 512; ++i) EXPECT_NEAR(out.left[i], tone.left[i], 2e-3f) << i;
    // No step anywhere: neighbouring samples stay close.
    for (int i = 1; i < 4096; ++i) ASSERT_LT(std::fabs(out.left[i] - out.left[i - 1]), 0.02f) << i;
}

// The host's tempo is read at a block's start, after the block decided
// whether to mute; a delay change it raises waits for the next block, which
// ramps the delayed signal silent before the jump.
TEST_F(DelayProcessingTest, HostTempoChangeInClockModeDoesNotClick) {
    resume();
    plainEcho(5, 0.5f);
    host_.tempo = 120.0;
    host_.setParameter(param::kDlyClk, 1.0f);
    host_.setParameter(param::kNum, 0.0f);          // Num 1
    host_.setParameter(param::kDen, 5.5f / 13.0f);  // Den 8: 250 ms at 120 BPM
    constexpr int kFrames = 44100, kChange = 16384, kEchoPlaying = 12000;
    StereoBuffer tone(kFrames);
    for (int i = 0; i < kFrames; ++i) tone.left[i] = tone.right[i] = 0.3f * std::sin(0.03f * i);
    StereoBuffer out(kFrames);
    runSpan(tone, out, 0, kChange);
    host_.tempo = 100.0;  // 300 ms
    runSpan(tone, out, kChange, kFrames);
    EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(300));

    float toneStep = 0.0f, outputStep = 0.0f;
    int where = 0;
    for (int i = kEchoPlaying; i < kFrames; ++i) {
        toneStep = std::max(toneStep, std::fabs(tone.left[i] - tone.left[i - 1]));
        const float step = std::fabs(out.left[i] - out.left[i - 1]);
        if (step > outputStep) {
            outputStep = step;
            where = i;
        }
    }
    EXPECT_LE(outputStep, toneStep) << "a step at sample " << where << "; the tempo changed at " << kChange;
}

TEST_F(DelayProcessingTest, DelayPolarityFlipsAtTheNextZeroCrossingPerChannel) {
    resume();
    plainEcho(0);
    // Two sines whose next zero crossings after sample 400 differ per channel:
    // the left one falls through zero at 471/472, the right one rises at 411/412.
    StereoBuffer input(800);
    for (int i = 0; i < 800; ++i) {
        input.left[i] = 0.1f * std::sin(0.02f * i);
        input.right[i] = -0.1f * std::sin(0.02f * (i + 60));
    }
    StereoBuffer out(800);
    runSpan(input, out, 0, 400, 400);
    host_.setParameter(param::kDlyInv, 1.0f);
    runSpan(input, out, 400, 800, 400);
    // The flip reaches the output one sample after the crossing.
    auto firstInverted = [](const std::vector<float>& in, const std::vector<float>& o) {
        for (int i = 400; i < static_cast<int>(in.size()); ++i)
            if (std::fabs(in[i]) > 1e-3f && std::fabs(o[i] + in[i]) < 1e-5f) return i;
        return -1;
    };
    EXPECT_EQ(firstInverted(input.left, out.left), 473);
    EXPECT_EQ(firstInverted(input.right, out.right), 413);
    for (int i = 400; i < 472; ++i) ASSERT_NEAR(out.left[i], input.left[i], 1e-5f) << i;
}

TEST_F(DelayProcessingTest, FullFeedbackEchoesDecay) {
    resume();
    plainEcho(50);
    host_.setParameter(param::kFbck, 1.0f);
    StereoBuffer input(44100);
    for (int i = 0; i < 64; ++i) input.left[i] = input.right[i] = 0.9f * std::sin(0.3f * i);
    StereoBuffer out = run(input);
    const int period = 2205 + 3;
    float previousPeak = 10.0f;
    for (int echo = 1; echo < 19; ++echo) {
        float peak = 0.0f;
        for (int i = echo * period - 50; i < echo * period + 150; ++i) peak = std::max(peak, std::fabs(out.left[i]));
        EXPECT_LT(peak, previousPeak) << "echo " << echo;
        previousPeak = peak;
    }
}

TEST_F(DelayProcessingTest, HostTempoIsClampedForTheClock) {
    struct Case {
        double hostTempo;
        int expectedMs;
    } cases[] = {{120.0, 500}, {20.0, 1500}, {500.0, 150}, {40.0, 1500}};
    resume();
    host_.setParameter(param::kDlyClk, 1.0f);
    host_.setParameter(param::kNum, 0.0f);   // Num 1
    host_.setParameter(param::kDen, 0.25f);  // Den 4
    for (const Case& c : cases) {
        host_.tempo = c.hostTempo;
        StereoBuffer block(64);
        run(block, 64);
        EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(c.expectedMs)) << c.hostTempo;
    }
}

TEST_F(DelayProcessingTest, SilenceAfterLoudInputStaysFiniteAndNormal) {
    resume();
    host_.dispatch(vst2::effSetProgram, 0, 0);
    StereoBuffer loud(8192);
    for (int i = 0; i < 8192; ++i) loud.left[i] = loud.right[i] = std::sin(0.1f * i);
    run(loud);
    StereoBuffer silence(44100 * 4);
    StereoBuffer out = run(silence);
    for (float v : out.left) {
        ASSERT_TRUE(std::isfinite(v));
        ASSERT_TRUE(v == 0.0f || std::fabs(v) >= 1e-30f) << "subnormal output";
    }
}

// A host that hands over a sample that is no number or an infinity must not
// poison the tape: with feedback it would sound for good. Such a sample is
// heard as silence, and a later impulse still echoes.
TEST_F(DelayProcessingTest, SamplesThatAreNoFiniteNumberAreHeardAsSilence) {
    for (const float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        for (const float power : {1.0f, 0.0f}) {
            resume();
            plainEcho(100);
            host_.setParameter(param::kFbck, 0.9f);
            host_.setParameter(param::kPower, power);
            settle();
            StereoBuffer input(44100);
            input.left[10] = bad;
            input.right[11] = bad;
            input.left[2000] = input.right[2000] = 0.5f;
            const StereoBuffer out = run(input);
            for (std::size_t i = 0; i < out.left.size(); ++i) {
                ASSERT_TRUE(std::isfinite(out.left[i]) && std::isfinite(out.right[i]))
                    << bad << ", Power " << power << ", sample " << i;
            }
            EXPECT_EQ(out.left[10], 0.0f);
            EXPECT_EQ(out.right[11], 0.0f);
            const int echo = firstAbove(out.left, 1e-3f, 2001);
            if (power == 1.0f)
                EXPECT_EQ(echo, 2000 + 4410 + 3) << bad;
            else
                EXPECT_EQ(echo, -1) << bad;
        }
    }
}

}  // namespace

}  // namespace corvane
