// Corvane's own controls, each a small derivation of a toolkit control.
#pragma once

#include <atomic>

#include "guikit/bitmap_controls.h"
#include "guikit/cview.h"

// The knob of all eight knobs: a linear drag with acceleration instead of the
// toolkit's; Control-click restores the default; Alt gives the circular mode.
class CAccelKnob : public CAnimKnob {
public:
    CAccelKnob(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
               CBitmap* background, const CPoint& offset);
    MouseGesture mouse(CDrawContext* context, CPoint& where) override;

private:
    MouseGesture circularDrag(CDrawContext* context, const CPoint& where);
};

// An invisible control over the delay display, dragged like a knob.
class CDragStrip : public CControl {
public:
    CDragStrip(const CRect& size, CControlListener* listener, int tag);
    void draw(CDrawContext* context) override;
    MouseGesture mouse(CDrawContext* context, CPoint& where) override;
};

// The delay/clock switch. It records the modifier keys of its last click for
// the effect: 1 with Shift, plus 2 with Alt.
class CModeSwitch : public CHorizontalSwitch {
public:
    CModeSwitch(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                int positions, CBitmap* background, const CPoint& offset);
    MouseGesture mouse(CDrawContext* context, CPoint& where) override;

    std::atomic<int> modifierCode{0};  // read and reset by the effect
};

// A stepper: sends 1 while pressed (and the pointer is on it), then 0; its
// step is 1, 10 with Shift or 100 with Control, chosen at each click.
class CStepButton : public CKickButton {
public:
    CStepButton(const CRect& size, CControlListener* listener, int tag, int frameHeight, CBitmap* background,
                const CPoint& offset);
    MouseGesture mouse(CDrawContext* context, CPoint& where) override;
    float getStep() const { return step; }

private:
    float step = 1.0f;
};
