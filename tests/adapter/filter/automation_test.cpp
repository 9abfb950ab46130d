// The filter's parameter automation as a DirectShow application drives it:
// parameter information and texts, direct values, envelopes reduced to jumps
// applied before the right float buffer (also in a running graph), and the
// capture gestures of moves made on the plug-in's side.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/adapter/filter/filter_test_support.h"
#include "tests/support/dshow/audio_graph.h"
#include "tests/support/dshow/test_process.h"
#include "tests/support/dshow/wav_file.h"
#include "tests/support/test_plugins/test_plugin_control.h"

namespace {

using filtertest::AsBytes;
using filtertest::FilterUnderTest;
using filtertest::TestSample;
using test_plugins::Call;
using test_plugins::CallKind;

// REFERENCE_TIME counts 100-nanosecond units, so ten million of them make one second.
constexpr REFERENCE_TIME kSecond = 10000000;

// Builds a linear segment from start to end. Every field not set here stays zero from the brace
// initialiser.
MP_ENVELOPE_SEGMENT Segment(REFERENCE_TIME start, REFERENCE_TIME end, float from, float to) {
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtStart = start;
    segment.rtEnd = end;
    segment.valStart = from;
    segment.valEnd = to;
    segment.iCurve = MP_CURVE_LINEAR;
    return segment;
}

// Each test gets a fresh logging plug-in and a filter that loads it. plugin_ is declared before
// filter_ because members are built in declaration order, and filter_ needs plugin_.Path().
class Automation : public ::testing::Test {
protected:
    // The plug-in's calls since the last look: "set(index,value)" and "process(frames)".
    std::vector<std::string> TakeCalls() {
        // Keeps only parameter sets and process calls, in call order, and skips all other kinds.
        // For a set, opcode carries the index and opt carries the value. For a process call, value
        // carries the frame count. %g prints 1.0 as "1", which is why expectations read
        // "set(0,1)".
        std::vector<std::string> taken;
        for (const Call& call : plugin_.Calls()) {
            char text[64];
            if (call.kind == CallKind::setParameter) {
                std::snprintf(text, sizeof text, "set(%d,%g)", call.opcode, static_cast<double>(call.opt));
            } else if (call.kind == CallKind::processReplacing) {
                std::snprintf(text, sizeof text, "process(%d)", static_cast<int>(call.value));
            } else {
                continue;
            }
            taken.push_back(text);
        }
        // Clearing after reading makes the next call report only what happened since this one.
        plugin_.ClearCalls();
        return taken;
    }
    // A float stereo buffer of `frames` with optional time stamps, through the filter.
    void Buffer(int frames, REFERENCE_TIME start = -1, REFERENCE_TIME stop = -1) {
        // Holds frames stereo frames of 0.25, interleaved, so there are 2 * frames floats. With
        // the default start of -1 no stamps are set, so GetTime on the sample fails and the filter
        // must fall back to its running time.
        TestSample sample(AsBytes(std::vector<float>(2 * frames, 0.25f)));
        if (start >= 0) sample.SetTimes(start, stop);
        filter_->Transform(&sample);
    }
    // Clearing the calls after the format change and StartStreaming keeps the suspend, rate,
    // block-size and resume calls out of TakeCalls.
    void Start(WORD tag = WAVE_FORMAT_IEEE_FLOAT) {
        filter_.SetFormat(tag, 2, 44100);
        filter_->StartStreaming();
        plugin_.ClearCalls();
    }

