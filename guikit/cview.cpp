#include "guikit/cview.h"

#include "guikit/cframe.h"
#include "guikit/editor_interface.h"

namespace guikit {

CControl::CControl(const CRect& size, CControlListener* listener, int tag, CBitmap* background)
    : CView(size), tag(tag), listener(listener), background(background) {
    if (background) background->remember();
}

CControl::~CControl() {
    if (background) background->forget();
}

void CControl::setDirty(bool dirty) {
    drawn = !dirty;
    drawnValue = value.load();
}

void CControl::update(CDrawContext* context) {
    if (isDirty() && frame) frame->redraw(context, drawArea());
}

void CControl::beginEdit() {
    if (frame && frame->getEditor()) frame->getEditor()->beginEdit(tag);
}

void CControl::endEdit() {
    if (frame && frame->getEditor()) frame->getEditor()->endEdit(tag);
}

}  // namespace guikit
