/*
 * A control that flips between 0 and 1 on each left click. At 1 it draws its bitmap from offset_
 * into displayRect_ and takes clicks there; at 0 it paints nothing and takes clicks on its own
 * rectangle.
 */
#include "guikit/csplash_screen.h"

namespace guikit {

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, int tag, CBitmap* background,
                             const CRect& displayRect, const CPoint& offset)
    : CControl(size, listener, tag, background), displayRect_(displayRect), offset_(offset) {}

void CSplashScreen::draw(CDrawContext* context) {
    if (value_ == 1.0f && background_) background_->draw(context, displayRect_, offset_);
    // It is marked drawn even when nothing was painted, so isDirty clears.
    setDirty(false);
}

bool CSplashScreen::hitTest(const CPoint& where) const {
    return value_ == 1.0f ? displayRect_.pointInside(where) : size_.pointInside(where);
}

MouseGesture CSplashScreen::mouse(CDrawContext* context, CPoint&) {
    // Right-clicks and clicks without the left button change nothing.
    if (!(context->getMouseButtons() & kLButton)) return nullptr;
    value_ = value_ == 1.0f ? 0.0f : 1.0f;
    notify(context);
    update(context);
    return nullptr;
}

}  // namespace guikit