    test_plugins::TestPlugin plugin_{"logging"};  // three parameters "P0".."P2", label "dB"
    FilterUnderTest filter_{plugin_.Path()};
};

TEST_F(Automation, DescribesEveryParameterAsAFloatFromZeroToOne) {
    DWORD count = 0;
    EXPECT_EQ(S_OK, filter_->GetParamCount(&count));
    EXPECT_EQ(3u, count);
    filter_->SetParam(1, 0.375f);
    MP_PARAMINFO info{};
    ASSERT_EQ(S_OK, filter_->GetParamInfo(1, &info));
    EXPECT_EQ(MPT_FLOAT, info.mpType);
    EXPECT_EQ(MP_CAPS_CURVE_JUMP, info.mopCaps);
    EXPECT_EQ(0.0f, info.mpdMinValue);
    EXPECT_EQ(1.0f, info.mpdMaxValue);
    EXPECT_EQ(0.375f, info.mpdNeutralValue);
    EXPECT_STREQ(L"P1", info.szLabel);
    EXPECT_STREQ(L"dB", info.szUnitText);

    WCHAR* text = nullptr;
    ASSERT_EQ(S_OK, filter_->GetParamText(2, &text));
    std::wstring block(text, text + 64);
    CoTaskMemFree(text);
    // The text block holds the label, a terminator, the unit and two terminators, and is
    // zero-filled up to the 64 characters compared here.
    EXPECT_EQ(std::wstring(L"P2\0dB\0\0", 7) + std::wstring(57, L'\0'), block);

    // 3 is one past the three parameters and 0xffffffff is the largest DWORD. Each per-index
    // method must reject both.
    for (DWORD index : {3u, 0xffffffffu}) {
        MP_DATA value = 0;
        EXPECT_EQ(E_INVALIDARG, filter_->GetParamInfo(index, &info));
        EXPECT_EQ(E_INVALIDARG, filter_->GetParamText(index, &text));
        EXPECT_EQ(E_INVALIDARG, filter_->GetParam(index, &value));
        EXPECT_EQ(E_INVALIDARG, filter_->SetParam(index, 0.5f));
        EXPECT_EQ(E_INVALIDARG, filter_->FlushEnvelope(index, 0, kSecond));
    }
}

TEST_F(Automation, KnowsOnlyReferenceTime) {
    DWORD count = 0;
    EXPECT_EQ(S_OK, filter_->GetNumTimeFormats(&count));
    EXPECT_EQ(1u, count);
    GUID format{};
    EXPECT_EQ(S_OK, filter_->GetSupportedTimeFormat(0, &format));
    EXPECT_EQ(ambrel::kTimeFormatReference, format);
    EXPECT_EQ(E_INVALIDARG, filter_->GetSupportedTimeFormat(1, &format));
    MP_TIMEDATA data = 5;
    format = GUID_NULL;
    EXPECT_EQ(S_OK, filter_->GetCurrentTimeFormat(&format, &data));
    EXPECT_EQ(ambrel::kTimeFormatReference, format);
    // The offset comes back as 0, though data was preset to 5.
    EXPECT_EQ(0u, data);
    // The reference format is accepted with any offset, while GUID_NULL is rejected.
    EXPECT_EQ(S_OK, filter_->SetTimeFormat(ambrel::kTimeFormatReference, 1234));
    EXPECT_EQ(E_INVALIDARG, filter_->SetTimeFormat(GUID_NULL, 0));
}

TEST_F(Automation, DirectValuesReachThePluginAtOnceAlsoOnPcmStreams) {
    Start(WAVE_FORMAT_PCM);
    ASSERT_EQ(S_OK, filter_->SetParam(2, 0.5f));
    // The direct value reaches the plug-in at once, as exactly one set call, with no buffer
    // needed.
    EXPECT_EQ((std::vector<std::string>{"set(2,0.5)"}), TakeCalls());
    MP_DATA value = 0;
    EXPECT_EQ(S_OK, filter_->GetParam(2, &value));
    EXPECT_EQ(0.5f, value);

    // Queued events never apply to PCM.
    MP_ENVELOPE_SEGMENT segment = Segment(0, 1, 0.0f, 0.9f);
    // This segment ends at 1 unit, long before the sample stamped at one second, so it would be
    // due if the stream were float.
    filter_->AddEnvelope(0, 1, &segment);
    // 4410 frames of 16-bit stereo, a tenth of a second at 44100 Hz.
    TestSample sample(AsBytes(std::vector<std::int16_t>(2 * 4410, 100)));
    sample.SetTimes(kSecond, 2 * kSecond);
    filter_->Transform(&sample);
    EXPECT_EQ((std::vector<std::string>{"process(4410)"}), TakeCalls());
}

TEST_F(Automation, ASegmentBecomesOneJumpAppliedBeforeTheBufferThatPassesItsEnd) {
    Start();
    MP_ENVELOPE_SEGMENT ramp = Segment(1 * kSecond, 2 * kSecond, 0.0f, 1.0f);
    EXPECT_EQ(S_OK, filter_->AddEnvelope(0, 1, &ramp));
    // This buffer stops exactly at the segment's end, 2 s, without passing it, so no jump is sent
    // yet.
    Buffer(44100, 1 * kSecond, 2 * kSecond);
    EXPECT_EQ((std::vector<std::string>{"process(44100)"}), TakeCalls());
    Buffer(4410, 2 * kSecond, 2 * kSecond + kSecond / 10);
    // The ramp from 0 to 1 arrives as a single jump to its end value, sent before the buffer that
    // runs past 2 s.
    EXPECT_EQ((std::vector<std::string>{"set(0,1)", "process(4410)"}), TakeCalls());
    Buffer(4410, 2 * kSecond + kSecond / 10, 2 * kSecond + kSecond / 5);
    // The jump is sent once; later buffers in the same run do not repeat it.
    EXPECT_EQ((std::vector<std::string>{"process(4410)"}), TakeCalls());

    // Restarting the stream applies it again once due.
    filter_->StartStreaming();
    plugin_.ClearCalls();
    // The queued segment stays queued after it fires, so a new run sends it again for a buffer
    // past its end.
    Buffer(4410, 3 * kSecond, 3 * kSecond + 1);
    EXPECT_EQ((std::vector<std::string>{"set(0,1)", "process(4410)"}), TakeCalls());
}

TEST_F(Automation, EqualEndTimesLeaveTheFirstSegmentsValue) {
    Start();
    MP_ENVELOPE_SEGMENT segments[] = {Segment(0, kSecond, 0.0f, 0.25f), Segment(kSecond / 2, kSecond, 0.0f, 0.75f)};
    filter_->AddEnvelope(1, 2, segments);
    // The start is 1 rather than 0, because a buffer stamped at zero is timed by the running time
    // instead.
    Buffer(100, 1, 2 * kSecond);
    // Both segments end at one second. The jump of the segment added second reaches the plug-in
    // first, so the first segment's 0.25 is the value left.
    EXPECT_EQ((std::vector<std::string>{"set(1,0.75)", "set(1,0.25)", "process(100)"}), TakeCalls());
    MP_DATA value = 0;
    filter_->GetParam(1, &value);
    EXPECT_EQ(0.25f, value);
}

TEST_F(Automation, APointAtFiveHundredSecondsFiresAtFiveHundredSeconds) {
    Start();
    MP_ENVELOPE_SEGMENT late = Segment(499 * kSecond, 500 * kSecond, 0.0f, 0.5f);
    filter_->AddEnvelope(2, 1, &late);
    // 500 s is 5,000,000,000 units. Wrapped at 2^32 (4,294,967,296 units), that is about 70.5 s,
    // which falls inside this buffer, yet no jump may fire.
    Buffer(44100, 70 * kSecond, 71 * kSecond);  // where a 32-bit time would wrap to
    Buffer(44100, 499 * kSecond, 500 * kSecond);
    EXPECT_EQ((std::vector<std::string>{"process(44100)", "process(44100)"}), TakeCalls());
    Buffer(4410, 500 * kSecond, 500 * kSecond + kSecond / 10);
    EXPECT_EQ((std::vector<std::string>{"set(2,0.5)", "process(4410)"}), TakeCalls());

    // Without time stamps the running time gets there: 10-second buffers.
    filter_->StartStreaming();
    plugin_.ClearCalls();
    // Each 441000-frame buffer is 10 s at 44100 Hz, so 50 unstamped buffers bring the running time
    // to exactly 500 s without passing it.
    for (int i = 0; i < 50; ++i) Buffer(441000);
    // All 50 calls are process calls, with no jump among them.
    EXPECT_TRUE(TakeCalls().size() == 50u);
    Buffer(441000);
    EXPECT_EQ((std::vector<std::string>{"set(2,0.5)", "process(441000)"}), TakeCalls());
}

TEST_F(Automation, ABufferStartingAtZeroUsesTheRunningTime) {
    Start();
    MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond, 0.0f, 0.5f);
    filter_->AddEnvelope(0, 1, &segment);
    // 22050 frames carry the running time to 0.5 s. The stop stamp of 3 s is ignored because the
    // start is zero.
    Buffer(22050, 0, 3 * kSecond);  // half a second by running time, though stop says 3 s
    EXPECT_EQ((std::vector<std::string>{"process(22050)"}), TakeCalls());
    // 22051 more frames make 44101 in all, just past one second, so the jump fires before this
    // buffer.
    Buffer(22051);
    EXPECT_EQ((std::vector<std::string>{"set(0,0.5)", "process(22051)"}), TakeCalls());
}

