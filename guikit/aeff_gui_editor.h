// The base of a bitmap editor: hands out its rectangle, owns the frame while
// open, redraws at idle and keeps the editor alive inside mouse-tracking loops.
#pragma once

#include "guikit/cframe.h"
#include "plugin/vstbase/aeff_editor.h"

enum KnobMode {
    kCircularMode = 0,
    kRelativCircularMode = 1,
    kLinearMode = 2,
};

class AEffGUIEditor : public AEffEditor {
public:
    explicit AEffGUIEditor(AudioEffect* effect);
    ~AEffGUIEditor() override;

    vst2::IntPtr getRect(vst2::ERect** rect) override;
    // Records the parent window; a derived editor builds its frame.
    vst2::IntPtr open(void* parentWindow) override;
    // Deletes the frame; during a mouse gesture (a host closing the editor
    // from its idle callback) only once the gesture is over, at the next idle.
    void close() override;
    // Draws what is pending.
    void idle() override;
    // The process-wide knob mode; 2 makes knobs linear.
    vst2::IntPtr setKnobMode(int mode) override;
    static int getKnobMode();

    // Inside mouse-tracking loops: the editor's own idle, then paint messages,
    // input and the host's idle.
    void doIdleStuff();
    // The edit bracket of a gesture on the control of parameter `index`.
    void beginEdit(int index);
    void endEdit(int index);

    CFrame* getFrame() const { return frame; }

protected:
    vst2::ERect rect{};
    CFrame* frame = nullptr;
    bool closePending = false;
};
