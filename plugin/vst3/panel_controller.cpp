/*
 * Routes the panel's commands into the shared control model, then through PanelEdits to the edit
 * controller. A poll follows that tells the editor's listener what changed. The ChangeWatcher
 * restarts from the model's current change counts whenever a listener is set, so that listener
 * hears only of later changes.
 */
#include "plugin/vst3/panel_controller.h"

#include "plugin/editor/model_readout.h"

namespace corvane::vst3 {

namespace {

// Marks commands not tied to one parameter's gesture; their changes go out in brackets of their
// own.
constexpr int kNoGesture = -1;

}  // namespace

PanelController::PanelController(std::shared_ptr<ControllerModel> model, PanelEdits& edits)
    : model_(std::move(model)), edits_(edits) {
    changes_.restart(control().changeCounts());
}

void PanelController::setListener(Listener* listener) {
    listener_ = listener;
    changes_.restart(control().changeCounts());
}

void PanelController::poll() { changes_.deliver(control().changeCounts(), listener_); }

void PanelController::changed(int gesture) {
    edits_.sendPanelChanges(gesture);
    poll();
}

void PanelController::performEdit(int index, float value) {
    control().setParameter(index, value);
    changed(index);
}

void PanelController::step(Stepper stepper, float x, int step) {
    stepClock(control(), stepper, x, step);
    changed(kNoGesture);
}

void PanelController::setTempo(float x) {
    control().setTempoFromEditor(x);
    edits_.sendEditorTempo(x);
    changed(kNoGesture);
}

Readout PanelController::readout() const {
    // The processor's last reported delay is used when present, otherwise the model's own display
    // delay.
    return readoutOf(control(), model_->displays().delayReadout().value_or(control().getDisplayDelay(false)));
}

}  // namespace corvane::vst3
