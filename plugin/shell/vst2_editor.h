// Corvane's editor as the VST 2 dispatcher's editor opcodes reach it: the
// rectangle as an ERect, open in the host's window, close, idle and the knob
// mode, on a CorvaneEditor over the effect's controller.
//
// User-interface thread only.
#pragma once

#include "plugin/editor/corvane_editor.h"
#include "plugin/vstbase/aeff_editor.h"

namespace corvane {

class Vst2Editor : public vstbase::AEffEditor {
public:
    explicit Vst2Editor(EditorController& controller);

    vst2::IntPtr getRect(vst2::ERect** rect) override;
    vst2::IntPtr open(void* parentWindow) override;
    void close() override;
    void idle() override;
    vst2::IntPtr setKnobMode(int mode) override;

    CorvaneEditor& editor() { return editor_; }

private:
    // The host's window is given up once the panel is really gone (a close
    // from inside a gesture waits for the next idle).
    void forgetWindowOnceClosed();

    CorvaneEditor editor_;
    vst2::ERect rect_{};
};

}  // namespace corvane
