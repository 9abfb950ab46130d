// Corvane's editor as an LV2 user interface: the same panel as the VST 2
// build, on an EditorMirror. The host's port notifications set the mirror's
// parameters and displays; at every idle, parameters the editor changed (by
// the user, a stepper, the clock's ratio search) go to the host as port
// values, and the panel is drawn.
//
// User-interface thread only (the host's).
#pragma once

#include <lv2/ui/ui.h>

#include "plugin/lv2/editor_mirror.h"
#include "plugin/lv2/port_layout.h"

class CorvaneEditor;

namespace corvanelv2 {

class CorvaneLv2Ui {
public:
    CorvaneLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller);
    ~CorvaneLv2Ui();
    CorvaneLv2Ui(const CorvaneLv2Ui&) = delete;
    CorvaneLv2Ui& operator=(const CorvaneLv2Ui&) = delete;

    // Opens the panel in the host's window (null: headless); false when no
    // window can be made there.
    bool open(void* parentWindow);
    // The panel's own window, for the host.
    LV2UI_Widget widget() const;

    void portEvent(std::uint32_t port, float value);
    void idle();

    CorvaneEditor& editor() const;
    EditorMirror& mirror() { return mirror_; }

private:
    void sendChangedParameters();

    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    EditorMirror mirror_;
    float known_[kNumParams];  // the port values the host holds, as far as the panel knows
};

}  // namespace corvanelv2
