#include "plugin/editor/corvane_editor.h"

#include "plugin/shell/corvane_effect.h"

CorvaneEditor::CorvaneEditor(CorvaneEffect* effect) : AEffEditor(effect) {}

vst2::IntPtr CorvaneEditor::getRect(vst2::ERect** rect) {
    *rect = &rect_;
    return 1;
}

void CorvaneEditor::setParameter(int, float) {}
