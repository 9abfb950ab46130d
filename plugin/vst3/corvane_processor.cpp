#include "plugin/vst3/corvane_processor.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "plugin/vst3/component_state.h"
#include "plugin/vst3/editor_tempo_message.h"
#include "plugin/vst3/host_changes.h"
#include "plugin/vst3/module_facts.h"
#include "plugin/vst3/parameter_layout.h"
#include "plugin/vst3/stream_bytes.h"
#include "plugin/vst3/text16.h"

namespace corvane::vst3 {

namespace {

constexpr int kStereo = 2;

bool isAudioBus(int32 type, int32 dir, int32 index) {
    return type == kAudio && (dir == kInput || dir == kOutput) && index == 0;
}
bool isEventBus(int32 type, int32 dir, int32 index) { return type == kEvent && dir == kInput && index == 0; }

const CorvaneEngine& initialised(CorvaneEngine& engine) {
    engine.initialise();
    return engine;
}

// The two channels of a bus, or null when the host gave fewer.
float* const* stereoChannels(const AudioBusBuffers* buses, int32 count) {
    if (count < 1 || !buses || buses[0].numChannels < kStereo || !buses[0].channelBuffers32) return nullptr;
    float* const* channels = buses[0].channelBuffers32;
    return channels[0] && channels[1] ? channels : nullptr;
}

}  // namespace

CorvaneProcessor::Session::Session(EngineHost& host) : engine(host), reports(initialised(engine)) {}

CorvaneProcessor::~CorvaneProcessor() = default;

tresult CorvaneProcessor::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<IComponent, IPluginBase, IAudioProcessor, IProcessContextRequirements, IConnectionPoint>(
        this, iid, obj);
}

// --- Lifecycle.

