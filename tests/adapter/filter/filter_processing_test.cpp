// Buffer processing inside the filter with the logging test plug-in (its
// output is its input times a gain): one Process call per sample, work
// buffers that grow and stay, saturation at full scale, the stream format
// and transport reaching the plug-in, and pass-through without a plug-in.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "adapter/registration/module_state.h"
#include "tests/adapter/filter/filter_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

namespace {

using filtertest::AsBytes;
using filtertest::FilterUnderTest;
using filtertest::FromBytes;
using filtertest::TestSample;
using test_plugins::CallKind;

// The fixture holds only the plug-in. Each test builds its own filter, since some need other
// constructor arguments.
class FilterProcessing : public ::testing::Test {
protected:
    // Sets the plug-in's output gain through its control interface. The tests call it before
    // building the filter.
    void Configure(float gain) {
        test_plugins::Config config;
        config.gain = gain;
        plugin_.Configure(config);
    }
    // Returns the frame counts of the process calls in call order, which shows how many calls each
    // sample took.
    std::vector<vst2::IntPtr> ProcessedFrames() const {
        std::vector<vst2::IntPtr> frames;
        for (const test_plugins::Call& call : plugin_.Calls())
            if (call.kind == CallKind::processReplacing) frames.push_back(call.value);
        return frames;
    }

