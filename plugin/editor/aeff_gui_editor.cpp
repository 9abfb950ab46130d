/*
 * Implements the editor base's lifecycle. A derived open builds the frame and close deletes it.
 * While the frame is tracking a mouse gesture, close is only marked pending, and idle completes it
 * once tracking ends.
 */
#include "plugin/editor/aeff_gui_editor.h"

#include "plugin/vstbase/audio_effect.h"

namespace corvane {

namespace {
// Shared by every editor in the process and read by the knobs at each click.
int knobMode = kCircularMode;
}

AEffGUIEditor::AEffGUIEditor(vstbase::AudioEffect* effect) : vstbase::AEffEditor(effect) {}

AEffGUIEditor::~AEffGUIEditor() { delete frame_; }

vst2::IntPtr AEffGUIEditor::getRect(vst2::ERect** r) {
    *r = &rect_;
    return 1;
}

vst2::IntPtr AEffGUIEditor::open(void* parentWindow) {
    vstbase::AEffEditor::open(parentWindow);
    return 1;
}

void AEffGUIEditor::close() {
    if (frame_ && frame_->isTracking()) {
        closePending_ = true;
        return;
    }
    closePending_ = false;
    guikit::CFrame* closing = frame_;
    frame_ = nullptr;  // a host closing again from the gesture's last step finds nothing open
    delete closing;
    vstbase::AEffEditor::close();
}

void AEffGUIEditor::idle() {
    // Completes a close that close() deferred, once no gesture holds the frame.
    if (closePending_ && frame_ && !frame_->isTracking()) close();
    if (frame_) frame_->idle();
}

vst2::IntPtr AEffGUIEditor::setKnobMode(int mode) {
    knobMode = mode;
    return 1;
}

int AEffGUIEditor::getKnobMode() { return knobMode; }

void AEffGUIEditor::doIdleStuff() {
    idle();
    // Pumps the window's events so the panel keeps drawing while the host runs a modal loop.
    if (frame_) frame_->host().pumpEvents();
    if (effect_) effect_->callHost(vst2::audioMasterIdle);
}

void AEffGUIEditor::beginEdit(int index) {
    if (effect_) effect_->callHost(vst2::audioMasterBeginEdit, index);
}

void AEffGUIEditor::endEdit(int index) {
    if (effect_) effect_->callHost(vst2::audioMasterEndEdit, index);
}

}  // namespace corvane