tresult CorvaneProcessor::initialize(FUnknown*) {
    if (session_) return kResultFalse;
    try {
        session_ = std::make_unique<Session>(static_cast<EngineHost&>(*this));
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    program_.store(0, std::memory_order_relaxed);
    return kResultOk;
}

tresult CorvaneProcessor::terminate() {
    session_.reset();
    active_ = false;
    peer_.drop();
    return kResultOk;
}

tresult CorvaneProcessor::getControllerClassId(char* classId) {
    if (!classId) return kInvalidArgument;
    std::copy_n(kControllerClassId.bytes, 16, classId);
    return kResultOk;
}

tresult CorvaneProcessor::setIoMode(int32) { return kNotImplemented; }

// --- Buses: stereo in, stereo out, and the event input for the mapped controllers.

int32 CorvaneProcessor::getBusCount(int32 type, int32 dir) {
    if (type == kAudio && (dir == kInput || dir == kOutput)) return 1;
    return type == kEvent && dir == kInput ? 1 : 0;
}

tresult CorvaneProcessor::getBusInfo(int32 type, int32 dir, int32 index, BusInfo* bus) {
    if (!bus) return kInvalidArgument;
    if (!isAudioBus(type, dir, index) && !isEventBus(type, dir, index)) return kInvalidArgument;
    *bus = BusInfo{};
    bus->mediaType = type;
    bus->direction = dir;
    bus->channelCount = type == kAudio ? kStereo : kMidiChannels;
    copyText(type == kEvent ? "MIDI In" : dir == kInput ? "Stereo In" : "Stereo Out", bus->name);
    bus->busType = kMain;
    bus->flags = BusInfo::kDefaultActive;
    return kResultOk;
}

tresult CorvaneProcessor::getRoutingInfo(RoutingInfo*, RoutingInfo*) { return kNotImplemented; }

tresult CorvaneProcessor::activateBus(int32 type, int32 dir, int32 index, TBool) {
    return isAudioBus(type, dir, index) || isEventBus(type, dir, index) ? kResultOk : kInvalidArgument;
}

// Stereo to stereo only: any other arrangement is refused and stereo stays.
tresult CorvaneProcessor::setBusArrangements(SpeakerArrangement* inputs, int32 numIns, SpeakerArrangement* outputs,
                                             int32 numOuts) {
    if (active_ || numIns != 1 || numOuts != 1 || !inputs || !outputs) return kResultFalse;
    return inputs[0] == speaker::kStereo && outputs[0] == speaker::kStereo ? kResultTrue : kResultFalse;
}

tresult CorvaneProcessor::getBusArrangement(int32 dir, int32 index, SpeakerArrangement* arr) {
    if (!arr || !isAudioBus(kAudio, dir, index)) return kInvalidArgument;
    *arr = speaker::kStereo;
    return kResultOk;
}

tresult CorvaneProcessor::canProcessSampleSize(int32 symbolicSampleSize) {
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult CorvaneProcessor::setupProcessing(ProcessSetup* setup) {
    if (!setup || active_ || setup->symbolicSampleSize != kSample32) return kResultFalse;
    // The engine takes rates it cannot use as 44100 Hz, as from a VST 2 host.
    sampleRate_ = setup->sampleRate;
    return kResultOk;
}

// As a VST 2 host resumes and suspends the effect. The display feeds' lag
// (the VST 2 host's output latency) is unknown here: the engine takes the
// shortest.
tresult CorvaneProcessor::setActive(TBool state) {
    if (!session_) return kNotInitialized;
    if (state && !active_) {
        const double rate = std::clamp(sampleRate_, -1.0e9, 1.0e9);  // NaN passes, as invalid
        session_->engine.prepare(static_cast<float>(rate), 0);
    } else if (!state && active_) {
        if (session_->handoff.take(session_->engine)) programMayHaveChanged();
        session_->engine.reset();
    }
    active_ = state != 0;
    return kResultOk;
}

tresult CorvaneProcessor::setProcessing(TBool) { return kResultOk; }

// --- State.

tresult CorvaneProcessor::setState(IBStream* stream) {
    if (!stream) return kInvalidArgument;
    if (!session_) return kNotInitialized;
    const std::optional<ComponentState> state = readComponentState(*stream);
    if (!state) return kResultFalse;
    if (active_) {
        session_->handoff.put(*state);
    } else {
        applyComponentState(session_->engine, *state);
        programMayHaveChanged();
    }
    return kResultOk;
}

tresult CorvaneProcessor::getState(IBStream* stream) {
    if (!stream) return kInvalidArgument;
    if (!session_) return kNotInitialized;
    std::optional<state::Record> record = session_->handoff.waitingRecord();
    if (!record) {
        record.emplace();
        record->program = program_.load(std::memory_order_relaxed);
        for (int i = 0; i < param::kNumParams; ++i)
            record->values[static_cast<std::size_t>(i)] = session_->engine.getParameter(i);
    }
    return writeAll(*stream, state::encode(*record)) ? kResultOk : kResultFalse;
}

void CorvaneProcessor::programMayHaveChanged() {
    program_.store(session_->engine.getProgram(), std::memory_order_relaxed);
    session_->reports.reportAll();
}

// --- Processing.

uint32 CorvaneProcessor::getProcessContextRequirements() { return kNeedTempo | kNeedProjectTimeMusic; }

bool CorvaneProcessor::queryTempo(double& bpm) {
    if (!context_ || !(context_->state & ProcessContext::kTempoValid)) return false;
    bpm = context_->tempo;
    return true;
}

bool CorvaneProcessor::querySongPosition(double& ppq) {
    if (!context_ || !(context_->state & ProcessContext::kProjectTimeMusicValid)) return false;
    ppq = context_->projectTimeMusic;
    return true;
}

tresult CorvaneProcessor::process(ProcessData* data) {
    if (!data || data->symbolicSampleSize != kSample32 || data->numSamples < 0) return kInvalidArgument;
    if (!session_) return kNotInitialized;
    Session& s = *session_;
    if (s.handoff.take(s.engine)) programMayHaveChanged();
    applyEditorTempo();
    if (data->inputParameterChanges) {
        applyHostChanges(*data->inputParameterChanges, s.engine, s.reports);
        program_.store(s.engine.getProgram(), std::memory_order_relaxed);
    }
    // A block without samples only delivers changes (a host's flush): like a
    // VST 2 host's changes between two process calls, they take effect at
    // the next block with audio, which mutes a delay change and fades a
    // feedback flip as every block does.
    if (data->numSamples > 0) processAudio(*data);
    s.reports.report(s.engine, data->outputParameterChanges);
    if (data->numSamples > 0) s.displays.report(s.engine, data->outputParameterChanges);
    return kResultOk;
}

// As the VST 2 build's editor sets it when the host gives no tempo. The
// editor shows it on its own readout; the processor's stays on the delay.
void CorvaneProcessor::applyEditorTempo() {
    const float x = session_->editorTempo.exchange(std::numeric_limits<float>::quiet_NaN(), std::memory_order_relaxed);
    if (std::isnan(x)) return;
    session_->engine.setTempoFromEditor(x);
    session_->engine.clearTempoShown();
}

void CorvaneProcessor::processAudio(ProcessData& data) {
    float* const* in = stereoChannels(data.inputs, data.numInputs);
    float* const* out = stereoChannels(data.outputs, data.numOutputs);
    if (data.numOutputs > 0 && data.outputs) data.outputs[0].silenceFlags = 0;
    if (!in || !out) {
        // Without both buses there is nothing to echo: the outputs there are stay silent.
        if (data.numOutputs > 0 && data.outputs && data.outputs[0].channelBuffers32)
            for (int32 c = 0; c < data.outputs[0].numChannels; ++c)
                if (float* channel = data.outputs[0].channelBuffers32[c]) std::fill_n(channel, data.numSamples, 0.0f);
        return;
    }
    context_ = data.processContext;
    session_->engine.process(in, out, data.numSamples);
    context_ = nullptr;
}

// --- Connection to the controller.

tresult CorvaneProcessor::connect(IConnectionPoint* other) { return peer_.connect(other); }

tresult CorvaneProcessor::disconnect(IConnectionPoint* other) { return peer_.disconnect(other); }

tresult CorvaneProcessor::notify(IMessage* message) {
    if (!message) return kInvalidArgument;
    const std::optional<float> x = editorTempoOf(*message);
    if (!x) return kResultFalse;
    if (!session_) return kNotInitialized;
    session_->editorTempo.store(*x, std::memory_order_relaxed);
    return kResultOk;
}

}  // namespace corvane::vst3
