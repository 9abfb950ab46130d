// Corvane's editor: one fixed panel of knobs, buttons, the delay/clock switch,
// steppers, the four-digit display with its lamps, the level meter, two
// invisible drag strips and an about screen. It shows the parameters the
// controller reports, sends its edits and commands through it and, at idle,
// reads the status displays (readout, clock pulse, oscillator, level).
//
// User-interface thread only.
#pragma once

#include <array>
#include <cstdint>

#include "guikit/cview.h"
#include "plugin/editor/aeff_gui_editor.h"
#include "plugin/editor/editor_controller.h"
#include "plugin/editor/panel_layout.h"

namespace corvane {

class CorvaneEditor : public AEffGUIEditor, public guikit::CControlListener, private EditorController::Listener {
public:
    explicit CorvaneEditor(EditorController& controller);
    ~CorvaneEditor() override;

    bool open(void* parentWindow) override;
    void close() override;
    void idle() override;
    void valueChanged(guikit::CDrawContext* context, guikit::CControl* control) override;

    // The displays rewritten from the plug-in's state.
    void setMeterLevel(float level);
    void updateDelayDisplay();
    void updateModeLamps();
    void updateRatioDisplay();
    void updateDelayStrips();

    // The control with `tag`, or null (closed, or no such control).
    guikit::CControl* control(int tag) const;

    // The smoothed level the meter shows, and the number the digits last
    // showed as a delay or tempo.
    float meterLevel = 0.0f;
    std::int32_t shownNumber = 0;

private:
    // EditorController::Listener: the parameter echo.
    void parameterChanged(int index) override;
    void clockDelayChanged() override { updateRatioDisplay(); }
    void processingStopped() override { setMeterLevel(0.0f); }

    void echo(int tag, float value);
    float stripValue() const;
    void setBothStrips(float value);
    void stepperClicked(guikit::CDrawContext* context, guikit::CControl* stepper);
    void dragStripChanged(guikit::CDrawContext* context, guikit::CControl* strip);
    guikit::CControl* createView(const LayoutRow& row, guikit::CBitmap* bitmap);

    std::array<guikit::CControl*, kLayout.size()> controls_{};  // by layout row; null while closed
};

}  // namespace corvane
