// Ambrel's DLL in a real graph renders full-scale WAVs through Corvane: the
// captured audio equals Corvane driven directly by a plug-in host with the
// same buffer sizes (bit for bit in float, within the 16-bit quantisation in
// PCM, where full-scale results saturate instead of wrapping), also in a second run
// after stopping and seeking back, where Corvane goes on from its state.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "adapter/host/plugin_host.h"
#include "tests/adapter/filter/filter_test_support.h"
#include "tests/support/dshow/ambrel_library.h"
#include "tests/support/dshow/audio_graph.h"
#include "tests/support/dshow/test_process.h"
#include "tests/support/dshow/wav_file.h"

namespace {

using dshowbase::ComPtr;
using dshowtest::WavSpec;

struct FormatCase {
    const char* name;
    WavSpec shape;
};

// Corvane run directly by a plug-in host, the stream's samples as the
// plug-in's two float channels (mono feeds both), processed in the given
// buffer sizes. Each Render is one run of the graph: the plug-in is resumed
// before it and suspended after it, as the filter does.
class DirectRender {
public:
    explicit DirectRender(const WavSpec& shape) : shape_(shape) {
        host_.Load(filtertest::CorvanePath().c_str());
        EXPECT_TRUE(host_.IsLoaded());
        host_.SetStreamFormat(1, static_cast<std::int32_t>(shape.sampleRate), ambrel::AdapterFilter::kBlockSize);
    }

    void Render(const std::vector<BYTE>& input, const std::vector<long>& sizes) {
        const std::size_t frames = input.size() / shape_.BlockAlign();
        left.assign(frames, 0.0f);
        right.assign(frames, 0.0f);
        for (std::size_t i = 0; i < frames * shape_.channels; ++i) {
            const float value = InputSample(input, i);
            if (shape_.channels == 1) {
                left[i] = right[i] = value;
            } else {
                (i % 2 ? right : left)[i / 2] = value;
            }
        }
        host_.Resume();
        std::size_t at = 0;
        for (long bytes : sizes) {
            const auto count = static_cast<std::int32_t>(bytes / shape_.BlockAlign());
            float* channels[2] = {left.data() + at, right.data() + at};
            host_.Process(channels, channels, count, nullptr);
            at += count;
        }
        host_.Suspend();
        EXPECT_EQ(frames, at);
    }

    std::vector<float> left, right;

private:
    float InputSample(const std::vector<BYTE>& input, std::size_t i) const {
        if (shape_.formatTag == WAVE_FORMAT_IEEE_FLOAT) {
            float value;
            std::memcpy(&value, &input[i * 4], 4);
            return value;
        }
        std::int16_t sample;
        std::memcpy(&sample, &input[i * 2], 2);
        return sample / 32768.0f;
    }

    WavSpec shape_;
    ambrel::PluginHost host_{nullptr};
};

// The captured output equals the direct render: float stereo bit for bit,
// float mono as the mean of the two channels, PCM within its quantisation.
void ExpectSameAudio(const WavSpec& shape, const DirectRender& direct, const std::vector<BYTE>& output) {
    const std::size_t frames = direct.left.size();
    const std::vector<float>& left = direct.left;
    const std::vector<float>& right = direct.right;
    if (shape.formatTag == WAVE_FORMAT_IEEE_FLOAT) {
        const std::vector<float> rendered = filtertest::FromBytes<float>(output);
        for (std::size_t i = 0; i < frames; ++i) {
            if (shape.channels == 2) {
                ASSERT_EQ(0, std::memcmp(&left[i], &rendered[2 * i], 4)) << i;
                ASSERT_EQ(0, std::memcmp(&right[i], &rendered[2 * i + 1], 4)) << i;
            } else {
                ASSERT_FLOAT_EQ((left[i] + right[i]) * 0.5f, rendered[i]) << i;
            }
        }
        return;
    }
    const std::vector<std::int16_t> rendered = filtertest::FromBytes<std::int16_t>(output);
    auto expected = [](float value) { return std::clamp(value * 32768.0f, -32768.0f, 32767.0f); };
    int saturated = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (shape.channels == 2) {
            ASSERT_NEAR(expected(left[i]), rendered[2 * i], 1.0) << i;
            ASSERT_NEAR(expected(right[i]), rendered[2 * i + 1], 1.0) << i;
        } else {
            // Each half is truncated on its own: up to two steps apart.
            ASSERT_NEAR(expected((left[i] + right[i]) * 0.5f), rendered[i], 2.0) << i;
        }
        saturated += std::fabs(left[i]) > 1.0f || std::fabs(right[i]) > 1.0f;
    }
    EXPECT_GT(saturated, 0) << "the full-scale input should drive Corvane past full scale";
}

class CorvaneGraph : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override { dshowtest::ArmWatchdog(90); }
    dshowtest::ComScope com_;
};

TEST_P(CorvaneGraph, RendersAsCorvaneDoesDirectlyAndAgainAfterSeekingBack) {
    const WavSpec shape = GetParam().shape;
    const std::vector<BYTE> input = dshowtest::MakeSignal(shape, shape.sampleRate * 2);
    dshowtest::TempWav wav(shape, input);
    dshowtest::AmbrelLibrary ambrel;
    ASSERT_TRUE(ambrel.Loaded());
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(S_OK, ambrel.CreateFilter(filter.Put()));
    dshowtest::AudioGraph graph;
    ASSERT_EQ(S_OK, graph.Build(filter.Get(), wav.Path()));
    ASSERT_EQ(S_OK, graph.RunToCompletion());
    const std::vector<long> sizes = graph.SampleSizes();
    const std::vector<BYTE> output = graph.TakeCaptured();
    ASSERT_EQ(input.size(), output.size());
    ASSERT_NE(input, output);  // Corvane ran
    DirectRender direct(shape);
    direct.Render(input, sizes);
    ExpectSameAudio(shape, direct, output);

    ASSERT_EQ(S_OK, graph.Stop());
    ASSERT_EQ(S_OK, graph.SeekTo(0));
    ASSERT_EQ(S_OK, graph.RunToCompletion());
    const std::vector<long> rerunSizes = graph.SampleSizes();
    direct.Render(input, rerunSizes);
    ExpectSameAudio(shape, direct, graph.TakeCaptured());
}

INSTANTIATE_TEST_SUITE_P(Formats, CorvaneGraph,
                         ::testing::Values(FormatCase{"Pcm16Stereo", {WAVE_FORMAT_PCM, 2, 44100, 16}},
                                           FormatCase{"Pcm16Mono", {WAVE_FORMAT_PCM, 1, 22050, 16}},
                                           FormatCase{"FloatStereo", {WAVE_FORMAT_IEEE_FLOAT, 2, 48000, 32}},
                                           FormatCase{"FloatMono", {WAVE_FORMAT_IEEE_FLOAT, 1, 44100, 32}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
