/*
 * Control bookkeeping: the bitmap reference held for the control's life, the dirty state compared
 * with the last drawn value, immediate redraw, and the edit bracket passed on to the frame's
 * editor.
 */
#include "guikit/cview.h"

#include "guikit/cframe.h"
#include "guikit/editor_interface.h"

namespace guikit {

CControl::CControl(const CRect& size, CControlListener* listener, int tag, CBitmap* background)
    : CView(size), tag_(tag), listener_(listener), background_(background) {
    if (background) background->remember();
}

CControl::~CControl() {
    if (background_) background_->forget();
}

void CControl::setDirty(bool dirty) {
    drawn_ = !dirty;
    // The value is recorded so isDirty stays false until it changes; with setDirty(true), drawn_
    // being false keeps the control dirty anyway.
    drawnValue_ = value_.load();
}

void CControl::update(CDrawContext* context) {
    if (isDirty() && frame_) frame_->redraw(context, drawArea());
}

void CControl::beginEdit() {
    if (frame_ && frame_->getEditor()) frame_->getEditor()->beginEdit(tag_);
}

void CControl::endEdit() {
    if (frame_ && frame_->getEditor()) frame_->getEditor()->endEdit(tag_);
}

}  // namespace guikit
