// Corvane's editor as an LV2 user interface: the VST 2 build's panel over an
// EditorController made of the instance's ports. The UI keeps the engine's
// control side (ControlModel: no audio) to take the parameters exactly as
// the instance takes them: the host's port notifications set it, and what
// the panel changes there (by the user, a stepper, the clock's ratio search)
// goes to the host as port values at once. A tempo set on the panel goes to
// the instance as a message on its atom port (with the host's URID map
// only); the status displays come from the instance's output ports. A
// gesture's grab and release reach the host through ui:touch where it offers
// it, and the UI asks for its size through ui:resize.
//
// User-interface thread only (the host's).
#pragma once

#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "plugin/editor/change_watcher.h"
#include "plugin/editor/corvane_editor.h"
#include "plugin/editor/editor_controller.h"
#include "plugin/engine/control_model.h"
#include "plugin/lv2/port_layout.h"

namespace corvane::lv2 {

// What the host offers the user interface besides its write function.
struct UiFeatures {
    const LV2_URID_Map* map = nullptr;
    const LV2UI_Touch* touch = nullptr;
    const LV2UI_Resize* resize = nullptr;
};

class CorvaneLv2Ui : public EditorController, private EngineHost {
public:
    CorvaneLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const UiFeatures& features = {});
    ~CorvaneLv2Ui() override;
    CorvaneLv2Ui(const CorvaneLv2Ui&) = delete;
    CorvaneLv2Ui& operator=(const CorvaneLv2Ui&) = delete;

    // Opens the panel in the host's window (null: headless) and asks the host
    // for its size; false when no window can be made there.
    bool open(void* parentWindow);
    // The panel's own window, for the host.
    LV2UI_Widget widget() const;

    void portEvent(std::uint32_t port, float value);
    void idle() { editor_.idle(); }

    CorvaneEditor& editor() { return editor_; }

    // EditorController.
    void setListener(Listener* listener) override;
    void poll() override;
    float parameter(int index) const override { return model_.getParameter(index); }
    void beginEdit(int index) override { touch(index, true); }
    void performEdit(int index, float value) override;
    void endEdit(int index) override { touch(index, false); }
    void setClockSearch(int selector) override { model_.setClockSearch(selector); }
    void step(Stepper stepper, float x, int step) override;
    void setTempo(float x) override;
    void endTempoDisplay() override { model_.clearTempoShown(); }
    Readout readout() const override;
    int advanceReadout() override { return model_.advanceReadout(); }
    bool takeClockPulse() override { return clockPulse_; }
    float takeLevel() override;
    float oscillatorPhase() const override { return lfoPhase_; }

private:
    // What the panel changed goes to the host, then to the panel itself.
    void sendChangedParameters();
    // The host's values, and what the model made of them, are what the host
    // holds: nothing of them is sent back.
    void takeHostValues();
    void sendEditorTempo(float x);
    void touch(int index, bool grabbed);
    void displayChanged(int port, float value);

    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    UiFeatures features_;
    ControlModel model_{*this};
    CorvaneEditor editor_{*this};
    Listener* listener_ = nullptr;
    ChangeWatcher changes_;
    float known_[param::kNumParams];  // the port values the host holds, as far as the panel knows

    // The instance's display outputs.
    bool clockPulse_ = false;
    int delayReadout_ = 0;
    // The level since the panel last read it; as in the engine, a reading
    // takes effect with the next processed block (the next level report).
    float peak_ = 0.0f;
    bool peakTaken_ = false;
    float lfoPhase_ = 0.0f;  // the phase whose sine the oscillator lamp shows

    LV2_URID eventTransfer_ = 0, objectType_ = 0, editorTempo_ = 0, editorTempoValue_ = 0, floatType_ = 0;  // 0: no map
};

}  // namespace corvane::lv2