TEST_F(Automation, FlushingRemovesTheRangeOfOneParameter) {
    Start();
    MP_ENVELOPE_SEGMENT first[] = {Segment(0, 1 * kSecond, 0, 0.1f), Segment(0, 2 * kSecond, 0, 0.2f),
                                   Segment(0, 3 * kSecond, 0, 0.3f)};
    MP_ENVELOPE_SEGMENT other = Segment(0, 2 * kSecond, 0, 0.9f);
    filter_->AddEnvelope(0, 3, first);
    filter_->AddEnvelope(1, 1, &other);
    // With the start after the end nothing is removed, so the three segments of parameter 0 and
    // the one of parameter 1 all remain.
    EXPECT_EQ(S_OK, filter_->FlushEnvelope(0, 3 * kSecond, 1 * kSecond));  // start after end
    EXPECT_EQ(4u, filter_->Automation().Events().size());
    // This removes the segments of parameter 0 ending at 1 s and at 2 s, so both bounds count. It
    // leaves the 0.3 segment at 3 s and the 0.9 of parameter 1, which also ends at 2 s.
    EXPECT_EQ(S_OK, filter_->FlushEnvelope(0, 1 * kSecond, 2 * kSecond));
    Buffer(100, 1, 4 * kSecond);
    // The jumps arrive in end-time order: parameter 1 at 2 s before parameter 0 at 3 s.
    EXPECT_EQ((std::vector<std::string>{"set(1,0.9)", "set(0,0.3)", "process(100)"}), TakeCalls());
    // An index the plug-in lacks is queued and ignored when due.
    MP_ENVELOPE_SEGMENT stray = Segment(0, 1, 0, 1.0f);
    EXPECT_EQ(S_OK, filter_->AddEnvelope(40, 1, &stray));
    EXPECT_EQ(E_POINTER, filter_->AddEnvelope(0, 1, nullptr));
    Buffer(100, 1, 5 * kSecond);
    // The same two jumps arrive again for this buffer, also stamped from 1, and the index-40 event
    // adds no call.
    EXPECT_EQ((std::vector<std::string>{"set(1,0.9)", "set(0,0.3)", "process(100)"}), TakeCalls());
}

