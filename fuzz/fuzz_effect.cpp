#include "fuzz/fuzz_effect.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "plugin/editor/aeff_gui_editor.h"
#include "plugin/engine/factory_programs.h"
#include "plugin/shell/corvane_effect.h"

namespace fuzz {

namespace {
constexpr double kHostTempo = 128.0;
// An output latency that gives a display latency no instance starts with.
constexpr int kOtherLatency = 2;

// Sines of four frequencies, one per buffer: computed once, copied per block.
using TestSignal = std::array<std::array<float, FuzzEffect::kMaxFrames>, 4>;
const TestSignal& testSignal() {
    static const TestSignal signal = [] {
        TestSignal s{};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < FuzzEffect::kMaxFrames; ++i)
                s[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] =
                    std::sin(0.01f * static_cast<float>(i * (c + 1))) * 0.8f;
        return s;
    }();
    return signal;
}
}  // namespace

float Input::bitsAsFloat() {
    const std::uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

FuzzEffect::FuzzEffect(Start start)
    : start_(start),
      effect_(new corvane::CorvaneEffect(&hostCallback)),
      aeffect_(effect_->getAeffect()),
      hostTempo_(kHostTempo),
      startRate_(effect_->engine().sampleRate()),
      startDisplayLatency_(effect_->engine().displayLatency()),
      startKnobMode_(corvane::AEffGUIEditor::getKnobMode()),
      startTempo_(effect_->engine().getTempo()) {
    aeffect_->user = this;
    dispatch(vst2::effOpen, 0, 0, nullptr, 0.0f);
    if (start_ == Start::resumed) dispatch(vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
}

FuzzEffect::~FuzzEffect() { dispatch(vst2::effClose, 0, 0, nullptr, 0.0f); }

vst2::IntPtr VST2_CALL FuzzEffect::hostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr,
                                                void*, float) {
    auto* self = effect ? static_cast<FuzzEffect*>(effect->user) : nullptr;
    switch (opcode) {
    case vst2::audioMasterVersion:
        return 2400;
    case vst2::audioMasterGetTime:
        if (!self) return 0;
        // The position moves on by a sixteenth note per question.
        self->timeInfo_.tempo = self->hostTempo_;
        self->timeInfo_.ppqPos += 0.25;
        return reinterpret_cast<vst2::IntPtr>(&self->timeInfo_);
    case vst2::audioMasterGetOutputLatency:
        return self ? self->hostOutputLatency_ : 0;
    default:
        return 0;
    }
}

vst2::IntPtr FuzzEffect::dispatch(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) {
    if (opcode == vst2::effProcessEvents && ptr) noteEvents(*static_cast<const vst2::VstEvents*>(ptr));
    const vst2::IntPtr result = aeffect_->dispatcher(aeffect_, opcode, index, value, ptr, opt);
    // Only a resume changes the engine's rate.
    if (opcode == vst2::effMainsChanged && effect_->engine().sampleRate() != startRate_) unreturnable_ = true;
    return result;
}

void FuzzEffect::noteEvents(const vst2::VstEvents& events) {
    const vst2::VstEvent* const* list = vst2::eventPointers(events);
    for (vst2::Int32 i = 0; i < events.numEvents; ++i) {
        if (!list[i] || list[i]->type != vst2::kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(list[i]);
        const auto status = static_cast<unsigned char>(midi->midiData[0]);
        const auto controller = static_cast<unsigned char>(midi->midiData[1]);
        if (status >= 0xB0 && status <= 0xBF && controller < corvane::kControllerTargets.size() &&
            corvane::kControllerTargets[controller].fine)
            unreturnable_ = true;
    }
}

void FuzzEffect::setParameter(vst2::Int32 index, float value) { aeffect_->setParameter(aeffect_, index, value); }

float FuzzEffect::getParameter(vst2::Int32 index) { return aeffect_->getParameter(aeffect_, index); }

void FuzzEffect::process(int frames, bool replacing, bool inPlace) {
    if (frames < 0 || frames > kMaxFrames) frames = kMaxFrames;
    for (int c = 0; c < 4; ++c)
        std::memcpy(buffers_[c], testSignal()[static_cast<std::size_t>(c)].data(),
                    sizeof(float) * static_cast<std::size_t>(frames));
    float* in[2] = {buffers_[0], buffers_[1]};
    output_[0] = inPlace ? buffers_[0] : buffers_[2];
    output_[1] = inPlace ? buffers_[1] : buffers_[3];
    if (replacing)
        aeffect_->processReplacing(aeffect_, in, output_, frames);
    else
        aeffect_->process(aeffect_, in, output_, frames);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < frames; ++i)
            if (!std::isfinite(output_[c][i])) {
                std::fprintf(stderr, "non-finite output %g at channel %d, frame %d\n",
                             static_cast<double>(output_[c][i]), c, i);
                std::abort();
            }
}

bool FuzzEffect::returnToStart() {
    if (unreturnable_) return false;
    dispatch(vst2::effEditClose, 0, 0, nullptr, 0.0f);
    dispatch(vst2::effSetEditKnobMode, 0, startKnobMode_, nullptr, 0.0f);
    // Suspended: a frozen loop is released.
    dispatch(vst2::effMainsChanged, 0, 0, nullptr, 0.0f);
    dispatch(vst2::effSetSampleRate, 0, 0, nullptr, static_cast<float>(startRate_));
    restorePrograms();
    settleAudioPath();
    timeInfo_ = {};
    hostTempo_ = kHostTempo;
    // The resumes clear the tape and the parts around it again; one at
    // another display latency empties the displays, the last leaves the
    // latency and block size the instance started with.
    hostOutputLatency_ = kOtherLatency;
    dispatch(vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    const bool opened = start_ == Start::opened;
    hostOutputLatency_ = opened ? startDisplayLatency_ : 0;
    dispatch(vst2::effSetBlockSize, 0, opened ? 0 : vstbase::AudioEffect::kDefaultBlockSize, nullptr, 0.0f);
    dispatch(vst2::effMainsChanged, 0, 1, nullptr, 0.0f);
    hostOutputLatency_ = 0;
    // An instance that was only opened differs from one resumed in nothing
    // but the block size it keeps for the next resume.
    if (opened) dispatch(vst2::effSetBlockSize, 0, vstbase::AudioEffect::kDefaultBlockSize, nullptr, 0.0f);
    return !unreturnable_;
}

// Every program gets its factory values and name back; program 0 is then
// applied as a new instance applies it, from zeros in parameter order (the
// speed follows the depth set before it).
void FuzzEffect::restorePrograms() {
    for (int p = 0; p < corvane::kNumPrograms; ++p) {
        const corvane::FactoryProgram& factory = corvane::kFactoryPrograms[static_cast<std::size_t>(p)];
        dispatch(vst2::effSetProgram, 0, p, nullptr, 0.0f);
        setParameters(factory.values);
        std::array<char, vst2::kVstMaxProgNameLen> name{};
        vstbase::copyString(name.data(), factory.name, name.size());
        dispatch(vst2::effSetProgramName, 0, 0, name.data(), 0.0f);
    }
    dispatch(vst2::effSetProgram, 0, 0, nullptr, 0.0f);
    setParameters({});
    setParameters(corvane::kFactoryPrograms[0].values);
}

void FuzzEffect::setParameters(const std::array<float, corvane::param::kNumParams>& values) {
    for (int i = 0; i < corvane::param::kNumParams; ++i) setParameter(i, values[static_cast<std::size_t>(i)]);
}

// Blocks of no frames take the host's tempo (reported as the new instance
// had it) and seat the delay the parameters changed; two blocks of one frame
// each bring the smoothed gains, mix, feedback and depth exactly to what a
// new instance starts from (a block ends on its targets; the second is exact
// where the first rounded), and the polarities with them.
void FuzzEffect::settleAudioPath() {
    using namespace corvane::param;
    hostTempo_ = startTempo_;
    timeInfo_ = {};
    process(0, true, false);
    process(0, true, false);
    // The values whose targets are where a new instance's smoothing and
    // polarities start: unity gains, an even mix, no feedback, no depth,
    // neither the delay nor the feedback inverted.
    const std::array<std::pair<int, float>, 7> neutral = {{{kInput, 0.5f},
                                                           {kOutput, 0.5f},
                                                           {kMix, 0.5f},
                                                           {kFbck, 0.0f},
                                                           {kDepth, 0.0f},
                                                           {kDlyInv, 0.0f},
                                                           {kFbInv, 0.0f}}};
    for (const auto& [index, value] : neutral) setParameter(index, value);
    process(1, true, false);
    process(1, true, false);
    setParameters(corvane::kFactoryPrograms[0].values);
    process(0, true, false);
    // A new instance has the polarity changes of its first program pending.
    for (int i : {kDlyInv, kFbInv}) setParameter(i, corvane::kFactoryPrograms[0].values[i]);
}

FuzzEffect& EffectKeeper::take() {
    if (!effect_) effect_ = std::make_unique<FuzzEffect>(start_);
    return *effect_;
}

void EffectKeeper::giveBack() {
    if (!effect_->returnToStart()) effect_.reset();
}

}  // namespace fuzz
