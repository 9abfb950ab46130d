/*
 * Implements the VST 3 edit controller over a shared ControllerModel. Host values pass through the
 * model, and the model's answers are cached in values_ by list index and served by
 * getParamNormalized. Panel edits reach the host as begin, perform and end calls on the component
 * handler. The editor's tempo goes to the processor as a message through the connection peer.
 * Between terminate and initialize model_ is empty, and most calls answer kNotInitialized.
 */
#include "plugin/vst3/corvane_controller.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

#include "plugin/engine/parameter_text.h"
#include "plugin/vst3/component_state.h"
#include "plugin/vst3/editor_tempo_message.h"
#include "plugin/vst3/editor_view.h"
#include "plugin/vst3/text16.h"

namespace corvane::vst3 {

namespace {

constexpr ProgramListID kProgramListId = 1;
constexpr int kControllerMax = 127;

std::string programName(const ControllerModel& model, int program) { return model.programName(program).data(); }

// to_chars gives the shortest text that reads back as the same float, and 32 characters holds any
// float.
std::string numberText(float value) {
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return {text, written.ptr};
}

// Accepts only a whole decimal number with optional surrounding spaces. " 64 " gives 64, while
// "64x", "6.4", "+5" or an empty text give nothing, because from_chars must consume every
// remaining character.
std::optional<int> wholeNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return n;
}

}  // namespace

// Releasing the handler, host and peer here also covers a host that destroys the controller
// without calling terminate.
CorvaneController::~CorvaneController() { terminate(); }

tresult CorvaneController::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<IEditController, IPluginBase, IMidiMapping, IUnitInfo, IConnectionPoint>(this, iid, obj);
}

