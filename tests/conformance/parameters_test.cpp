// Every parameter swept and fuzzed through the record's entry points, with
// the texts a host reads checked against its buffer, and automation applied
// on 32-frame sub-blocks as hosts with sample-accurate automation do.
#include "plugin/engine/parameters.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <map>

#include "tests/conformance/conformance_support.h"

using namespace corvane;
using namespace vst2;
using conformance::checkOutput;
using conformance::fillNoise;

namespace {

constexpr int kSubBlock = 32;
constexpr std::size_t kHostBuffer = 64;  // a generous host's text buffer
constexpr char kUntouched = 0x5A;

class ParameterConformance : public CorvaneFixture {
protected:
    void SetUp() override {
        CorvaneFixture::SetUp();
        host_.recordTimeRequests = false;
        resume(44100.0f);
    }

    // Reads a text into a 256-byte buffer holding an empty string and marked
    // bytes; answers its length, or -1 when it does not end inside the first
    // kHostBuffer bytes or anything was written past its terminator.
    int textLength(Int32 opcode, int index, std::string& text) {
        char buffer[256];
        std::memset(buffer, kUntouched, sizeof buffer);
        buffer[0] = '\0';
        host_.dispatch(opcode, index, 0, buffer);
        const void* end = std::memchr(buffer, '\0', kHostBuffer);
        if (!end) return -1;
        const std::size_t length = static_cast<std::size_t>(static_cast<const char*>(end) - buffer);
        for (std::size_t i = length + 1; i < sizeof buffer; ++i)
            if (buffer[i] != kUntouched) return -1;
        text.assign(buffer, length);
        return static_cast<int>(length);
    }

    // Checks the three texts of `index`; keeps the longest display per index.
    void checkTexts(int index) {
        std::string text;
        for (Int32 opcode : {effGetParamName, effGetParamLabel, effGetParamDisplay}) {
            const int length = textLength(opcode, index, text);
            ASSERT_GE(length, 0) << "opcode " << opcode << ", parameter " << index;
            std::string& longest = longestTexts_[{opcode, index}];
            if (text.size() > longest.size()) longest = text;
        }
    }

    void processNoise(int frames = kSubBlock) {
        StereoBuffer buffer(frames);
        fillNoise(buffer, random_);
        host_.processReplacing(buffer.data(), buffer.data(), frames);
        ASSERT_EQ(checkOutput(buffer), "");
    }

    void expectValidValue(int index) {
        const float v = host_.getParameter(index);
        ASSERT_TRUE(v >= 0.0f && v <= 1.0f) << "parameter " << index << " reads " << v;
        if (isSwitch(index)) {
            ASSERT_TRUE(v == 0.0f || v == 1.0f) << "switch " << index << " reads " << v;
        }
    }

    std::mt19937 random_{77};
    std::map<std::pair<Int32, int>, std::string> longestTexts_;
};

TEST_F(ParameterConformance, SweepEveryParameterWithItsTexts) {
    for (int index = 0; index < param::kNumParams; ++index) {
        setProgram(index % 16);
        for (int step = 0; step <= 100; ++step) {
            host_.setParameter(index, static_cast<float>(step) / 100.0f);
            expectValidValue(index);
            checkTexts(index);
            processNoise();
            if (HasFatalFailure()) return;
        }
    }
    // Texts longer than the 8-byte buffer of the VST 2 convention (7
    // characters and the terminator) are by design; they are listed here.
    for (const auto& [key, text] : longestTexts_)
        if (text.size() > 7)
            std::printf("[ longer than 8 bytes ] opcode %d, parameter %d: \"%s\" (%zu characters)\n", key.first,
                        key.second, text.c_str(), text.size());
}

TEST_F(ParameterConformance, RandomAndHostileValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int index = 0; index < param::kNumParams; ++index) {
        std::vector<float> values;
        for (int i = 0; i < 5; ++i) values.push_back(unit(random_));
        values.insert(values.end(), {nan, inf, -inf, -1.0f, 2.0f});
        for (float value : values) {
            const float before = host_.getParameter(index);
            host_.setParameter(index, value);
            expectValidValue(index);
            // A switch accepts exactly 0 or 1 and nothing else.
            if (isSwitch(index) && value != 0.0f && value != 1.0f) {
                EXPECT_EQ(host_.getParameter(index), before) << "switch " << index << " took " << value;
            }
            checkTexts(index);
            processNoise();
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(ParameterConformance, AutomationOnSubBlocksReachesEachValueAtTheSubBlockEnd) {
    // A dry-only path with a constant input shows the output gain itself.
    const float settings[][2] = {{0, 0.5f}, {2, 0.0f}, {13, 0.0f}, {14, 1.0f}, {15, 0.0f}};
    for (const auto& s : settings) host_.setParameter(static_cast<int>(s[0]), s[1]);
    StereoBuffer buffer(kSubBlock);
    for (int settle = 0; settle < 4; ++settle) {
        buffer = StereoBuffer(kSubBlock, 1.0f);
        host_.processReplacing(buffer.data(), buffer.data(), kSubBlock);
    }
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    float previousGain = buffer.left[kSubBlock - 1];
    for (int sub = 0; sub < 200; ++sub) {
        const float v = unit(random_);
        host_.setParameter(param::kOutput, v);
        buffer = StereoBuffer(kSubBlock, 1.0f);
        host_.processReplacing(buffer.data(), buffer.data(), kSubBlock);
        const float target = 4.0f * v * v;
        const float step = (target - previousGain) / kSubBlock;
        for (int s = 0; s < kSubBlock; ++s)
            ASSERT_NEAR(buffer.left[s], previousGain + step * static_cast<float>(s + 1), 1e-4f)
                << "sub-block " << sub << ", sample " << s;
        previousGain = buffer.left[kSubBlock - 1];
    }
}

TEST_F(ParameterConformance, EveryParameterAutomatedOnSubBlocks) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (int sub = 0; sub < 2000; ++sub) {
        for (int index = 0; index < param::kNumParams; ++index) {
            if (index == 13 && sub % 50 != 0) continue;  // the loop freeze now and then
            const float v = isSwitch(index) ? static_cast<float>(random_() % 2) : unit(random_);
            host_.setParameter(index, v);
        }
        processNoise();
        if (HasFatalFailure()) return;
    }
}

}  // namespace
