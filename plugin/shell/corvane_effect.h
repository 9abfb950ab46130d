// Corvane's effect object: the VST 2 boundary around the tape-echo engine.
// It connects the engine to the host callback (time information, automation,
// MIDI) and creates and owns the editor, which reaches the engine through
// the effect's EditorController.
//
// Threads: each operation runs where the engine's contract (corvane_engine.h)
// puts its engine operation; processEvents runs on the audio thread. The
// effect's own fields (sample rate, block size, current program) are written
// and read by the dispatcher on the user-interface thread only.
#pragma once

#include "plugin/engine/corvane_engine.h"
#include "plugin/shell/effect_editor_controller.h"
#include "plugin/vstbase/audio_effect.h"

namespace corvane {

class CorvaneEditor;

class CorvaneEffect : public vstbase::AudioEffectX, private EngineHost {
public:
    // `clock` times the editor's readout (tests give their own).
    explicit CorvaneEffect(vst2::audioMasterCallback audioMaster, MillisecondClock clock = steadyMilliseconds);
    ~CorvaneEffect() override;

    // Host-facing operations.
    void setParameter(vst2::Int32 index, float value) override;
    float getParameter(vst2::Int32 index) override;
    void process(float** inputs, float** outputs, vst2::Int32 sampleFrames) override;
    void processReplacing(float** inputs, float** outputs, vst2::Int32 sampleFrames) override;
    vst2::Int32 getProgram() override;
    void setProgram(vst2::Int32 program) override;
    void setProgramName(char* name) override;
    void getProgramName(char* name) override;
    void getParameterLabel(vst2::Int32 index, char* label) override;
    void getParameterDisplay(vst2::Int32 index, char* text) override;
    void getParameterName(vst2::Int32 index, char* text) override;
    void suspend() override;
    void resume() override;
    vst2::Int32 processEvents(vst2::VstEvents* events) override;
    bool getProgramNameIndexed(vst2::Int32 category, vst2::Int32 index, char* text) override;
    bool copyProgram(vst2::Int32 destination) override;
    bool getEffectName(char* name) override;
    bool getVendorString(char* text) override;
    bool getProductString(char* text) override;
    bool getParameterProperties(vst2::Int32 index, vst2::VstParameterProperties* p) override;

    CorvaneEngine& engine() { return engine_; }
    EditorController& editorController() { return editorController_; }
    CorvaneEditor* corvaneEditor() const;

private:
    // EngineHost: time information and automation.
    bool queryTempo(double& bpm) override;
    bool querySongPosition(double& ppq) override;
    void automate(int index, float value) override;

    CorvaneEngine engine_;
    EffectEditorController editorController_{*this, engine_};
};

}  // namespace corvane