tresult CorvaneController::initialize(FUnknown* context) {
    // A second initialize without a terminate between them is refused, and the first model stays.
    if (model_) return kResultFalse;
    try {
        model_ = std::make_shared<ControllerModel>();
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    // Zeroing first gives the controller and display entries a value; showModel then fills in the
    // effect parameters and the program.
    values_.fill(0.0);
    showModel();
    void* host = nullptr;
    if (context && context->queryInterface(IHostApplication::kIid.bytes, &host) == kResultOk)
        host_ = static_cast<IHostApplication*>(host);  // the reference the query gave
    return kResultOk;
}

tresult CorvaneController::terminate() {
    model_.reset();
    // Dropping the handler means panel edits made after terminate reach no host.
    setComponentHandler(nullptr);
    if (host_) host_->release();
    host_ = nullptr;
    peer_.drop();
    return kResultOk;
}

// --- Values.

void CorvaneController::showValue(int listIndex, double value) { values_[static_cast<std::size_t>(listIndex)] = value; }

void CorvaneController::showModel() {
    // An effect parameter's list index equals its model index, so the model's index serves as the
    // cache slot.
    for (int i = 0; i < param::kNumParams; ++i) showValue(i, model_->value(i));
    showValue(*listIndexOf(kProgramId), programValue(model_->program()));
}

tresult CorvaneController::setComponentState(IBStream* stream) {
    if (!stream) return kInvalidArgument;
    if (!model_) return kNotInitialized;
    const std::optional<ComponentState> state = readComponentState(*stream);
    // Bytes that are neither a record nor a VST 2 bank leave the model and the cached values
    // unchanged.
    if (!state) return kResultFalse;
    model_->restore(*state);
    showModel();
    return kResultOk;
}

// Nothing is read or written here; the controller's values come only from setComponentState.
tresult CorvaneController::setState(IBStream* stream) { return stream ? kResultOk : kInvalidArgument; }

tresult CorvaneController::getState(IBStream* stream) { return stream ? kResultOk : kInvalidArgument; }

ParamValue CorvaneController::getParamNormalized(ParamID id) {
    const std::optional<int> at = listIndexOf(id);
    // An unknown ID reads as 0.
    return at ? values_[static_cast<std::size_t>(*at)] : 0.0;
}

// What the host sends, as the VST 2 build takes it from a host: the value an
// effect parameter then answers (a switch keeps its value unless sent
// exactly 0 or 1, the delay time stands at the centre of its millisecond),
// a program switch, a controller's position; and the processor's reports
// of the status displays, for the editor.
tresult CorvaneController::setParamNormalized(ParamID id, ParamValue value) {
    const std::optional<int> at = listIndexOf(id);
    if (!at) return kInvalidArgument;
    if (!model_) return kNotInitialized;
    if (isEffectParameter(id)) {
        // The cache holds what set returns, not what was sent, so getParamNormalized reports the
        // value the model kept.
        showValue(*at, model_->set(*at, engineValueOf(value)));
    } else if (id == kProgramId) {
        if (!std::isfinite(value)) return kInvalidArgument;
        // A program switch changes every effect parameter, so all cached values are refreshed and
        // the host is asked to read them again.
        model_->selectProgram(programOf(value));
        showModel();
        if (handler_) handler_->restartComponent(kParamValuesChanged);
    } else if (std::isfinite(value)) {
        // Controllers and displays are cached clamped to 0..1, while the display is given the
        // unclamped value. A non-finite value is ignored, yet the call still succeeds.
        showValue(*at, std::clamp(value, 0.0, 1.0));
        if (const std::optional<Display> display = displayOf(id)) model_->hearDisplay(*display, value);
    }
    return kResultOk;
}

tresult CorvaneController::setComponentHandler(IComponentHandler* handler) {
    holdReference(handler_, handler);
    return kResultOk;
}

// --- The editor.

IPlugView* CorvaneController::createView(const char* name) {
    // Only the one editor view type is offered, and none before initialize.
    if (!name || std::strcmp(name, kEditorViewType) != 0 || !model_) return nullptr;
    return newEditorView(*static_cast<IEditController*>(this), *this, model_);
}

void CorvaneController::beginPanelEdit(int index) {
    if (handler_ && isParameter(index)) handler_->beginEdit(static_cast<ParamID>(index));
}

void CorvaneController::endPanelEdit(int index) {
    if (handler_ && isParameter(index)) handler_->endEdit(static_cast<ParamID>(index));
}

// In clock mode the delay time is left to the processor, which computes it
// from the host's tempo and reports it.
void CorvaneController::sendPanelChanges(int gesture) {
    if (!model_) return;
    const ControlModel& control = model_->control();
    for (int i = 0; i < param::kNumParams; ++i) {
        if (i == param::kDlyTime && control.clockMode()) continue;
        const double value = control.getParameter(i);
        // Only values that differ from the cache are sent, so one moved control reports just
        // itself. The cache is updated before the host is called.
        if (value == values_[static_cast<std::size_t>(i)]) continue;
        showValue(i, value);
        if (!handler_) continue;
        const auto id = static_cast<ParamID>(i);
        // The gesture's own parameter is performed here without a bracket. Every other changed
        // parameter is wrapped in its own begin and end edit.
        if (i != gesture) handler_->beginEdit(id);
        handler_->performEdit(id, value);
        if (i != gesture) handler_->endEdit(id);
    }
}

// The processor applies the tempo at its next block, as the VST 2 build's
// engine does the editor's tempo.
void CorvaneController::sendEditorTempo(float x) {
    IMessage* message = host_ ? newEditorTempoMessage(*host_, x) : nullptr;
    // Without a host, or when no message can be made, the tempo is dropped and nothing is sent.
    if (!message) return;
    peer_.send(*message);
    message->release();
}

// --- Descriptions and texts.

tresult CorvaneController::getParameterInfo(int32 paramIndex, ParameterInfo* info) {
    if (!info || paramIndex < 0 || paramIndex >= kParameterCount) return kInvalidArgument;
    if (!model_) return kNotInitialized;
    const ParamID id = idAt(paramIndex);
    // Effect parameters advertise the fresh instance's value as their default; the program,
    // controller and display entries advertise 0.
    describe(paramIndex, isEffectParameter(id) ? model_->freshValue(static_cast<int>(id)) : 0.0, *info);
    return kResultOk;
}

tresult CorvaneController::getParamStringByValue(ParamID id, ParamValue valueNormalized, char16* string) {
    if (!string || !listIndexOf(id)) return kInvalidArgument;
    if (!model_) return kNotInitialized;
    std::string text;
    if (isEffectParameter(id)) {
        textformat::ParameterText shown;
        // The value passes through engineValueOf first, as in setParamNormalized, so the text
        // matches what setting that value would store.
        if (!formatParameterValue(static_cast<int>(id), engineValueOf(valueNormalized), shown)) return kResultFalse;
        text = shown;
    } else if (id == kProgramId) {
        text = programName(*model_, programOf(valueNormalized));
    } else if (const std::optional<Display> display = displayOf(id)) {
        text = numberText(displayReading(*display, valueNormalized));
    } else {
        // The remaining IDs are controllers, shown as their whole position.
        text = std::to_string(controllerValueOf(valueNormalized));
    }
    copyText(text, string, 128);
    return kResultOk;
}

tresult CorvaneController::getParamValueByString(ParamID id, char16* string, ParamValue* valueNormalized) {
    if (!string || !valueNormalized || !listIndexOf(id)) return kInvalidArgument;
    if (!model_) return kNotInitialized;
    const std::string text = narrowText(string, 128);
    if (isEffectParameter(id)) {
        float value = 0.0f;
        if (!parseParameterValue(static_cast<int>(id), text, value)) return kResultFalse;
        *valueNormalized = value;
        return kResultOk;
    }
    if (id == kProgramId) {
        // Names are compared exactly and the first match wins, so a duplicate name always resolves
        // to the lowest program.
        for (int p = 0; p < kNumPrograms; ++p)
            if (programName(*model_, p) == text) {
                *valueNormalized = programValue(p);
                return kResultOk;
            }
        return kResultFalse;
    }
    if (displayOf(id)) return kResultFalse;  // read-only
    const std::optional<int> position = wholeNumber(text);
    if (!position || *position < 0 || *position > kControllerMax) return kResultFalse;
    *valueNormalized = static_cast<double>(*position) / kControllerMax;
    return kResultOk;
}

// An unknown ID converts to 0 in both directions.
ParamValue CorvaneController::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
    return listIndexOf(id) ? plainOf(id, valueNormalized) : 0.0;
}

