// Corvane's effect object: the VST 2 boundary around the tape-echo engine.
// It connects the engine to the host callback (time information, automation,
// MIDI) and to its editor, which it creates and owns.
//
// Threads: each operation runs where the engine's contract (corvane_engine.h)
// puts its engine operation; processEvents runs on the audio thread. The
// effect's own fields (sample rate, block size, current program) are written
// and read by the dispatcher on the user-interface thread only.
#pragma once

#include "plugin/editor/editor_effect.h"
#include "plugin/engine/corvane_engine.h"
#include "plugin/vstbase/audio_effect.h"

namespace corvane {

class CorvaneEditor;

class CorvaneEffect : public vstbase::AudioEffectX, public EditorEffect, private EngineHost {
public:
    explicit CorvaneEffect(vst2::audioMasterCallback audioMaster);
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

    // EditorEffect: the editor's controls and display feeds. An editor kept
    // apart from the processing instance (an LV2 user interface) answers the
    // status reads from the instance's display outputs.
    bool getClockLed() override { return engine_.getClockLed(); }
    int getDisplayDelay(bool raw) const override { return engine_.getDisplayDelay(raw); }
    void stepNumOrDecrease(float x) override { engine_.stepNumOrDecrease(x); }
    void stepDenOrIncrease(float x) override { engine_.stepDenOrIncrease(x); }
    void setTempoFromEditor(float x) override { engine_.setTempoFromEditor(x); }
    float getEnvelopePeak() const override { return engine_.getEnvelopePeak(); }
    void resetEnvelopePeak() override { engine_.resetEnvelopePeak(); }
    float getLfoDisplayPhase() const override { return engine_.getLfoDisplayPhase(); }
    float getTempo() const override { return engine_.getTempo(); }
    bool tempoShown() const override { return engine_.tempoShown(); }
    void clearTempoShown() override { engine_.clearTempoShown(); }
    bool delayClamped() const override { return engine_.delayClamped(); }

    CorvaneEditor* corvaneEditor() const;

private:
    // EngineHost: the engine's view of the host and the editor.
    bool queryTempo(double& bpm) override;
    bool querySongPosition(double& ppq) override;
    void automate(int index, float value) override;
    void parameterChanged(int index, float value) override;
    void delayTimeTouched() override;
    void delayClampedAtTop() override;
    void tempoSetFromEditor() override;
    void delayDisplayChanged() override;
    void ratioDisplayChanged() override;
    void delayStripsChanged() override;
    void meterLevelReset() override;
    int takeModeSwitchModifier() override;
    int stepperStep(int stepper) override;

    CorvaneEngine engine_;
};

}  // namespace corvane