// The application's UI callback, recording "Begin(i)", "Changed(i,v)", "End(i)".
class RecordingCallback final : public ambrel::IMediaParamsUICallback {
public:
    // No interface is ever granted. The test hands the callback over as its own interface pointer.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The callback lives on the test's stack, so the counts are only watched and never free
    // anything. refs starts at 1 for the test's own reference.
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
    HRESULT STDMETHODCALLTYPE ParamsBeginCapture(DWORD* indices, DWORD count) override {
        return Record("Begin", indices, count, nullptr);
    }
    HRESULT STDMETHODCALLTYPE ParamsChanged(DWORD* indices, DWORD count, MP_DATA* values) override {
        return Record("Changed", indices, count, values);
    }
    HRESULT STDMETHODCALLTYPE ParamsEndCapture(DWORD* indices, DWORD count) override {
        return Record("End", indices, count, nullptr);
    }
    std::vector<std::string> events;
    ULONG refs = 1;

private:
    // Only the first index and the first value of each call are written, followed by "x" and the
    // count. %lu matches DWORD, an unsigned long on Windows.
    HRESULT Record(const char* what, DWORD* indices, DWORD count, MP_DATA* values) {
        char text[64];
        if (values) {
            std::snprintf(text, sizeof text, "%s(%lu,%g)x%lu", what, indices[0], static_cast<double>(values[0]), count);
        } else {
            std::snprintf(text, sizeof text, "%s(%lu)x%lu", what, indices[0], count);
        }
        events.push_back(text);
        return S_OK;
    }
};

