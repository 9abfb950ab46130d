// The in-place filter layer in a real graph built by the system's graph
// manager, with a filter that inverts every byte.
#include <algorithm>

#include <gtest/gtest.h>

#include "tests/dshowbase/marking_filter.h"
#include "tests/support/dshow/audio_graph.h"
#include "tests/support/dshow/test_process.h"
#include "tests/support/dshow/wav_file.h"

namespace {

using dshowbase::ComPtr;
using namespace dshowtest;

// REFERENCE_TIME counts 100-nanosecond units, so one second is ten million.
constexpr REFERENCE_TIME kOneSecond = 10000000;
// Two channels of 16 bits: four bytes per frame, 176,400 bytes per second at 44100 Hz.
constexpr WavSpec kStereo16{WAVE_FORMAT_PCM, 2, 44100, 16};

// Takes its argument by value, so the caller's bytes stay as they are; the result is what
// MarkingFilter should deliver.
std::vector<BYTE> Inverted(std::vector<BYTE> bytes) {
    for (BYTE& b : bytes) b = static_cast<BYTE>(~b);
    return bytes;
}

class InPlaceGraph : public ::testing::Test {
protected:
    void SetUp() override {
        ArmWatchdog(60);
        filter_ = new MarkingFilter;
        filter_->NonDelegatingQueryInterface(IID_IBaseFilter, filterInterface_.PutVoid());
    }
    // The signal has sampleRate × seconds frames, 132,300 for the default three seconds, written
    // to a temporary WAV file that the graph plays through the filter.
    void Build(const WavSpec& shape = kStereo16, DWORD seconds = 3,
               AudioGraph::Pace pace = AudioGraph::Pace::AsFastAsPossible) {
        input_ = MakeSignal(shape, shape.sampleRate * seconds);
        wav_ = std::make_unique<TempWav>(shape, input_);
        ASSERT_EQ(S_OK, graph_.Build(filterInterface_.Get(), wav_->Path(), pace));
    }

    // Declared first so it is destroyed last, after the graph and every COM pointer below have let
    // go.
    ComScope com_;
    // Kept for reading the counters; the graph is given filterInterface_.
    MarkingFilter* filter_;
    ComPtr<IBaseFilter> filterInterface_;
    std::vector<BYTE> input_;
    std::unique_ptr<TempWav> wav_;
    AudioGraph graph_;
};

TEST_F(InPlaceGraph, TransformsEverySampleInPlaceOnTheStreamingThreadAndDeliversItDownstream) {
    Build();
    EXPECT_TRUE(filter_->OutputPin()->InPlace());
    EXPECT_EQ(1, filter_->inputTypesSet);
    EXPECT_EQ(1, filter_->outputTypesSet);
    ASSERT_EQ(S_OK, graph_.RunToCompletion());  // the completion needs end of stream passed downstream
    EXPECT_TRUE(SameBytes(Inverted(input_), graph_.TakeCaptured()));
    EXPECT_GT(filter_->transforms, 1);
    EXPECT_NE(GetCurrentThreadId(), filter_->streamingThread);
}

// Pause from stopped starts streaming once; running on from pause does not start again, a second
// Stop does not stop again, and after a seek back the next run starts once more.
TEST_F(InPlaceGraph, StartsStreamingLeavingStopAndStopsStreamingEnteringIt) {
    Build(kStereo16, 1);
    EXPECT_EQ(0, filter_->starts);
    ASSERT_EQ(S_OK, graph_.Pause());
    EXPECT_EQ(1, filter_->starts);
    EXPECT_EQ(0, filter_->stops);
    ASSERT_EQ(S_OK, graph_.RunToCompletion());
    EXPECT_EQ(1, filter_->starts);
    EXPECT_TRUE(SameBytes(Inverted(input_), graph_.TakeCaptured()) << "first run");
    ASSERT_EQ(S_OK, graph_.Stop());
    EXPECT_EQ(1, filter_->stops);
    ASSERT_EQ(S_OK, graph_.Stop());
    EXPECT_EQ(1, filter_->stops);
    ASSERT_EQ(S_OK, graph_.SeekTo(0));
    ASSERT_EQ(S_OK, graph_.RunToCompletion());
    EXPECT_EQ(2, filter_->starts);
    EXPECT_TRUE(SameBytes(Inverted(input_), graph_.TakeCaptured()) << "second run");
}

TEST_F(InPlaceGraph, StopsInTheMiddleOfAStreamAndRunsAgain) {
    // Real-time pace keeps the three-second stream far from its end 150 ms after Run, so Stop is
    // expected to cut it short.
    Build(kStereo16, 3, AudioGraph::Pace::RealTime);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SUCCEEDED(graph_.Run()));
        Sleep(150);
        ASSERT_EQ(S_OK, graph_.Stop());
        EXPECT_EQ(round, filter_->starts);
        EXPECT_EQ(round, filter_->stops);
        std::vector<BYTE> captured = graph_.TakeCaptured();
        EXPECT_GT(captured.size(), 0u);
        ASSERT_LT(captured.size(), input_.size()) << "stopped before the end";
        // Whatever reached the renderer before the stop must be the start of the input, inverted.
        std::vector<BYTE> start = Inverted(std::vector<BYTE>(input_.begin(), input_.begin() + captured.size()));
        EXPECT_TRUE(SameBytes(start, captured));
        ASSERT_EQ(S_OK, graph_.SeekTo(0));
    }
}

