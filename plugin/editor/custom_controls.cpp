/*
 * Implements the mouse handling of Corvane's controls. Each override inspects the buttons at the
 * click. It either acts at once and returns no gesture, or returns a followMouse gesture whose
 * step runs per event and whose finish closes the edit bracket. Knobs and drag strips share
 * acceleratedDrag; the knob's circular drag and the stepper's press are built here.
 */
#include "plugin/editor/custom_controls.h"

#include <utility>

#include "plugin/editor/accelerated_drag.h"
#include "plugin/editor/aeff_gui_editor.h"

namespace corvane {

CAccelKnob::CAccelKnob(const guikit::CRect& size, guikit::CControlListener* listener, int tag, int frameCount,
                       int frameHeight, guikit::CBitmap* background, const guikit::CPoint& offset)
    : guikit::CAnimKnob(size, listener, tag, frameCount, frameHeight, background, offset) {}

guikit::MouseGesture CAccelKnob::mouse(guikit::CDrawContext* context, guikit::CPoint& where) {
    const int buttons = context->getMouseButtons();
    if (!(buttons & guikit::kLButton)) return nullptr;
    // Only the left button plus Control, with no other modifier, resets to the default, without a
    // gesture.
    if (buttons == (guikit::kLButton | guikit::kControl)) {
        value_ = defaultValue_;
        notifyIfDirty(context);
        return nullptr;
    }
    const bool linearMode = AEffGUIEditor::getKnobMode() == kLinearMode;
    const bool alt = (buttons & guikit::kAlt) != 0;
    // Alt swaps the mode. Linear mode without Alt, or circular mode with Alt, gives the
    // accelerated drag; the other two cases give the circular drag.
    if (linearMode != alt) return acceleratedDrag(*this, context, where);
    return circularDrag(context, where);
}

guikit::MouseGesture CAccelKnob::circularDrag(guikit::CDrawContext* context, const guikit::CPoint& where) {
    const guikit::CPoint corner(size_.left, size_.top);
    // old holds the last accepted value, seeded from the click's angle so the first step compares
    // against it.
    float old = valueFromPoint({where.x - corner.x, where.y - corner.y});
    notify(context);
    guikit::CPoint p;
    context->getMouseLocation(p);
    // Each step follows the angle of the pointer read at the step before; a
    // jump across the gap at the bottom leaves the value at the end it left.
    auto step = [this, corner, old, p, begun = false](guikit::CDrawContext* now) mutable {
        if (!begun) {
            beginEdit();
            begun = true;
        }
        const float half = (vmax_ - vmin_) / 2;
        const int held = now->getMouseButtons();
        value_ = valueFromPoint({p.x - corner.x, p.y - corner.y});
        // A change of more than half the range means the pointer crossed the gap. On a 0..1 range,
        // old 0.95 and a new reading of 0.05 pin the value at vmax_ and keep old, so the value
        // stays there until the pointer comes back.
        if (old - value_ > half)
            value_ = vmax_;
        else if (value_ - old > half)
            value_ = vmin_;
        else
            old = value_;
        notifyIfDirty(now);
        now->getMouseLocation(p);
        return (held & guikit::kLButton) != 0;
    };
    return guikit::followMouse(std::move(step), [this](guikit::CDrawContext*) { endEdit(); });
}

CDragStrip::CDragStrip(const guikit::CRect& size, guikit::CControlListener* listener, int tag)
    : guikit::CControl(size, listener, tag) {}

// Draws nothing; it only clears the dirty flag.
void CDragStrip::draw(guikit::CDrawContext*) { setDirty(false); }

guikit::MouseGesture CDragStrip::mouse(guikit::CDrawContext* context, guikit::CPoint& where) {
    if (!(context->getMouseButtons() & guikit::kLButton)) return nullptr;
    return acceleratedDrag(*this, context, where);
}

CModeSwitch::CModeSwitch(const guikit::CRect& size, guikit::CControlListener* listener, int tag, int frameCount,
                         int frameHeight, int positions, guikit::CBitmap* background, const guikit::CPoint& offset,
                         std::function<void(int)> clicked)
    : guikit::CHorizontalSwitch(size, listener, tag, frameCount, frameHeight, positions, background, offset),
      clicked_(std::move(clicked)) {}

guikit::MouseGesture CModeSwitch::mouse(guikit::CDrawContext* context, guikit::CPoint& where) {
    const int buttons = context->getMouseButtons();
    // Reported before the switch's own handling: Shift alone gives 1, Alt alone 2 and both 3.
    clicked_(((buttons & guikit::kShift) ? 1 : 0) + ((buttons & guikit::kAlt) ? 2 : 0));
    return guikit::CHorizontalSwitch::mouse(context, where);
}

CStepButton::CStepButton(const guikit::CRect& size, guikit::CControlListener* listener, int tag, int frameHeight,
                         guikit::CBitmap* background, const guikit::CPoint& offset)
    : guikit::CKickButton(size, listener, tag, frameHeight, background, offset) {}

guikit::MouseGesture CStepButton::mouse(guikit::CDrawContext* context, guikit::CPoint& where) {
    const int buttons = context->getMouseButtons();
    step_ = 1.0f;
    // Later checks win, so Control gives 100 even with Shift held.
    if (buttons & guikit::kShift) step_ = 10.0f;
    if (buttons & guikit::kControl) step_ = 100.0f;
    if (!(buttons & guikit::kLButton)) return nullptr;
    // Reads the buttons again. If they are already released, the click goes out as a pulse, first
    // the toggled value and then 0, with no gesture.
    if (context->getMouseButtons() == 0) {
        value_ = value_ == 0.0f ? 1.0f : 0.0f;
        notify(context);
        value_ = 0.0f;
        notify(context);
        return nullptr;
    }
    beginEdit();
    // Pressed while the pointer (read at the step before) is on the button;
    // the press always ends with 0.
    auto stepOnce = [this, entry = value_.load(), where](guikit::CDrawContext* now) mutable {
        const int held = now->getMouseButtons();
        // With the pointer on the button it sends the opposite of the entry value; off the button
        // it sends the entry value.
        value_ = size_.pointInside(where) ? (entry == 0.0f ? 1.0f : 0.0f) : entry;
        notifyIfDirty(now);
        now->getMouseLocation(where);
        return (held & guikit::kLButton) != 0;
    };
    auto finish = [this](guikit::CDrawContext* now) {
        endEdit();
        value_ = 0.0f;
        notify(now);
    };
    // Runs the first step at once. If the button is already up by then, finish ends the bracket
    // and sends 0 immediately.
    if (stepOnce(context)) return guikit::followMouse(std::move(stepOnce), std::move(finish));
    finish(context);
    return nullptr;
}

}  // namespace corvane
