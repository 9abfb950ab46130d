// The VST 2 effect base: owns the AEffect record handed to the host, routes
// the record's entry points and the dispatcher to virtual operations, and
// wraps the host callback. AudioEffectX adds the revision-2 operations.
#pragma once

#include <cstddef>
#include <string_view>

#include "plugin/vstbase/aeff_editor.h"
#include "vst2/vst2.h"

namespace vstbase {

// Writes `text` into a host's buffer of `capacity` bytes, cut to what fits
// and always terminated.
void copyString(char* destination, std::string_view text, std::size_t capacity);
// A host's text of at most `capacity` bytes, up to its terminating zero.
std::string_view boundedString(const char* text, std::size_t capacity);

class AudioEffect {
public:
    // The block size assumed until the host sets one.
    static constexpr vst2::Int32 kDefaultBlockSize = 1024;

    AudioEffect(vst2::audioMasterCallback audioMaster, int numPrograms, int numParams);
    virtual ~AudioEffect();  // destroys the editor
    AudioEffect(const AudioEffect&) = delete;
    AudioEffect& operator=(const AudioEffect&) = delete;

    vst2::AEffect* getAeffect() { return &cEffect_; }
    static AudioEffect* fromAeffect(vst2::AEffect* e) { return static_cast<AudioEffect*>(e->object); }

    virtual vst2::IntPtr dispatcher(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt);

    virtual void setParameter(vst2::Int32, float) {}
    virtual float getParameter(vst2::Int32) { return 0.0f; }
    virtual void setParameterAutomated(vst2::Int32 index, float value);  // setParameter, then tell the host
    virtual void process(float**, float**, vst2::Int32) {}
    virtual void processReplacing(float**, float**, vst2::Int32) {}

    virtual vst2::Int32 getProgram() { return curProgram_; }
    virtual void setProgram(vst2::Int32 program) { curProgram_ = program; }
    virtual void setProgramName(char*) {}
    virtual void getProgramName(char* name) { *name = 0; }
    virtual void getParameterLabel(vst2::Int32, char*) {}
    virtual void getParameterDisplay(vst2::Int32, char*) {}
    virtual void getParameterName(vst2::Int32, char*) {}
    virtual void setSampleRate(float rate) { sampleRate_ = rate; }
    virtual void setBlockSize(vst2::Int32 size) { blockSize_ = size; }
    virtual void suspend() {}
    virtual void resume() {}

    AEffEditor* getEditor() const { return editor_; }
    // Takes ownership; raises the has-editor flag.
    void setEditor(AEffEditor* newEditor);

    // The host callback, or 0 when there is none.
    vst2::IntPtr callHost(vst2::Int32 opcode, vst2::Int32 index = 0, vst2::IntPtr value = 0, void* ptr = nullptr,
                          float opt = 0.0f);

protected:
    void setUniqueID(vst2::Int32 id) { cEffect_.uniqueID = id; }
    void setNumInputs(vst2::Int32 n) { cEffect_.numInputs = n; }
    void setNumOutputs(vst2::Int32 n) { cEffect_.numOutputs = n; }
    void canMono() { cEffect_.flags |= vst2::effFlagsCanMono; }
    void canProcessReplacing() { cEffect_.flags |= vst2::effFlagsCanReplacing; }

    vst2::audioMasterCallback audioMaster_;
    AEffEditor* editor_ = nullptr;
    float sampleRate_ = 44100.0f;
    vst2::Int32 blockSize_ = kDefaultBlockSize;
    vst2::Int32 numPrograms_;
    vst2::Int32 numParams_;
    vst2::Int32 curProgram_ = 0;
    vst2::AEffect cEffect_;
};

class AudioEffectX : public AudioEffect {
public:
    using AudioEffect::AudioEffect;

    vst2::IntPtr dispatcher(vst2::Int32 opcode, vst2::Int32 index, vst2::IntPtr value, void* ptr, float opt) override;

    virtual vst2::Int32 processEvents(vst2::VstEvents*) { return 0; }
    virtual bool canParameterBeAutomated(vst2::Int32) { return true; }
    virtual bool getParameterProperties(vst2::Int32, vst2::VstParameterProperties*) { return false; }
    virtual bool getProgramNameIndexed(vst2::Int32, vst2::Int32, char*) { return false; }
    virtual bool copyProgram(vst2::Int32) { return false; }
    virtual bool getEffectName(char*) { return false; }
    virtual bool getVendorString(char*) { return false; }
    virtual bool getProductString(char*) { return false; }

    // Host services.
    void wantEvents(vst2::IntPtr filter = 1) { callHost(vst2::audioMasterWantMidi, 0, filter); }
    vst2::VstTimeInfo* getTimeInfo(vst2::Int32 filter) {
        return reinterpret_cast<vst2::VstTimeInfo*>(callHost(vst2::audioMasterGetTime, 0, filter));
    }
    vst2::IntPtr getOutputLatency() { return callHost(vst2::audioMasterGetOutputLatency); }
    void beginEdit(vst2::Int32 index) { callHost(vst2::audioMasterBeginEdit, index); }
    void endEdit(vst2::Int32 index) { callHost(vst2::audioMasterEndEdit, index); }
};

}  // namespace vstbase
