// What an editor's controller answers from a control model (the engine, or a
// model kept beside an editor that runs apart from its instance): the
// readout, from the model's ratio, clamp blink and tempo and the delay the
// instance shows; and the steppers' commands.
//
// User-interface thread.
#pragma once

#include "plugin/editor/editor_controller.h"
#include "plugin/engine/control_model.h"

namespace corvane {

// `shownDelay`: the delay scaled by the tape speed, as the instance reports it.
Readout readoutOf(const ControlModel& model, int shownDelay);

// A stepper command to the model.
void stepClock(ControlModel& model, EditorController::Stepper stepper, float x, int step);

}  // namespace corvane
