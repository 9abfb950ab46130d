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

constexpr REFERENCE_TIME kOneSecond = 10000000;
constexpr WavSpec kStereo16{WAVE_FORMAT_PCM, 2, 44100, 16};

std::vector<BYTE> Inverted(std::vector<BYTE> bytes) {
    for (BYTE& b : bytes) b = static_cast<BYTE>(~b);
    return bytes;
}

class InPlaceGraph : public ::testing::Test {
protected:
    void SetUp() override {
        ArmWatchdog(60);
        filter = new MarkingFilter;
        filter->NonDelegatingQueryInterface(IID_IBaseFilter, filterInterface.PutVoid());
    }
    void Build(const WavSpec& shape = kStereo16, DWORD seconds = 3,
               AudioGraph::Pace pace = AudioGraph::Pace::AsFastAsPossible) {
        input = MakeSignal(shape, shape.sampleRate * seconds);
        wav = std::make_unique<TempWav>(shape, input);
        ASSERT_EQ(S_OK, graph.Build(filterInterface.Get(), wav->Path(), pace));
    }

    ComScope com;
    MarkingFilter* filter;
    ComPtr<IBaseFilter> filterInterface;
    std::vector<BYTE> input;
    std::unique_ptr<TempWav> wav;
    AudioGraph graph;
};

TEST_F(InPlaceGraph, TransformsEverySampleInPlaceOnTheStreamingThreadAndDeliversItDownstream) {
    Build();
    EXPECT_TRUE(filter->OutputPin()->InPlace());
    EXPECT_EQ(1, filter->inputTypesSet);
    EXPECT_EQ(1, filter->outputTypesSet);
    ASSERT_EQ(S_OK, graph.RunToCompletion());  // the completion needs end of stream passed downstream
    EXPECT_TRUE(SameBytes(Inverted(input), graph.TakeCaptured()));
    EXPECT_GT(filter->transforms, 1);
    EXPECT_NE(GetCurrentThreadId(), filter->streamingThread);
}

TEST_F(InPlaceGraph, StartsStreamingLeavingStopAndStopsStreamingEnteringIt) {
    Build(kStereo16, 1);
    EXPECT_EQ(0, filter->starts);
    ASSERT_EQ(S_OK, graph.Pause());
    EXPECT_EQ(1, filter->starts);
    EXPECT_EQ(0, filter->stops);
    ASSERT_EQ(S_OK, graph.RunToCompletion());
    EXPECT_EQ(1, filter->starts);
    EXPECT_TRUE(SameBytes(Inverted(input), graph.TakeCaptured()) << "first run");
    ASSERT_EQ(S_OK, graph.Stop());
    EXPECT_EQ(1, filter->stops);
    ASSERT_EQ(S_OK, graph.Stop());
    EXPECT_EQ(1, filter->stops);
    ASSERT_EQ(S_OK, graph.SeekTo(0));
    ASSERT_EQ(S_OK, graph.RunToCompletion());
    EXPECT_EQ(2, filter->starts);
    EXPECT_TRUE(SameBytes(Inverted(input), graph.TakeCaptured()) << "second run");
}

TEST_F(InPlaceGraph, StopsInTheMiddleOfAStreamAndRunsAgain) {
    Build(kStereo16, 3, AudioGraph::Pace::RealTime);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(SUCCEEDED(graph.Run()));
        Sleep(150);
        ASSERT_EQ(S_OK, graph.Stop());
        EXPECT_EQ(round, filter->starts);
        EXPECT_EQ(round, filter->stops);
        std::vector<BYTE> captured = graph.TakeCaptured();
        EXPECT_GT(captured.size(), 0u);
        ASSERT_LT(captured.size(), input.size()) << "stopped before the end";
        std::vector<BYTE> start = Inverted(std::vector<BYTE>(input.begin(), input.begin() + captured.size()));
        EXPECT_TRUE(SameBytes(start, captured));
        ASSERT_EQ(S_OK, graph.SeekTo(0));
    }
}

TEST_F(InPlaceGraph, PassesSeekingUpstreamAndFlushesDownstreamOnASeekWhilePaused) {
    Build();
    REFERENCE_TIME duration = 0;
    ASSERT_EQ(S_OK, graph.Duration(duration));
    EXPECT_EQ(3 * kOneSecond, duration);

    ASSERT_EQ(S_OK, graph.Pause());  // the renderer holds the first buffer
    ASSERT_EQ(S_OK, graph.SeekTo(2 * kOneSecond));
    ASSERT_EQ(S_OK, graph.RunToCompletion());
    std::vector<BYTE> tail = Inverted(std::vector<BYTE>(input.begin() + 2 * 44100 * 4, input.end()));
    std::vector<BYTE> captured = graph.TakeCaptured();
    ASSERT_GE(captured.size(), tail.size());
    EXPECT_TRUE(SameBytes(tail, std::vector<BYTE>(captured.end() - tail.size(), captured.end())));
}

TEST_F(InPlaceGraph, CopiesEachSampleWhenUpstreamBuffersAreReadOnly) {
    Build();
    ComPtr<IMemInputPin> memInput;
    ASSERT_EQ(S_OK, filter->InputPin()->QueryInterface(IID_IMemInputPin, memInput.PutVoid()));
    ComPtr<IMemAllocator> upstream(filter->InputPin()->Allocator());
    ASSERT_TRUE(upstream);
    ASSERT_EQ(S_OK, memInput->NotifyAllocator(upstream.Get(), TRUE));
    EXPECT_FALSE(filter->OutputPin()->InPlace());
    ASSERT_EQ(S_OK, graph.RunToCompletion());
    EXPECT_TRUE(SameBytes(Inverted(input), graph.TakeCaptured()));
}

TEST_F(InPlaceGraph, RefusesATypeItsHookRefuses) {
    const WavSpec floatStereo{WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32};
    input = MakeSignal(floatStereo, 4410);
    TempWav floatWav(floatStereo, input);
    EXPECT_NE(S_OK, graph.Build(filterInterface.Get(), floatWav.Path()));
    EXPECT_FALSE(filter->InputPin()->IsConnected());
    EXPECT_EQ(0, filter->inputTypesSet);
}

}  // namespace
