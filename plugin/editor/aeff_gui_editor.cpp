#include "plugin/editor/aeff_gui_editor.h"

namespace corvane {

namespace {
int knobMode = kCircularMode;
}

AEffGUIEditor::AEffGUIEditor(EditorController& controller) : controller_(controller) {}

AEffGUIEditor::~AEffGUIEditor() { delete frame_; }

bool AEffGUIEditor::open(void*) { return true; }

void AEffGUIEditor::close() {
    if (frame_ && frame_->isTracking()) {
        closePending_ = true;
        return;
    }
    closePending_ = false;
    guikit::CFrame* closing = frame_;
    frame_ = nullptr;  // a host closing again from the gesture's last step finds nothing open
    delete closing;
}

void AEffGUIEditor::idle() {
    if (closePending_ && frame_ && !frame_->isTracking()) close();
    if (frame_) frame_->idle();
}

void AEffGUIEditor::setKnobMode(int mode) { knobMode = mode; }

int AEffGUIEditor::getKnobMode() { return knobMode; }

void AEffGUIEditor::doIdleStuff() {
    idle();
    if (frame_) frame_->host().pumpEvents();
    controller_.hostIdle();
}

void AEffGUIEditor::beginEdit(int index) { controller_.beginEdit(index); }

void AEffGUIEditor::endEdit(int index) { controller_.endEdit(index); }

}  // namespace corvane
