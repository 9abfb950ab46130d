#include "plugin/editor/editor_snapshot.h"

#include "plugin/editor/corvane_editor.h"
#include "plugin/shell/corvane_effect.h"

PixelBuffer renderEditor(CorvaneEffect& effect) {
    auto* editor = static_cast<CorvaneEditor*>(effect.getEditor());
    if (!editor) return {};
    const bool wasOpen = editor->getFrame() != nullptr;
    if (!wasOpen) editor->open(nullptr);
    // The first idle draws the panel; values set by it are drawn by the second.
    editor->idle();
    editor->idle();
    PixelBuffer picture = editor->getFrame()->pixels();
    if (!wasOpen) editor->close();
    return picture;
}
