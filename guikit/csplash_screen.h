// A hot area that, when clicked, shows its bitmap over a larger display
// rectangle; while shown the picture takes every click, and a click hides it.
#pragma once

#include "guikit/cview.h"

namespace guikit {

class CSplashScreen : public CControl {
public:
    CSplashScreen(const CRect& size, CControlListener* listener, int tag, CBitmap* background, const CRect& displayRect,
                  const CPoint& offset);

    void draw(CDrawContext* context) override;
    MouseGesture mouse(CDrawContext* context, CPoint& where) override;
    bool hitTest(const CPoint& where) const override;
    CRect drawArea() const override { return displayRect_; }

private:
    CRect displayRect_;
    CPoint offset_;
};

}  // namespace guikit
