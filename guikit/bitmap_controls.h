// The toolkit's bitmap controls. A strip bitmap stacks its frames vertically,
// frame 0 at the top; each control shows one frame inside its rectangle.
#pragma once

#include "guikit/cview.h"

namespace guikit {

// Common base: a control that draws frame n of its strip.
class CFramedControl : public CControl {
public:
    CFramedControl(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                   CBitmap* background, const CPoint& offset);

    // The frame the current value selects.
    virtual int frameIndex() const = 0;
    void draw(CDrawContext* context) override;

protected:
    int frameCount_;
    int frameHeight_;
    CPoint offset_;
};

// Shows frame = value x (frames - 1), rounded to nearest, halves up.
class CMovieBitmap : public CFramedControl {
public:
    using CFramedControl::CFramedControl;
    int frameIndex() const override;
};

// A knob drawn as frame = value x (frames - 1) rounded down. Its own mouse
// handling is left to derived knobs; `valueFromPoint` gives the value that a
// point (relative to the knob's top-left corner) points at by angle: 0 at the
// lower left, 1 at the lower right, through the top, over 270 degrees.
class CAnimKnob : public CFramedControl {
public:
    using CFramedControl::CFramedControl;
    int frameIndex() const override;
    float valueFromPoint(const CPoint& where) const;
};

// Frame 1 while the value is not 0. A click switches between 0 and 1.
class COnOffButton : public CFramedControl {
public:
    COnOffButton(const CRect& size, CControlListener* listener, int tag, CBitmap* background);
    int frameIndex() const override { return value_ != 0.0f ? 1 : 0; }
    MouseGesture mouse(CDrawContext* context, CPoint& where) override;
};

// Frame 1 while the value is not 0; its mouse handling belongs to derived
// buttons.
class CKickButton : public CFramedControl {
public:
    CKickButton(const CRect& size, CControlListener* listener, int tag, int frameHeight, CBitmap* background,
                const CPoint& offset);
    int frameIndex() const override { return value_ != 0.0f ? 1 : 0; }
};

// A switch of `positions` positions side by side; the pointer's horizontal
// place picks the position while the button is held. Control-click restores
// the default value.
class CHorizontalSwitch : public CFramedControl {
public:
    CHorizontalSwitch(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                      int positions, CBitmap* background, const CPoint& offset);
    int frameIndex() const override;
    MouseGesture mouse(CDrawContext* context, CPoint& where) override;

protected:
    int positions_;
};

}  // namespace guikit
