/*
 * Passes the host's editor opcodes to a CorvaneEditor. It keeps the base class's record of the
 * window in step with whether the panel is really open.
 */
#include "plugin/shell/vst2_editor.h"

namespace corvane {

Vst2Editor::Vst2Editor(EditorController& controller) : vstbase::AEffEditor(nullptr), editor_(controller) {}

vst2::IntPtr Vst2Editor::getRect(vst2::ERect** rect) {
    const guikit::CRect& r = editor_.getRect();
    // ERect fields are 16-bit, so the rectangle is narrowed. rect_ is a member because the host is
    // given its address, which must stay valid after the call.
    rect_ = {static_cast<std::int16_t>(r.top), static_cast<std::int16_t>(r.left), static_cast<std::int16_t>(r.bottom),
             static_cast<std::int16_t>(r.right)};
    *rect = &rect_;
    return 1;
}

vst2::IntPtr Vst2Editor::open(void* parentWindow) {
    vstbase::AEffEditor::open(parentWindow);
    return editor_.open(parentWindow) ? 1 : 0;
}

void Vst2Editor::close() {
    editor_.close();
    forgetWindowOnceClosed();
}

void Vst2Editor::idle() {
    editor_.idle();
    forgetWindowOnceClosed();
}

vst2::IntPtr Vst2Editor::setKnobMode(int mode) {
    AEffGUIEditor::setKnobMode(mode);
    return 1;
}

void Vst2Editor::forgetWindowOnceClosed() {
    if (!editor_.isOpen()) vstbase::AEffEditor::close();
}

}  // namespace corvane
