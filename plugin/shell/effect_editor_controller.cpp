#include "plugin/shell/effect_editor_controller.h"

namespace corvane {

EffectEditorController::EffectEditorController(vstbase::AudioEffect& effect, CorvaneEngine& engine)
    : effect_(effect), engine_(engine) {}

void EffectEditorController::setListener(Listener* listener) {
    listener_ = listener;
    changes_.restart(engine_.changeCounts());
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
    if (stepper == kNumOrDecrease)
        engine_.stepNumOrDecrease(x, step);
    else
        engine_.stepDenOrIncrease(x, step);
    poll();
}

void EffectEditorController::setTempo(float x) {
    engine_.setTempoFromEditor(x);
    poll();
}

Readout EffectEditorController::readout() const {
    Readout r;
    r.number = engine_.getDisplayDelay(false);
    r.tempoShown = engine_.tempoShown();
    r.numerator = engine_.getParameter(param::kNumeratorValue);
    r.denominator = engine_.getParameter(param::kDenominatorValue);
    r.dark = engine_.delayClamped() && engine_.readoutDark();
    r.tempo = engine_.getTempo();
    return r;
}

float EffectEditorController::takeLevel() {
    const float peak = engine_.getEnvelopePeak();
    engine_.resetEnvelopePeak();
    return peak;
}

void EffectEditorController::hostIdle() { effect_.callHost(vst2::audioMasterIdle); }

}  // namespace corvane
