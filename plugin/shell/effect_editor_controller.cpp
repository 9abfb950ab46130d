/*
 * Links the editor to the engine and the host. Edits go to the host through the effect, and clock
 * and tempo steps go to the engine. performEdit, step and setTempo then poll the change watcher at
 * once, so the listener sees their result without waiting for an idle. The watcher compares the
 * engine's current change counts with those it saw last.
 */
#include "plugin/shell/effect_editor_controller.h"

#include "plugin/editor/model_readout.h"

namespace corvane {

EffectEditorController::EffectEditorController(vstbase::AudioEffect& effect, CorvaneEngine& engine)
    : effect_(effect), engine_(engine) {}

void EffectEditorController::setListener(Listener* listener) {
    listener_ = listener;
    changes_.restart(engine_.changeCounts());
    // The calling thread is recorded so that deliverOnEditorThread can tell when it runs on the
    // editor's thread. A null listener stores an empty id, which matches no running thread, so
    // that call then does nothing.
    editorThread_.store(listener ? std::this_thread::get_id() : std::thread::id{}, std::memory_order_relaxed);
}

void EffectEditorController::poll() { changes_.deliver(engine_.changeCounts(), listener_); }

void EffectEditorController::deliverOnEditorThread() {
    if (editorThread_.load(std::memory_order_relaxed) == std::this_thread::get_id()) poll();
}

void EffectEditorController::beginEdit(int index) { effect_.callHost(vst2::audioMasterBeginEdit, index); }

void EffectEditorController::performEdit(int index, float value) {
    effect_.setParameterAutomated(index, value);
    poll();
}

void EffectEditorController::endEdit(int index) { effect_.callHost(vst2::audioMasterEndEdit, index); }

void EffectEditorController::step(Stepper stepper, float x, int step) {
    stepClock(engine_, stepper, x, step);
    poll();
}

void EffectEditorController::setTempo(float x) {
    engine_.setTempoFromEditor(x);
    poll();
}

Readout EffectEditorController::readout() const { return readoutOf(engine_, engine_.getDisplayDelay(false)); }

float EffectEditorController::takeLevel() {
    const float peak = engine_.getEnvelopePeak();
    // Reading and then resetting the peak makes each call report the peak since the previous call.
    engine_.resetEnvelopePeak();
    return peak;
}

void EffectEditorController::hostIdle() { effect_.callHost(vst2::audioMasterIdle); }

}  // namespace corvane
