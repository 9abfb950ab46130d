// The editor's controller in the VST 3 build: the panel works on the edit
// controller's model (the engine's control side, with no audio path), which
// holds the values the host holds. What the panel changes there (by a
// gesture, a stepper, the clock's ratio search, the tempo strip) is handed
// to the edit controller, which shows it as the host's values and tells the
// host through its component handler; a tempo set on the strip also goes to
// the processor. The host's own changes reach the model through the edit
// controller and the panel at its next idle.
//
// The status displays come from the model: the ratio and clamp from its
// parameters and clock, the delay readout, the level, the oscillator lamp and
// the clock pulse from what the processor last reported (the readout from
// the model's parameters until the first report).
//
// User-interface thread only.
#pragma once

#include <memory>

#include "plugin/editor/change_watcher.h"
#include "plugin/editor/editor_controller.h"
#include "plugin/vst3/controller_model.h"

namespace corvane::vst3 {

// Where the panel's changes go (the edit controller).
class PanelEdits {
public:
    // The bracket of a gesture on parameter `index`.
    virtual void beginPanelEdit(int index) = 0;
    virtual void endPanelEdit(int index) = 0;
    // The model changed: every parameter whose value the host does not hold
    // goes to it, inside the bracket of the gesture on `gesture` when it is
    // that parameter, else in a bracket of its own.
    virtual void sendPanelChanges(int gesture) = 0;
    // The tempo strip's value x (the tempo / 400), for the processor.
    virtual void sendEditorTempo(float x) = 0;

protected:
    ~PanelEdits() = default;
};

class PanelController final : public EditorController {
public:
    // `model` is shared: a panel the host keeps past the edit controller's
    // terminate goes on with the model it showed.
    PanelController(std::shared_ptr<ControllerModel> model, PanelEdits& edits);

    void setListener(Listener* listener) override;
    void poll() override;

    float parameter(int index) const override { return control().getParameter(index); }
    void beginEdit(int index) override { edits_.beginPanelEdit(index); }
    void performEdit(int index, float value) override;
    void endEdit(int index) override { edits_.endPanelEdit(index); }

    void setClockSearch(int selector) override { control().setClockSearch(selector); }
    void step(Stepper stepper, float x, int step) override;
    void setTempo(float x) override;
    void endTempoDisplay() override { control().clearTempoShown(); }

    Readout readout() const override;
    int advanceReadout() override { return control().advanceReadout(); }
    bool takeClockPulse() override { return model_->displays().clockPulse(); }
    float takeLevel() override { return model_->displays().takeLevel(); }
    float oscillatorPhase() const override { return model_->displays().oscillatorPhase(); }

private:
    ControlModel& control() { return model_->control(); }
    const ControlModel& control() const { return model_->control(); }
    // After a command of the panel: the host learns, the panel shows.
    void changed(int gesture);

    std::shared_ptr<ControllerModel> model_;
    PanelEdits& edits_;
    Listener* listener_ = nullptr;
    ChangeWatcher changes_;
};

}  // namespace corvane::vst3
