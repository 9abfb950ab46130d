/*
 * Implements the VST 2 effect base. The constructor fills the AEffect record the host sees, and
 * its static entry points recover the object from the record's object field and forward each call
 * to a virtual method. The dispatcher turns opcodes into those virtual calls, first checking host
 * pointers and program ranges. AudioEffectX handles the revision-2 opcodes and hands every other
 * opcode to the base dispatcher. callHost sends requests back through the host callback, and
 * setEditor owns the editor and keeps the has-editor flag in step with it.
 */
#include "plugin/vstbase/audio_effect.h"

#include <algorithm>
#include <cstring>

namespace vstbase {

namespace {

using namespace vst2;

// Each entry point is a plain function with the host's calling convention; fromAeffect casts
// object back, which the constructor set to this.
IntPtr VST2_CALL dispatchEntry(AEffect* e, Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    return AudioEffect::fromAeffect(e)->dispatcher(opcode, index, value, ptr, opt);
}
void VST2_CALL processEntry(AEffect* e, float** inputs, float** outputs, Int32 frames) {
    AudioEffect::fromAeffect(e)->process(inputs, outputs, frames);
}
void VST2_CALL processReplacingEntry(AEffect* e, float** inputs, float** outputs, Int32 frames) {
    AudioEffect::fromAeffect(e)->processReplacing(inputs, outputs, frames);
}
void VST2_CALL setParameterEntry(AEffect* e, Int32 index, float value) {
    AudioEffect::fromAeffect(e)->setParameter(index, value);
}
float VST2_CALL getParameterEntry(AEffect* e, Int32 index) { return AudioEffect::fromAeffect(e)->getParameter(index); }

constexpr IntPtr kIdentify = fourCharCode("NvEf");

}  // namespace

void copyString(char* destination, std::string_view text, std::size_t capacity) {
    // A zero capacity writes nothing, since there is no room even for the terminator; capacity 8
    // with "Resonance" writes "Resonan" and a zero.
    if (capacity == 0) return;
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

std::string_view boundedString(const char* text, std::size_t capacity) {
    // Without a zero inside capacity, the view spans all capacity bytes.
    return {text, static_cast<std::size_t>(std::find(text, text + capacity, '\0') - text)};
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int numPrograms, int numParams)
    : audioMaster_(audioMaster), numPrograms_(numPrograms), numParams_(numParams) {
    // Zeroing first leaves every field not set below, such as flags and uniqueID, at zero until a
    // subclass sets it.
    std::memset(&cEffect_, 0, sizeof cEffect_);
    cEffect_.magic = kEffectMagic;
    cEffect_.dispatcher = dispatchEntry;
    cEffect_.process = processEntry;
    cEffect_.setParameter = setParameterEntry;
    cEffect_.getParameter = getParameterEntry;
    cEffect_.numPrograms = numPrograms;
    cEffect_.numParams = numParams;
    // One input and two outputs hold until a subclass calls setNumInputs or setNumOutputs.
    cEffect_.numInputs = 1;
    cEffect_.numOutputs = 2;
    cEffect_.ioRatio = 1.0f;
    cEffect_.object = this;
    cEffect_.version = 1;
    cEffect_.processReplacing = processReplacingEntry;
}

AudioEffect::~AudioEffect() { delete editor_; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
    // The effect owns the editor: the previous one is destroyed, and a null argument clears the
    // flag.
    delete editor_;
    editor_ = newEditor;
    if (editor_)
        cEffect_.flags |= effFlagsHasEditor;
    else
        cEffect_.flags &= ~effFlagsHasEditor;
}

IntPtr AudioEffect::callHost(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    // With no host callback, every request answers 0.
    return audioMaster_ ? audioMaster_(&cEffect_, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(Int32 index, float value) {
    setParameter(index, value);
    // The value is set before the host is told, so a host that reads it back sees the new value.
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

IntPtr AudioEffect::dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effClose:
        // The editor is closed while the effect still exists; deleting this then runs the
        // destructor, which deletes the editor, so nothing may touch members after this point.
        if (editor_ && editor_->isOpen()) editor_->close();
        delete this;
        return 1;
    case effSetProgram:
        // A program number outside 0 to numPrograms_ - 1 is ignored, and the answer is still 0.
        if (value >= 0 && value < numPrograms_) setProgram(static_cast<Int32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
        // Every text opcode skips a null buffer and answers 0 either way.
        if (text) setProgramName(text);
        return 0;
    case effGetProgramName:
        if (text) getProgramName(text);
        return 0;
    case effGetParamLabel:
        if (text) getParameterLabel(index, text);
        return 0;
    case effGetParamDisplay:
        if (text) getParameterDisplay(index, text);
        return 0;
    case effGetParamName:
        if (text) getParameterName(index, text);
        return 0;
    case effSetSampleRate:
        setSampleRate(opt);
        return 0;
    case effSetBlockSize:
        setBlockSize(static_cast<Int32>(value));
        return 0;
    case effMainsChanged:
        // A nonzero value resumes processing and zero suspends it.
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        // The rectangle request needs both an editor and a place to write the pointer.
        return editor_ && ptr ? editor_->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen:
        return editor_ ? editor_->open(ptr) : 0;
    case effEditClose:
        if (editor_) editor_->close();
        return 0;
    case effEditIdle:
        if (editor_) editor_->idle();
        return 0;
    case effIdentify:
        return kIdentify;
    default:
        return 0;
    }
}

IntPtr AudioEffectX::dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    // Events are answered 1 even when ptr is null.
    case effProcessEvents:
        if (ptr) processEvents(static_cast<VstEvents*>(ptr));
        return 1;
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effGetNumProgramCategories:
        return 1;
    case effGetProgramNameIndexed:
        // Answers 1 only when there is a buffer and the override fills it.
        return text && getProgramNameIndexed(static_cast<Int32>(value), index, text) ? 1 : 0;
    case effCopyProgram:
        return copyProgram(index) ? 1 : 0;
    case effConnectInput:
    case effConnectOutput:
        return 1;
    // One host call sets the block size and then the sample rate.
    case effSetBlockSizeAndSampleRate:
        setBlockSize(static_cast<Int32>(value));
        setSampleRate(opt);
        return 1;
    case effGetEffectName:
        return text && getEffectName(text) ? 1 : 0;
    case effGetVendorString:
        return text && getVendorString(text) ? 1 : 0;
    case effGetProductString:
        return text && getProductString(text) ? 1 : 0;
    case effGetParameterProperties:
        return ptr && getParameterProperties(index, static_cast<VstParameterProperties*>(ptr)) ? 1 : 0;
    case effKeysRequired:
        return 1;
    case effGetVstVersion:
        return 2200;
    case effEditKeyDown:
    case effEditKeyUp: {
        if (!editor_) return 0;
        // The modifiers come as a float; anything but a byte value means none.
        const unsigned char modifiers = opt >= 0.0f && opt < 256.0f ? static_cast<unsigned char>(opt) : 0;
        // index carries the character and value the virtual key, cut to one byte.
        VstKeyCode key{index, static_cast<unsigned char>(value), modifiers};
        return opcode == effEditKeyDown ? editor_->onKeyDown(key) : editor_->onKeyUp(key);
    }
    case effSetEditKnobMode:
        return editor_ ? editor_->setKnobMode(static_cast<int>(value)) : 0;
    case effGetCurrentMidiProgram:
        return -1;
    default:
        // Every other opcode goes to AudioEffect::dispatcher, which answers 0 for opcodes it does
        // not know.
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

}  // namespace vstbase