    test_plugins::TestPlugin plugin_{"logging"};
};

TEST_F(FilterProcessing, ALargeSampleRegrowsTheWorkBuffersOnceAndGoesThroughInOneCall) {
    Configure(0.5f);
    FilterUnderTest filter(plugin_.Path());
    filter.SetFormat(WAVE_FORMAT_IEEE_FLOAT, 2);
    // A float stereo format leaves work buffers of 16384 frames, fewer than the 20000 sent next.
    EXPECT_EQ(16384, filter->BufferFrames());
    plugin_.ClearCalls();

    std::vector<float> input(2 * 20000);
    // The values run from -0.5 to 0.499. Halving a float is exact here, so the output can be
    // compared with ASSERT_EQ.
    for (std::size_t i = 0; i < input.size(); ++i) input[i] = static_cast<float>(i % 1000) / 1000.0f - 0.5f;
    TestSample big(AsBytes(input));
    EXPECT_EQ(S_OK, filter->Transform(&big));
    // The buffers grow to exactly the sample's 20000 frames, and the whole sample goes through in
    // one call.
    EXPECT_EQ(20000, filter->BufferFrames());
    const std::vector<float> output = FromBytes<float>(big.Bytes());
    for (std::size_t i = 0; i < input.size(); ++i) ASSERT_EQ(input[i] * 0.5f, output[i]) << i;

    TestSample small(AsBytes(std::vector<float>(2 * 100, 0.25f)));
    EXPECT_EQ(S_OK, filter->Transform(&small));
    // A smaller sample does not shrink the buffers back.
    EXPECT_EQ(20000, filter->BufferFrames());
    EXPECT_EQ((std::vector<vst2::IntPtr>{20000, 100}), ProcessedFrames());
}

TEST_F(FilterProcessing, SixteenBitOutputSaturatesAtFullScaleInStereoAndMono) {
    Configure(2.0f);
    FilterUnderTest filter(plugin_.Path());
    const std::vector<std::int16_t> input = {32767, -32768, 16384, -16384, 100, -7};
    // With gain 2, 32767 and 16384 both pass full scale and stay at 32767. -16384 doubles to
    // -32768, which still fits, and -7 becomes -14.
    const std::vector<std::int16_t> stereo = {32767, -32768, 32767, -32768, 200, -14};
    // Mono: each half of the doubled sample stored on its own, then saturated.
    const std::vector<std::int16_t> mono = {32767, -32768, 32767, -32768, 200, -14};
    struct Case {
        WORD channels;
        const std::vector<std::int16_t>& expected;
    } const cases[] = {{2, stereo}, {1, mono}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        filter.SetFormat(WAVE_FORMAT_PCM, c.channels);
        TestSample sample(AsBytes(input));
        EXPECT_EQ(S_OK, filter->Transform(&sample));
        EXPECT_EQ(c.expected, FromBytes<std::int16_t>(sample.Bytes()));
    }
}

TEST_F(FilterProcessing, TheStreamFormatAndTheTransportReachThePlugin) {
    for (int fixedBlocks : {0, 1}) {
        SCOPED_TRACE(fixedBlocks);
        FilterUnderTest filter(plugin_.Path(), 0, fixedBlocks);
        plugin_.ClearCalls();
        filter.SetFormat(WAVE_FORMAT_IEEE_FLOAT, 2, 48000);
        filter->StartStreaming();
        filter->StopStreaming();
        std::vector<test_plugins::Call> calls = plugin_.Calls();
        // The six calls are: suspend, sample rate, block size and resume from the format change,
        // then resume at start and suspend at stop.
        ASSERT_EQ(6u, calls.size());
        EXPECT_EQ(vst2::effMainsChanged, calls[0].opcode);
        EXPECT_EQ(0, calls[0].value);
        EXPECT_EQ(vst2::effSetSampleRate, calls[1].opcode);
        EXPECT_EQ(48000.0f, calls[1].opt);
        EXPECT_EQ(vst2::effSetBlockSize, calls[2].opcode);
        // Variable block mode announces 4096 frames, fixed mode 128.
        EXPECT_EQ(fixedBlocks ? 128 : 4096, calls[2].value);
        // Only this call's value is checked; its opcode is not.
        EXPECT_EQ(1, calls[3].value);  // resumed by the format change
        EXPECT_EQ(vst2::effMainsChanged, calls[4].opcode);
        EXPECT_EQ(1, calls[4].value);  // StartStreaming
        EXPECT_EQ(vst2::effMainsChanged, calls[5].opcode);
        EXPECT_EQ(0, calls[5].value);  // StopStreaming
    }
}

// A sample that carries no data reaches the plug-in host as a call of 0
// frames in every format and block mode: nothing is processed or changed.
TEST_F(FilterProcessing, AZeroByteSampleProcessesNothing) {
    const struct {
        WORD tag;
        WORD channels;
    } formats[] = {
        {WAVE_FORMAT_IEEE_FLOAT, 2}, {WAVE_FORMAT_IEEE_FLOAT, 1}, {WAVE_FORMAT_PCM, 2}, {WAVE_FORMAT_PCM, 1}};
    for (int fixedBlocks : {0, 1}) {
        FilterUnderTest filter(plugin_.Path(), 0, fixedBlocks);
        for (const auto& format : formats) {
            SCOPED_TRACE(std::to_string(fixedBlocks) + " " + std::to_string(format.tag) + " " +
                         std::to_string(format.channels));
            filter.SetFormat(format.tag, format.channels);
            filter->StartStreaming();
            plugin_.ClearCalls();
            // The 64 bytes of 0x5A are a marker, and a data length of 0 means none of them count
            // as data.
            const std::vector<BYTE> bytes(64, 0x5A);
            TestSample empty(bytes);
            empty.SetDataLength(0);
            EXPECT_EQ(S_OK, filter->Transform(&empty));
            EXPECT_TRUE(plugin_.Calls().empty());
            // The marker survives untouched, so nothing was written back.
            EXPECT_EQ(bytes, empty.Bytes());
            // An empty sample does not advance the running time.
            EXPECT_EQ(0, filter->Automation().RunningTime());
            filter->StopStreaming();
        }
    }
}

TEST(FilterWithoutPlugin, SamplesPassThroughTheConversionsOnly) {
    FilterUnderTest filter("");
    ASSERT_TRUE(filter->Host());
    // An empty path still gives a host, just one with no plug-in loaded.
    EXPECT_FALSE(filter->Host()->IsLoaded());

    filter.SetFormat(WAVE_FORMAT_PCM, 1);
    TestSample mono(AsBytes(std::vector<std::int16_t>{3, -3, 32767, -32768}));
    filter->Transform(&mono);
    // These results fit each half of a mono sample being truncated toward zero on its own. 3
    // splits into halves of 1.5, each giving 1, for a total of 2. 32767 gives 32766. -32768 splits
    // into exact halves.
    EXPECT_EQ((std::vector<std::int16_t>{2, -2, 32766, -32768}), FromBytes<std::int16_t>(mono.Bytes()));

    filter.SetFormat(WAVE_FORMAT_PCM, 2);
    const std::vector<std::int16_t> pcm = {-32768, 32767, 1, -1};
    TestSample stereo(AsBytes(pcm));
    filter->Transform(&stereo);
    // Stereo PCM comes back unchanged, and so does mono float below, even -2.5 outside full scale
    // and the tiny 1e-30.
    EXPECT_EQ(pcm, FromBytes<std::int16_t>(stereo.Bytes()));

    filter.SetFormat(WAVE_FORMAT_IEEE_FLOAT, 1);
    const std::vector<float> floats = {0.1f, -2.5f, 1e-30f};
    TestSample single(AsBytes(floats));
    filter->Transform(&single);
    EXPECT_EQ(floats, FromBytes<float>(single.Bytes()));
}

TEST(FilterWithoutPlugin, AFilterMadeWhileTheModuleRegistersHasNoPluginHost) {
    // registrationInProgress is a module-wide flag. It is reset right after construction so that
    // later filters in the process get a host.
    ambrel::registrationInProgress = true;
    FilterUnderTest filter("");
    ambrel::registrationInProgress = false;
    EXPECT_EQ(nullptr, filter->Host());
    filter.SetFormat(WAVE_FORMAT_IEEE_FLOAT, 2);
    const std::vector<float> floats = {0.5f, -0.5f};
    TestSample sample(AsBytes(floats));
    EXPECT_EQ(S_OK, filter->Transform(&sample));
    EXPECT_EQ(floats, FromBytes<float>(sample.Bytes()));
    DWORD count = 7;
    EXPECT_EQ(S_OK, filter->GetParamCount(&count));
    // The count preset to 7 is overwritten with 0.
    EXPECT_EQ(0u, count);
    EXPECT_EQ(S_OK, filter->StartStreaming());
}

TEST_F(FilterProcessing, AProgramSwitchRepaintsTheAttachedPage) {
    struct Page final : ambrel::FilterPage {
        HWND window =
            CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ~Page() { DestroyWindow(window); }
        HWND PageWindow() const override { return window; }
        bool Invalid() const {
            RECT rect{};
            // The page counts as invalid when its update region is non-empty.
            return GetUpdateRect(window, &rect, FALSE) && rect.right > 0;
        }
    } page;
    FilterUnderTest filter(plugin_.Path());
    // Validating first clears any paint left from creating the window, so only the program switch
    // can invalidate the page.
    ValidateRect(page.window, nullptr);
    auto link = filter.Query<ambrel::IFilterPageLink>(ambrel::IID_IFilterPageLink);
    link->AttachPage(&page, nullptr);
    filter->Host()->SetProgram(1);
    EXPECT_TRUE(page.Invalid());

    ValidateRect(page.window, nullptr);
    link->AttachPage(nullptr, nullptr);
    filter->Host()->SetProgram(2);
    // Once the page is detached, a program switch leaves its window alone.
    EXPECT_FALSE(page.Invalid());
}

}  // namespace