TEST_F(Automation, MovesOnThePluginsSideReachTheApplicationAsCaptureGestures) {
    RecordingCallback callback;
    auto set = filter_.Query<ambrel::IMediaParamsSetUICallback>(ambrel::IID_IMediaParamsSetUICallback);
    ASSERT_EQ(S_OK, set->SetUICallback(&callback));
    // Setting the callback takes one reference on it.
    EXPECT_EQ(2u, callback.refs);

    dshowbase::ComPtr<IStream> stream;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, stream.Put()));
    // Saving with clear-dirty set leaves the filter clean, so the later IsDirty check can only see
    // changes made after it.
    ASSERT_EQ(S_OK, filter_->Save(stream.Get(), TRUE));
    ASSERT_EQ(S_FALSE, filter_->IsDirty());
    ambrel::PluginHost& host = *filter_->Host();
    host.Automate(2, 0.5f);
    host.Automate(2, 0.625f);
    plugin_.CallHost(vst2::audioMasterAutomate, 1, 0, nullptr, 0.25f);  // as the plug-in's editor does
    // Each parameter's gesture runs Begin, its Changed calls, then End. A move on another index
    // ends the open gesture first, so End(2) comes before Begin(1). kCaptureIdleTicks idle calls
    // without moves end the last gesture.
    for (int tick = 0; tick < ambrel::PluginHost::kCaptureIdleTicks; ++tick) host.Idle();
    EXPECT_EQ((std::vector<std::string>{"Begin(2)x1", "Changed(2,0.5)x1", "Changed(2,0.625)x1", "End(2)x1",
                                        "Begin(1)x1", "Changed(1,0.25)x1", "End(1)x1"}),
              callback.events);
    EXPECT_EQ(S_OK, filter_->IsDirty());  // the plug-in's own report marks the state changed

    EXPECT_EQ(S_OK, set->SetUICallback(nullptr));
    EXPECT_EQ(1u, callback.refs);
    host.Automate(0, 1.0f);
    // With no callback set, a move records nothing, so the seven earlier events stay.
    EXPECT_EQ(7u, callback.events.size());
}

TEST_F(Automation, EnvelopesReachThePluginBeforeTheRightBufferInARunningGraph) {
    dshowtest::ArmWatchdog(60);
    dshowtest::ComScope com;
    const dshowtest::WavSpec shape{WAVE_FORMAT_IEEE_FLOAT, 2, 44100, 32};
    dshowtest::TempWav wav(shape, dshowtest::MakeSignal(shape, 44100 * 3));
    // Both segments belong to parameter 1 and end at 1.5 s and 2.5 s, frames 66150 and 110250 of
    // the 3-second file.
    MP_ENVELOPE_SEGMENT segments[] = {Segment(0, 3 * kSecond / 2, 0, 0.5f), Segment(0, 5 * kSecond / 2, 0, 0.75f)};
    filter_->AddEnvelope(1, 2, segments);
    {
        dshowtest::AudioGraph graph;
        ASSERT_EQ(S_OK, graph.Build(filter_.Base(), wav.Path()));
        // Calls made while building the graph are dropped, so the frame count below covers only
        // the run.
        plugin_.ClearCalls();
        ASSERT_EQ(S_OK, graph.RunToCompletion());
        ASSERT_EQ(S_OK, graph.Stop());
    }
    // Frames processed before each jump: the jump comes before the first
    // buffer that ends past its time, never later.
    long long frames = 0;
    std::vector<std::pair<float, long long>> jumps;
    std::vector<long long> bufferEnds;
    // frames accumulates the process calls' frame counts. Each jump records how many frames came
    // before it, and each buffer records its cumulative end.
    for (const Call& call : plugin_.Calls()) {
        if (call.kind == CallKind::setParameter) jumps.emplace_back(call.opt, frames);
        if (call.kind == CallKind::processReplacing) bufferEnds.push_back(frames += call.value);
    }
    // All 132300 frames of the 3-second file passed through the plug-in.
    EXPECT_EQ(44100 * 3, frames);
    ASSERT_EQ(2u, jumps.size());
    const long long due[] = {44100 * 3 / 2, 44100 * 5 / 2};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(i ? 0.75f : 0.5f, jumps[i].first);
        // The jump must come no later than the frame where its segment ends.
        EXPECT_LE(jumps[i].second, due[i]);
        // upper_bound finds the first cumulative end beyond the jump's position, which is the end
        // of the buffer processed right after the jump.
        auto next = std::upper_bound(bufferEnds.begin(), bufferEnds.end(), jumps[i].second);
        ASSERT_NE(bufferEnds.end(), next);
        EXPECT_GT(*next, due[i]);  // the buffer right after the jump passes its time
    }
}

}  // namespace
