#include "plugin/vstbase/audio_effect.h"

#include <algorithm>
#include <cstring>

namespace vstbase {

namespace {

using namespace vst2;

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
    if (capacity == 0) return;
    const std::size_t length = std::min(text.size(), capacity - 1);
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
}

std::string_view boundedString(const char* text, std::size_t capacity) {
    return {text, static_cast<std::size_t>(std::find(text, text + capacity, '\0') - text)};
}

AudioEffect::AudioEffect(audioMasterCallback audioMaster, int numPrograms, int numParams)
    : audioMaster(audioMaster), numPrograms(numPrograms), numParams(numParams) {
    std::memset(&cEffect, 0, sizeof cEffect);
    cEffect.magic = kEffectMagic;
    cEffect.dispatcher = dispatchEntry;
    cEffect.process = processEntry;
    cEffect.setParameter = setParameterEntry;
    cEffect.getParameter = getParameterEntry;
    cEffect.numPrograms = numPrograms;
    cEffect.numParams = numParams;
    cEffect.numInputs = 1;
    cEffect.numOutputs = 2;
    cEffect.ioRatio = 1.0f;
    cEffect.object = this;
    cEffect.version = 1;
    cEffect.processReplacing = processReplacingEntry;
}

AudioEffect::~AudioEffect() { delete editor; }

void AudioEffect::setEditor(AEffEditor* newEditor) {
    delete editor;
    editor = newEditor;
    if (editor)
        cEffect.flags |= effFlagsHasEditor;
    else
        cEffect.flags &= ~effFlagsHasEditor;
}

IntPtr AudioEffect::callHost(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    return audioMaster ? audioMaster(&cEffect, opcode, index, value, ptr, opt) : 0;
}

void AudioEffect::setParameterAutomated(Int32 index, float value) {
    setParameter(index, value);
    callHost(audioMasterAutomate, index, 0, nullptr, value);
}

IntPtr AudioEffect::dispatcher(Int32 opcode, Int32 index, IntPtr value, void* ptr, float opt) {
    char* text = static_cast<char*>(ptr);
    switch (opcode) {
    case effClose:
        if (editor && editor->isOpen()) editor->close();
        delete this;
        return 1;
    case effSetProgram:
        if (value >= 0 && value < numPrograms) setProgram(static_cast<Int32>(value));
        return 0;
    case effGetProgram:
        return getProgram();
    case effSetProgramName:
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
        if (value)
            resume();
        else
            suspend();
        return 0;
    case effEditGetRect:
        return editor && ptr ? editor->getRect(static_cast<ERect**>(ptr)) : 0;
    case effEditOpen:
        return editor ? editor->open(ptr) : 0;
    case effEditClose:
        if (editor) editor->close();
        return 0;
    case effEditIdle:
        if (editor) editor->idle();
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
    case effProcessEvents:
        if (ptr) processEvents(static_cast<VstEvents*>(ptr));
        return 1;
    case effCanBeAutomated:
        return canParameterBeAutomated(index) ? 1 : 0;
    case effGetNumProgramCategories:
        return 1;
    case effGetProgramNameIndexed:
        return text && getProgramNameIndexed(static_cast<Int32>(value), index, text) ? 1 : 0;
    case effCopyProgram:
        return copyProgram(index) ? 1 : 0;
    case effConnectInput:
    case effConnectOutput:
        return 1;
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
        if (!editor) return 0;
        // The modifiers come as a float; anything but a byte value means none.
        const unsigned char modifiers = opt >= 0.0f && opt < 256.0f ? static_cast<unsigned char>(opt) : 0;
        VstKeyCode key{index, static_cast<unsigned char>(value), modifiers};
        return opcode == effEditKeyDown ? editor->onKeyDown(key) : editor->onKeyUp(key);
    }
    case effSetEditKnobMode:
        return editor ? editor->setKnobMode(static_cast<int>(value)) : 0;
    case effGetCurrentMidiProgram:
        return -1;
    default:
        return AudioEffect::dispatcher(opcode, index, value, ptr, opt);
    }
}

}  // namespace vstbase