TEST_F(InPlaceGraph, PassesSeekingUpstreamAndFlushesDownstreamOnASeekWhilePaused) {
    Build();
    REFERENCE_TIME duration = 0;
    ASSERT_EQ(S_OK, graph_.Duration(duration));
    EXPECT_EQ(3 * kOneSecond, duration);

    ASSERT_EQ(S_OK, graph_.Pause());  // the renderer holds the first buffer
    ASSERT_EQ(S_OK, graph_.SeekTo(2 * kOneSecond));
    ASSERT_EQ(S_OK, graph_.RunToCompletion());
    // The tail starts 2 s in: 2 × 44100 frames × 4 bytes = 352,800 bytes.
    std::vector<BYTE> tail = Inverted(std::vector<BYTE>(input_.begin() + 2 * 44100 * 4, input_.end()));
    std::vector<BYTE> captured = graph_.TakeCaptured();
    ASSERT_GE(captured.size(), tail.size());
    // Only the end is compared, since data delivered before the seek may come first in the
    // capture.
    EXPECT_TRUE(SameBytes(tail, std::vector<BYTE>(captured.end() - tail.size(), captured.end())));
}

TEST_F(InPlaceGraph, CopiesEachSampleWhenUpstreamBuffersAreReadOnly) {
    Build();
    ComPtr<IMemInputPin> memInput;
    ASSERT_EQ(S_OK, filter_->InputPin()->QueryInterface(IID_IMemInputPin, memInput.PutVoid()));
    ComPtr<IMemAllocator> upstream(filter_->InputPin()->Allocator());
    ASSERT_TRUE(upstream);
    // Marking the upstream allocator read-only forbids writing into upstream buffers, so the
    // output pin stops being in place yet still delivers inverted data.
    ASSERT_EQ(S_OK, memInput->NotifyAllocator(upstream.Get(), TRUE));
    EXPECT_FALSE(filter_->OutputPin()->InPlace());
    ASSERT_EQ(S_OK, graph_.RunToCompletion());
    EXPECT_TRUE(SameBytes(Inverted(input_), graph_.TakeCaptured()));
}

TEST_F(InPlaceGraph, RefusesATypeItsHookRefuses) {
    const WavSpec floatStereo{WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32};
    // 4410 frames, a tenth of a second of 32-bit float.
    input_ = MakeSignal(floatStereo, 4410);
    TempWav floatWav(floatStereo, input_);
    EXPECT_NE(S_OK, graph_.Build(filterInterface_.Get(), floatWav.Path()));
    EXPECT_FALSE(filter_->InputPin()->IsConnected());
    // Refused in CheckInputType, the type never reaches SetMediaType.
    EXPECT_EQ(0, filter_->inputTypesSet);
}

}  // namespace
