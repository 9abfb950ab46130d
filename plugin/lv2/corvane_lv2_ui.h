// Corvane's editor as an LV2 user interface: the same panel as the VST 2
// build, on an EditorMirror. The host's port notifications set the mirror's
// parameters and displays; at every idle, parameters the editor changed (by
// the user, a stepper, the clock's ratio search) go to the host as port
// values, a tempo set on the editor goes to the instance as a message on its
// atom port (with the host's URID map only), and the panel is drawn.
//
// User-interface thread only (the host's).
#pragma once

#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include "plugin/lv2/editor_mirror.h"
#include "plugin/lv2/port_layout.h"

class CorvaneEditor;

namespace corvane::lv2 {

class CorvaneLv2Ui {
public:
    // `map` may be null.
    CorvaneLv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller, const LV2_URID_Map* map = nullptr);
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
    void sendEditorTempo();

    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    EditorMirror mirror_;
    float known_[param::kNumParams];  // the port values the host holds, as far as the panel knows
    float clockTempo_;                // the mirror's clock tempo as last reported or sent
    LV2_URID eventTransfer_ = 0, objectType_ = 0, editorTempo_ = 0, editorTempoValue_ = 0, floatType_ = 0;  // 0: no map
};

}  // namespace corvane::lv2
