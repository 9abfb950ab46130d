/*
 * Renders the panel to pixels. renderEditor opens a closed editor with no parent window, idles it
 * twice, copies the frame's pixels and closes it again. renderEditorOf builds a fresh effect from
 * a loaded one's program and parameter values and renders that.
 */
#include "plugin/shell/editor_snapshot.h"

#include "plugin/editor/corvane_editor.h"
#include "plugin/engine/parameters.h"
#include "plugin/shell/corvane_effect.h"

namespace corvane {

guikit::PixelBuffer renderEditor(CorvaneEffect& effect) {
    CorvaneEditor* editor = effect.corvaneEditor();
    if (!editor) return {};
    const bool wasOpen = editor->getFrame() != nullptr;
    if (!wasOpen) editor->open(nullptr);
    // The first idle draws the panel; values set by it are drawn by the second.
    editor->idle();
    editor->idle();
    guikit::PixelBuffer picture = editor->getFrame()->pixels();
    if (!wasOpen) editor->close();
    return picture;
}

guikit::PixelBuffer renderEditorOf(vst2::AEffect& loaded) {
    CorvaneEffect shown(nullptr);
    const auto program = loaded.dispatcher(&loaded, vst2::effGetProgram, 0, 0, nullptr, 0.0f);
    // A program number outside 0..kNumPrograms-1 is ignored, and the fresh effect keeps its own
    // program.
    if (program >= 0 && program < kNumPrograms) shown.setProgram(vst2::Int32(program));
    for (int i = 0; i < param::kNumParams; ++i) shown.setParameter(i, loaded.getParameter(&loaded, i));
    return renderEditor(shown);
}

}  // namespace corvane
