/*
 * Plays the same Corvane build as a VST 3 plug-in and as a VST 2 module side by side, in lockstep.
 * start makes a fresh test signal and zeroed outputs for both. Each control call (parameter,
 * program, controller, tempo) goes to both sides before block sends the next span of input through
 * both. block moves the shared frame cursor `at` and the song position forward, and resets the
 * count of controller moves queued in the current block. SetUp has to succeed before start; the
 * expect methods then compare samples bit for bit and parameter values exactly.
 */
#include "tests/plugin/vst3/vst3_twin.h"

#include <algorithm>
#include <cstring>

#include "hostkit/portable_noise.h"
#include "plugin/engine/parameters.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/support/corvane/control_change.h"

namespace corvane::vst3 {

// A beat starts every 11025 frames and its pluck envelope falls linearly from 1 to 0 over the
// first 2000 frames, then stays silent; at frame 1000 of a beat the pluck is 0.5. The left channel
// is noise and the right a sawtooth tone, scaled by the pluck.
StereoBuffer echoTestSignal(int frames) {
    StereoBuffer signal(frames);
    hostkit::PortableNoise noise;
    float tone = 0.0f, toneStep = 0.0f;
    for (int i = 0; i < frames; ++i) {
        const int inBeat = i % 11025;
        const float pluck = inBeat < 2000 ? 1.0f - static_cast<float>(inBeat) / 2000.0f : 0.0f;
        // Each beat picks a tone step that cycles 0.02, 0.03, 0.04: beat 0 gets 0.02, beat 1 gets
        // 0.03, beat 3 gets 0.02 again. The tone itself carries on across beats without a reset.
        if (inBeat == 0) toneStep = 0.02f + 0.01f * static_cast<float>((i / 11025) % 3);
        tone += toneStep;
        // Wrapping by 2 keeps the sawtooth within (-1, 1].
        if (tone > 1.0f) tone -= 2.0f;
        signal.left[static_cast<std::size_t>(i)] = 0.6f * pluck * noise.next();
        signal.right[static_cast<std::size_t>(i)] = 0.4f * pluck * tone;
    }
    return signal;
}

void Vst3Twin::SetUp() {
    ASSERT_TRUE(module.loaded()) << module.error();
    vst3.emplace(module);
    ASSERT_EQ(vst3->error(), "");
    ASSERT_TRUE(vst2.load(corvaneModulePath())) << vst2.error();
    vst2.recordCalls = false;
}

void Vst3Twin::TearDown() {
    // The plug-in is released here, while the `module` it was built from still exists.
    vst3.reset();
    vst2.close();
}

void Vst3Twin::start(double sampleRate, double seconds) {
    rate = sampleRate;
    // The length is truncated: 1.0 s at 44100 Hz gives 44100 frames.
    const int frames = static_cast<int>(seconds * rate);
    input = echoTestSignal(frames);
    // Both outputs start zeroed, so frames that are never processed compare equal.
    vst2Out = StereoBuffer(frames);
    vst3Out = StereoBuffer(frames);
    at = 0;
    position = 0.0;
    // Every start begins at 120 bpm on both sides.
    setTempo(120.0);
    vst2.start(static_cast<float>(rate), 512);
    vst3->start(rate);
    ASSERT_EQ(vst3->error(), "");
}

void Vst3Twin::setParameter(int index, float value) {
    vst2.setParameter(index, value);
    // The VST 2 index is used unchanged as the VST 3 parameter ID, the same mapping that
    // expectSameValues uses.
    vst3->automate(static_cast<::vst3::ParamID>(index), value);
}

void Vst3Twin::setProgram(int program) {
    vst2.dispatch(vst2::effSetProgram, 0, program);
    vst3->automate(kProgramId, programValue(program));
}

// The value is normalised by 127: 127 gives 1.0 and 64 gives about 0.504.
void Vst3Twin::controlChange(int controller, int value) {
    ControlChange cc(controller, value);
    vst2.dispatch(vst2::effProcessEvents, 0, 0, &cc.list);
    // Moves in one block at consecutive samples, as a host puts a block's events.
    vst3->queue(controllerId(controller), value / 127.0, movesInBlock_++);
}

void Vst3Twin::setTempo(double bpm) {
    vst2.tempo = bpm;
    vst3->tempo = bpm;
}

void Vst3Twin::withoutTime() {
    vst2.tempo.reset();
    vst2.ppqPos.reset();
    vst3->sendContext = false;
}

void Vst3Twin::block(int frames) {
    // The request is clamped to what is left of the input: with 44100 frames and `at` at 44000,
    // block(512) processes 100, and at the end it processes 0.
    frames = std::min(frames, input.frames() - at);
    // sendContext gates both sides' song position, so after withoutTime neither side gets a
    // position.
    if (vst3->sendContext) {
        vst2.ppqPos = position;
        vst3->position = position;
    }
    float* in[2] = {input.left.data() + at, input.right.data() + at};
    float* out2[2] = {vst2Out.left.data() + at, vst2Out.right.data() + at};
    float* out3[2] = {vst3Out.left.data() + at, vst3Out.right.data() + at};
    // A VST 3 host's flush (no samples) is a VST 2 host's changes between
    // two process calls.
    if (frames > 0) vst2.processReplacing(in, out2, frames);
    EXPECT_EQ(vst3->process(in, out3, frames), ::vst3::kResultOk);
    // The position is counted in quarter notes, falling back to 120 bpm when the VST 2 tempo is
    // unset: 512 frames at 120 bpm and 44100 Hz add about 0.0232.
    position += frames * vst2.tempo.value_or(120.0) / (60.0 * rate);
    at += frames;
    // This makes the next block's controller moves start again at sample offset 0.
    movesInBlock_ = 0;
}

void Vst3Twin::runAll(int blockSize) {
    while (at < input.frames()) block(blockSize);
}

void Vst3Twin::expectSameOutput(const std::string& context) const {
    for (int i = 0; i < input.frames(); ++i) {
        const auto s = static_cast<std::size_t>(i);
        // memcmp compares bit patterns, so -0.0 and 0.0 count as different and identical NaNs
        // count as the same.
        if (std::memcmp(&vst2Out.left[s], &vst3Out.left[s], sizeof(float)) != 0 ||
            std::memcmp(&vst2Out.right[s], &vst3Out.right[s], sizeof(float)) != 0) {
            ADD_FAILURE() << context << ": first difference at frame " << i << ": " << vst2Out.left[s] << " "
                          << vst2Out.right[s] << " (VST 2), " << vst3Out.left[s] << " " << vst3Out.right[s]
                          << " (VST 3)";
            // Only the first differing frame is reported.
            return;
        }
    }
}

std::vector<::vst3::ParamID> Vst3Twin::reportedParameters() const {
    std::vector<::vst3::ParamID> ids;
    for (const auto& point : vst3->reported) {
        // Every reported change is expected at sample offset 0.
        EXPECT_EQ(point.offset, 0);
        // IDs for which displayOf is true are left out.
        if (!displayOf(point.id)) ids.push_back(point.id);
    }
    // Sorting makes the result independent of the order in which they were reported.
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Vst3Twin::expectSameValues(const std::string& context) {
    // The float from the VST 2 build is widened to double and compared exactly.
    for (int i = 0; i < param::kNumParams; ++i)
        EXPECT_EQ(vst3->controller->getParamNormalized(static_cast<::vst3::ParamID>(i)),
                  static_cast<double>(vst2.getParameter(i)))
            << context << ": " << kParameters[static_cast<std::size_t>(i)].name;
}

}  // namespace corvane::vst3