ParamValue CorvaneController::plainParamToNormalized(ParamID id, ParamValue plainValue) {
    return listIndexOf(id) ? normalisedOf(id, plainValue) : 0.0;
}

// --- MIDI controllers.

tresult CorvaneController::getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                       ParamID* id) {
    if (!id) return kInvalidArgument;
    // Only bus 0 and channels 0..kMidiChannels-1 are mapped. The channel is not passed to
    // controllerId, so every channel maps a controller number to the same parameter.
    if (busIndex != 0 || channel < 0 || channel >= kMidiChannels || midiControllerNumber < kFirstController ||
        midiControllerNumber > kLastController)
        return kResultFalse;
    *id = controllerId(midiControllerNumber);
    return kResultTrue;
}

// --- Units and the program list.

tresult CorvaneController::getUnitInfo(int32 unitIndex, UnitInfo* info) {
    if (!info || unitIndex != 0) return kInvalidArgument;
    *info = UnitInfo{};
    info->id = kRootUnitId;
    info->parentUnitId = kNoParentUnitId;
    copyText("Root", info->name);
    info->programListId = kProgramListId;
    return kResultOk;
}

tresult CorvaneController::getProgramListInfo(int32 listIndex, ProgramListInfo* info) {
    if (!info || listIndex != 0) return kInvalidArgument;
    *info = ProgramListInfo{};
    info->id = kProgramListId;
    copyText("Programs", info->name);
    info->programCount = kNumPrograms;
    return kResultOk;
}

tresult CorvaneController::getProgramName(ProgramListID listId, int32 programIndex, char16* name) {
    if (!name || listId != kProgramListId || programIndex < 0 || programIndex >= kNumPrograms) return kInvalidArgument;
    if (!model_) return kNotInitialized;
    copyText(programName(*model_, programIndex), name, 128);
    return kResultOk;
}

// There is one unit, the root; selecting any other unit fails.
tresult CorvaneController::selectUnit(UnitID unitId) { return unitId == kRootUnitId ? kResultOk : kResultFalse; }

// Every bus, whatever its type, direction or channel, belongs to the root unit.
tresult CorvaneController::getUnitByBus(int32, int32, int32, int32, UnitID* unitId) {
    if (!unitId) return kInvalidArgument;
    *unitId = kRootUnitId;
    return kResultOk;
}

// --- Connection to the processor.

tresult CorvaneController::connect(IConnectionPoint* other) { return peer_.connect(other); }

tresult CorvaneController::disconnect(IConnectionPoint* other) { return peer_.disconnect(other); }

// No message from the processor is handled: any non-null message is answered with kResultFalse.
tresult CorvaneController::notify(IMessage* message) { return message ? kResultFalse : kInvalidArgument; }

}  // namespace corvane::vst3
