// Corvane's own controls, each a small derivation of a toolkit control.
#pragma once

#include <functional>

#include "guikit/bitmap_controls.h"
#include "guikit/cview.h"

namespace corvane {

// The knob of all eight knobs: a linear drag with acceleration instead of the
// toolkit's; Control-click restores the default; Alt gives the circular mode.
class CAccelKnob : public guikit::CAnimKnob {
public:
    CAccelKnob(const guikit::CRect& size, guikit::CControlListener* listener, int tag, int frameCount, int frameHeight,
               guikit::CBitmap* background, const guikit::CPoint& offset);
    guikit::MouseGesture mouse(guikit::CDrawContext* context, guikit::CPoint& where) override;

private:
    guikit::MouseGesture circularDrag(guikit::CDrawContext* context, const guikit::CPoint& where);
};

// An invisible control over the delay display, dragged like a knob.
class CDragStrip : public guikit::CControl {
public:
    CDragStrip(const guikit::CRect& size, guikit::CControlListener* listener, int tag);
    void draw(guikit::CDrawContext* context) override;
    guikit::MouseGesture mouse(guikit::CDrawContext* context, guikit::CPoint& where) override;
};

// The delay/clock switch. At each click it reports the modifier keys held,
// which choose the search for a clock ratio: 1 with Shift, plus 2 with Alt.
class CModeSwitch : public guikit::CHorizontalSwitch {
public:
    CModeSwitch(const guikit::CRect& size, guikit::CControlListener* listener, int tag, int frameCount, int frameHeight,
                int positions, guikit::CBitmap* background, const guikit::CPoint& offset,
                std::function<void(int modifiers)> clicked);
    guikit::MouseGesture mouse(guikit::CDrawContext* context, guikit::CPoint& where) override;

private:
    std::function<void(int)> clicked_;
};

// A stepper: sends 1 while pressed (and the pointer is on it), then 0; its
// step is 1, 10 with Shift or 100 with Control, chosen at each click.
class CStepButton : public guikit::CKickButton {
public:
    CStepButton(const guikit::CRect& size, guikit::CControlListener* listener, int tag, int frameHeight,
                guikit::CBitmap* background, const guikit::CPoint& offset);
    guikit::MouseGesture mouse(guikit::CDrawContext* context, guikit::CPoint& where) override;
    float getStep() const { return step_; }

private:
    float step_ = 1.0f;
};

}  // namespace corvane
