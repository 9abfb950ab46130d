// Corvane's editor: one fixed panel of knobs, buttons, the delay/clock switch,
// steppers, the four-digit display with its lamps, the level meter, two
// invisible drag strips and an about screen. It mirrors the effect's
// parameters, sends control changes to the effect and, at idle, pulls the
// state that is not a parameter (readout, clock pulse, oscillator, level).
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "guikit/cview.h"
#include "plugin/editor/aeff_gui_editor.h"
#include "plugin/editor/editor_effect.h"
#include "plugin/editor/panel_layout.h"

namespace corvane {

class CModeSwitch;
class CStepButton;

class CorvaneEditor : public AEffGUIEditor, public guikit::CControlListener {
public:
    // `effect` and `corvane` are the one effect that owns the editor.
    CorvaneEditor(vstbase::AudioEffect* effect, EditorEffect& corvane);
    ~CorvaneEditor() override;

    vst2::IntPtr open(void* parentWindow) override;
    void close() override;
    void idle() override;
    // The effect changed parameter `index`; `value` is used for index 30 only.
    virtual void setParameter(int index, float value);
    void valueChanged(guikit::CDrawContext* context, guikit::CControl* control) override;

    virtual void setMeterLevel(float level);
    virtual void updateDelayDisplay();
    virtual void updateModeLamps();
    virtual void updateRatioDisplay();
    virtual void updateDelayStrips();

    // The search selector the delay/clock switch recorded at its last click
    // (0 to 3), reset to 0 by reading it; 0 while closed.
    int takeModifierCode();
    // The step of the numerator/decrease (0) or denominator/increase (1)
    // stepper: 1, 10 with Shift, 100 with Control; 1 while closed.
    float getStep(int stepper);

    // The control with `tag`, or null (closed, or no such control).
    guikit::CControl* control(int tag) const;

    // Display state; the first three are written by the effect too.
    std::atomic<std::uint32_t> tempoShownSince{0};
    std::atomic<std::uint32_t> blinkSince{0};
    std::atomic<bool> blinkBlank{false};
    float meterLevel = 0.0f;
    std::atomic<std::int32_t> shownNumber{0};

private:
    // The effect calls in from whatever thread changes a parameter (host
    // automation, MIDI on the audio thread) while the user-interface thread
    // may open or close the panel. Each such call counts itself in
    // `panelUsers_` for its duration and finds controls only while
    // `panelLive_`; close clears `panelLive_` and waits for the calls in
    // progress before deleting the controls. The calling thread never waits.
    class PanelUse;
    std::atomic<bool> panelLive_{false};
    std::atomic<int> panelUsers_{0};

    void echo(int tag, float value);
    float stripValue() const;
    void setBothStrips(float value);
    void dragStripChanged(guikit::CDrawContext* context, guikit::CControl* strip);
    guikit::CControl* createView(const LayoutRow& row, guikit::CBitmap* bitmap);

    EditorEffect& corvane_;
    std::array<guikit::CControl*, kLayout.size()> controls_{};  // by layout row; null while closed
    CModeSwitch* modeSwitch_ = nullptr;
    std::array<CStepButton*, 2> steppers_{};
};

}  // namespace corvane
