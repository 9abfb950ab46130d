/*
 * Forwards each host call to the engine, converting between the host's fixed-size char buffers and
 * the engine's strings. After the calls that change what the editor shows (parameter, program,
 * MIDI events, suspend), it asks the editor controller to deliver the change on the editor thread.
 * It also acts as the engine's host: it answers tempo and song position from getTimeInfo and
 * passes automation on through audioMasterAutomate. Construction declares stereo input and output,
 * creates the editor and then initialises the engine; destruction removes the editor before the
 * members go.
 */
#include "plugin/shell/corvane_effect.h"

#include <cstring>

#include "plugin/editor/corvane_editor.h"
#include "plugin/shell/vst2_editor.h"

namespace corvane {

namespace {

constexpr const char* kEffectName = "Corvane";
constexpr const char* kProductString = "Corvane - leading delay plug-in";
constexpr const char* kVendorString = "www.pellion.example";
// Parameter names, labels and display texts run up to 23 characters ("dry:70 -
// 30:wet" and the like): hosts give that much room, whatever the nominal size.
constexpr std::size_t kParameterStringSize = textformat::kParameterTextSize;

}  // namespace

CorvaneEffect::CorvaneEffect(vst2::audioMasterCallback audioMaster, MillisecondClock clock)
    : vstbase::AudioEffectX(audioMaster, kNumPrograms, param::kNumParams), engine_(*this, clock) {
    setNumInputs(2);
    setNumOutputs(2);
    setUniqueID(vst2::fourCharCode("RX58"));
    canMono();
    canProcessReplacing();
    // editorController_ is a member and is already constructed, so the editor can hold it from the
    // start.
    setEditor(new Vst2Editor(editorController_));
    engine_.initialise();
}

// The editor calls the effect (a gesture ended by the closing window): it
// goes while the effect is whole.
CorvaneEffect::~CorvaneEffect() { setEditor(nullptr); }

CorvaneEditor* CorvaneEffect::corvaneEditor() const {
    return editor_ ? &static_cast<Vst2Editor*>(editor_)->editor() : nullptr;
}

// --- Parameters and programs.

void CorvaneEffect::setParameter(vst2::Int32 index, float value) {
    engine_.setParameter(index, value);
    editorController_.deliverOnEditorThread();
}

float CorvaneEffect::getParameter(vst2::Int32 index) { return engine_.getParameter(index); }

vst2::Int32 CorvaneEffect::getProgram() { return engine_.getProgram(); }

void CorvaneEffect::setProgram(vst2::Int32 program) {
    engine_.setProgram(program);
    // Reads the program back from the engine rather than copying `program`, so the base class's
    // curProgram_ matches whatever the engine settled on.
    curProgram_ = engine_.getProgram();
    editorController_.deliverOnEditorThread();
}

void CorvaneEffect::setProgramName(char* name) {
    // The host's name is read only up to kVstMaxProgNameLen characters before the engine sees it.
    engine_.setProgramName(vstbase::boundedString(name, vst2::kVstMaxProgNameLen));
}

void CorvaneEffect::getProgramName(char* name) {
    vstbase::copyString(name, engine_.getProgramName().data(), vst2::kVstMaxProgNameLen);
}

bool CorvaneEffect::getProgramNameIndexed(vst2::Int32, vst2::Int32 index, char* text) {
    ProgramName name;
    if (!engine_.getProgramNameIndexed(index, name)) return false;
    vstbase::copyString(text, name.data(), vst2::kVstMaxProgNameLen);
    return true;
}

bool CorvaneEffect::copyProgram(vst2::Int32 destination) { return engine_.copyProgram(destination); }

void CorvaneEffect::getParameterLabel(vst2::Int32 index, char* label) {
    // The index is checked before kParameters is read; a parameter with no label leaves the host's
    // buffer as it was.
    if (isParameter(index) && kParameters[index].label)
        vstbase::copyString(label, kParameters[index].label, kParameterStringSize);
}

void CorvaneEffect::getParameterDisplay(vst2::Int32 index, char* text) {
    textformat::ParameterText shown;
    // When the engine has no text for the index, the host's buffer stays untouched.
    if (engine_.parameterText(index, shown)) vstbase::copyString(text, shown, kParameterStringSize);
}

void CorvaneEffect::getParameterName(vst2::Int32 index, char* text) {
    if (isParameter(index)) vstbase::copyString(text, kParameters[index].name, kParameterStringSize);
}

bool CorvaneEffect::getParameterProperties(vst2::Int32 index, vst2::VstParameterProperties* p) {
    using namespace vst2;
    if (!isParameter(index)) return false;
    const ParameterSpec& param = kParameters[index];
    switch (param.kind) {
    case ParameterKind::Continuous:
        // Continuous parameters without positions report nothing, so the host falls back to its
        // own stepping.
        if (param.positions == 0) return false;
        // A step of one position, for example 11 positions giving 1 / 10 = 0.1.
        p->stepFloat = 1.0f / static_cast<float>(param.positions - 1);
        p->flags = kVstParameterUsesFloatStep;
        return true;
    case ParameterKind::Switch:
        p->flags = kVstParameterIsSwitch | kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
        break;
    case ParameterKind::Index:
        p->flags = kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
        break;
    }
    // Switches and indices share the range 0 .. positions - 1; a two-position switch gives 0..1.
    p->minInteger = 0;
    p->maxInteger = param.positions - 1;
    p->stepInteger = 1;
    p->largeStepInteger = 1;
    return true;
}

vst2::Int32 CorvaneEffect::processEvents(vst2::VstEvents* events) {
    vst2::VstEvent* const* list = vst2::eventPointers(*events);
    for (vst2::Int32 i = 0; i < events->numEvents; ++i) {
        const vst2::VstEvent* event = list[i];
        // Null entries and non-MIDI events are skipped; every MIDI event's three bytes go to the
        // engine.
        if (!event || event->type != vst2::kVstMidiType) continue;
        const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
        engine_.midiControlChange(static_cast<unsigned char>(midi->midiData[0]),
                                  static_cast<unsigned char>(midi->midiData[1]),
                                  static_cast<unsigned char>(midi->midiData[2]));
    }
    editorController_.deliverOnEditorThread();
    // Returning 1 tells the host that the events were taken.
    return 1;
}

bool CorvaneEffect::getEffectName(char* name) {
    vstbase::copyString(name, kEffectName, vst2::kVstMaxEffectNameLen);
    return true;
}

bool CorvaneEffect::getVendorString(char* text) {
    vstbase::copyString(text, kVendorString, vst2::kVstMaxVendorStrLen);
    return true;
}

bool CorvaneEffect::getProductString(char* text) {
    vstbase::copyString(text, kProductString, vst2::kVstMaxProductStrLen);
    return true;
}

// --- Lifecycle and audio.

void CorvaneEffect::resume() {
    // Asks the host for MIDI events before the engine is prepared for the new activation.
    wantEvents();
    // The host's output latency is how far the editor's displays lag the
    // audio they show.
    engine_.prepare(sampleRate_, static_cast<long>(getOutputLatency()), blockSize_);
}

void CorvaneEffect::suspend() {
    // The editor is notified after the reset so its displays follow the cleared engine.
    engine_.reset();
    editorController_.deliverOnEditorThread();
}

void CorvaneEffect::process(float** inputs, float** outputs, vst2::Int32 sampleFrames) {
    // The accumulating variant: the engine adds to the outputs, whereas processReplacing
    // overwrites them.
    engine_.processAdding(inputs, outputs, sampleFrames);
}

void CorvaneEffect::processReplacing(float** inputs, float** outputs, vst2::Int32 sampleFrames) {
    engine_.process(inputs, outputs, sampleFrames);
}

// --- The engine's host: time information and automation.

bool CorvaneEffect::queryTempo(double& bpm) {
    // A null answer means the host gives no tempo, and false lets the engine know.
    const vst2::VstTimeInfo* info = getTimeInfo(vst2::kVstTempoValid);
    if (!info) return false;
    bpm = info->tempo;
    return true;
}

bool CorvaneEffect::querySongPosition(double& ppq) {
    const vst2::VstTimeInfo* info = getTimeInfo(vst2::kVstPpqPosValid);
    if (!info) return false;
    ppq = info->ppqPos;
    return true;
}

// The parameter index and its normalised value go to the host as the index and float arguments.
void CorvaneEffect::automate(int index, float value) { callHost(vst2::audioMasterAutomate, index, 0, nullptr, value); }

}  // namespace corvane
