// The editor's controller in the VST 2 build: the editor and the effect in
// one instance, so the controller works on the engine directly. Edits reach
// the host through the effect (audioMasterAutomate and the edit bracket);
// changes reach the editor from the engine's change counts: at once when
// they are made on the editor's thread, otherwise at its next idle.
//
// User-interface thread, except deliverOnEditorThread: any thread (it does
// nothing away from the editor's thread).
#pragma once

#include <atomic>
#include <thread>

#include "plugin/editor/change_watcher.h"
#include "plugin/editor/editor_controller.h"
#include "plugin/engine/corvane_engine.h"
#include "plugin/vstbase/audio_effect.h"

namespace corvane {

class EffectEditorController : public EditorController {
public:
    EffectEditorController(vstbase::AudioEffect& effect, CorvaneEngine& engine);

    void setListener(Listener* listener) override;
    void poll() override;
    // After the effect changed something for the host: shows it at once when
    // the host did it on the editor's thread.
    void deliverOnEditorThread();

    float parameter(int index) const override { return engine_.getParameter(index); }
    void beginEdit(int index) override;
    void performEdit(int index, float value) override;
    void endEdit(int index) override;

    void setClockSearch(int selector) override { engine_.setClockSearch(selector); }
    void step(Stepper stepper, float x, int step) override;
    void setTempo(float x) override;
    void endTempoDisplay() override { engine_.clearTempoShown(); }

    Readout readout() const override;
    int advanceReadout() override { return engine_.advanceReadout(); }
    bool takeClockPulse() override { return engine_.getClockLed(); }
    float takeLevel() override;
    float oscillatorPhase() const override { return engine_.getLfoDisplayPhase(); }

    void hostIdle() override;

private:
    vstbase::AudioEffect& effect_;
    CorvaneEngine& engine_;
    Listener* listener_ = nullptr;
    std::atomic<std::thread::id> editorThread_{};
    ChangeWatcher changes_;
};

}  // namespace corvane
