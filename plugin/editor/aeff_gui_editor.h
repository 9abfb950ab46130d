// The base of a bitmap editor on the toolkit: hands out its rectangle, owns
// the frame while open, redraws at idle, keeps the editor alive inside modal
// mouse-tracking loops, and brackets a gesture's edits toward the host
// through the controller. A format's wrapper opens it in the host's window.
//
// User-interface thread only.
#pragma once

#include "guikit/cframe.h"
#include "guikit/editor_interface.h"
#include "guikit/geometry.h"
#include "plugin/editor/editor_controller.h"

namespace corvane {

enum KnobMode {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

class AEffGUIEditor : public guikit::EditorInterface {
public:
    explicit AEffGUIEditor(EditorController& controller);
    virtual ~AEffGUIEditor();
    AEffGUIEditor(const AEffGUIEditor&) = delete;
    AEffGUIEditor& operator=(const AEffGUIEditor&) = delete;

    // The editor's size, at the origin.
    const guikit::CRect& getRect() const { return rect_; }
    // Records the parent window; a derived editor builds its frame. False
    // when it could not.
    virtual bool open(void* parentWindow);
    // Deletes the frame (ending a gesture in progress as if the button were
    // released); while mouse handling is on the stack (a host closing the
    // editor from a callback of a gesture) only at the next idle.
    virtual void close();
    // The window's pending events, then what is pending to draw.
    virtual void idle();
    bool isOpen() const { return frame_ != nullptr; }

    // The process-wide knob mode; 2 makes knobs linear.
    static void setKnobMode(int mode);
    static int getKnobMode();

    // Inside modal mouse-tracking loops: the editor's own idle, then paint
    // messages, input and the host's idle.
    void doIdleStuff() override;
    // The edit bracket of a gesture on the control of parameter `index`.
    void beginEdit(int index) override;
    void endEdit(int index) override;

    guikit::CFrame* getFrame() const { return frame_; }

protected:
    EditorController& controller_;
    guikit::CRect rect_;
    guikit::CFrame* frame_ = nullptr;
    bool closePending_ = false;
};

}  // namespace corvane
