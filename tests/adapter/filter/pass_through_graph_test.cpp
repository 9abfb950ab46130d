// Ambrel's filter, loaded from the built DLL, in a real graph: audio passes
// through it byte for byte, also after seeking, stopping and running again.
#include <gtest/gtest.h>

#include "ambrel_library.h"
#include "audio_graph.h"
#include "test_process.h"
#include "wav_file.h"

namespace {

using dshowbase::ComPtr;
using namespace dshowtest;

// REFERENCE_TIME counts 100-nanosecond units, so 10,000,000 is one second.
constexpr REFERENCE_TIME kOneSecond = 10000000;

struct FormatCase {
  const char* name;
  WavSpec spec;
};

class PassThroughGraph : public ::testing::TestWithParam<FormatCase> {
 protected:
  // The watchdog is armed before every format case, so a graph that never completes is bounded.
  void SetUp() override { ArmWatchdog(60); }
  ComScope com;
};

TEST_P(PassThroughGraph, RunsSeeksStopsAndRunsAgainWithOutputEqualToInput) {
  const WavSpec spec = GetParam().spec;
  // Three seconds of signal, that is sampleRate × 3 frames.
  const std::vector<BYTE> input = MakeSignal(spec, spec.sampleRate * 3);
  TempWav wav(spec, input);
  AmbrelLibrary ambrel;
  ASSERT_TRUE(ambrel.Loaded());
  ComPtr<IBaseFilter> filter;
  ASSERT_EQ(S_OK, ambrel.CreateFilter(filter.Put()));
  AudioGraph graph;
  ASSERT_EQ(S_OK, graph.Build(filter.Get(), wav.Path()));

  ASSERT_EQ(S_OK, graph.RunToCompletion());
  EXPECT_TRUE(SameBytes(input, graph.TakeCaptured()));

  ASSERT_EQ(S_OK, graph.Stop());
  ASSERT_EQ(S_OK, graph.SeekTo(kOneSecond));
  ASSERT_EQ(S_OK, graph.RunToCompletion());
  // Seeking to one second skips sampleRate frames of BlockAlign bytes each. For example, 16-bit
  // stereo at 44100 skips 44100 × 4 = 176400 bytes, so the capture must equal the input from that
  // offset.
  const std::vector<BYTE> tail(input.begin() + spec.sampleRate * spec.BlockAlign(), input.end());
  EXPECT_TRUE(SameBytes(tail, graph.TakeCaptured()));

  ASSERT_EQ(S_OK, graph.Stop());
  // Seeking back to zero after a partial run must again give the whole input, so nothing left from
  // the earlier runs leaks into the output.
  ASSERT_EQ(S_OK, graph.SeekTo(0));
  ASSERT_EQ(S_OK, graph.RunToCompletion());
  EXPECT_TRUE(SameBytes(input, graph.TakeCaptured()));
}

INSTANTIATE_TEST_SUITE_P(Formats, PassThroughGraph,
                         ::testing::Values(FormatCase{"Pcm16Stereo", {WAVE_FORMAT_PCM, 2, 44100, 16}},
                                           FormatCase{"Pcm16Mono", {WAVE_FORMAT_PCM, 1, 22050, 16}},
                                           FormatCase{"FloatStereo", {WAVE_FORMAT_IEEE_FLOAT, 2, 48000, 32}},
                                           FormatCase{"FloatMono", {WAVE_FORMAT_IEEE_FLOAT, 1, 44100, 32}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
