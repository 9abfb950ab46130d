#include "guikit/csplash_screen.h"

namespace guikit {

CSplashScreen::CSplashScreen(const CRect& size, CControlListener* listener, int tag, CBitmap* background,
                             const CRect& displayRect, const CPoint& offset)
    : CControl(size, listener, tag, background), displayRect(displayRect), offset(offset) {}

void CSplashScreen::draw(CDrawContext* context) {
    if (value == 1.0f && background) background->draw(context, displayRect, offset);
    setDirty(false);
}

bool CSplashScreen::hitTest(const CPoint& where) const {
    return value == 1.0f ? displayRect.pointInside(where) : size.pointInside(where);
}

MouseGesture CSplashScreen::mouse(CDrawContext* context, CPoint&) {
    if (!(context->getMouseButtons() & kLButton)) return nullptr;
    value = value == 1.0f ? 0.0f : 1.0f;
    notify(context);
    update(context);
    return nullptr;
}

}  // namespace guikit
