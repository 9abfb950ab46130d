// The base of a bitmap editor on the toolkit, as the VST 2 effect base sees
// it: hands out its rectangle, owns the frame while open, redraws at idle and
// keeps the editor alive inside modal mouse-tracking loops. All of it runs on
// the host's user-interface thread.
#pragma once

#include "guikit/cframe.h"
#include "guikit/editor_interface.h"
#include "plugin/vstbase/aeff_editor.h"

namespace corvane {

enum KnobMode {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

class AEffGUIEditor : public vstbase::AEffEditor, public guikit::EditorInterface {
public:
    explicit AEffGUIEditor(vstbase::AudioEffect* effect);
    ~AEffGUIEditor() override;

    vst2::IntPtr getRect(vst2::ERect** rect) override;
    // Records the parent window; a derived editor builds its frame.
    vst2::IntPtr open(void* parentWindow) override;
    // Deletes the frame (ending a gesture in progress as if the button were
    // released); while mouse handling is on the stack (a host closing the
    // editor from a callback of a gesture) only at the next idle.
    void close() override;
    // The window's pending events, then what is pending to draw.
    void idle() override;
    // The process-wide knob mode; 2 makes knobs linear.
    vst2::IntPtr setKnobMode(int mode) override;
    static int getKnobMode();

    // Inside modal mouse-tracking loops: the editor's own idle, then paint
    // messages, input and the host's idle.
    void doIdleStuff() override;
    // The edit bracket of a gesture on the control of parameter `index`.
    void beginEdit(int index) override;
    void endEdit(int index) override;

    guikit::CFrame* getFrame() const { return frame_; }

protected:
    vst2::ERect rect_{};
    guikit::CFrame* frame_ = nullptr;
    bool closePending_ = false;
};

}  // namespace corvane
