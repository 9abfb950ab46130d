#include "plugin/editor/custom_controls.h"

#include <utility>

#include "plugin/editor/aeff_gui_editor.h"
#include "plugin/editor/accelerated_drag.h"

CAccelKnob::CAccelKnob(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                       CBitmap* background, const CPoint& offset)
    : CAnimKnob(size, listener, tag, frameCount, frameHeight, background, offset) {}

MouseGesture CAccelKnob::mouse(CDrawContext* context, CPoint& where) {
    if (!mouseEnabled) return nullptr;
    const int buttons = context->getMouseButtons();
    if (!(buttons & kLButton)) return nullptr;
    if (buttons == (kLButton | kControl)) {
        value = defaultValue;
        notifyIfDirty(context);
        return nullptr;
    }
    const bool linearMode = AEffGUIEditor::getKnobMode() == kLinearMode;
    const bool alt = (buttons & kAlt) != 0;
    if (linearMode != alt) return acceleratedDrag(*this, context, where);
    return circularDrag(context, where);
}

MouseGesture CAccelKnob::circularDrag(CDrawContext* context, const CPoint& where) {
    const CPoint corner(size.left, size.top);
    float old = valueFromPoint({where.x - corner.x, where.y - corner.y});
    notify(context);
    CPoint p;
    context->getMouseLocation(p);
    // Each step follows the angle of the pointer read at the step before; a
    // jump across the gap at the bottom leaves the value at the end it left.
    auto step = [this, corner, old, p, begun = false](CDrawContext* context) mutable {
        if (!begun) {
            beginEdit();
            begun = true;
        }
        const float half = (vmax - vmin) / 2;
        const int buttons = context->getMouseButtons();
        value = valueFromPoint({p.x - corner.x, p.y - corner.y});
        if (old - value > half)
            value = vmax;
        else if (value - old > half)
            value = vmin;
        else
            old = value;
        notifyIfDirty(context);
        context->getMouseLocation(p);
        return (buttons & kLButton) != 0;
    };
    return followMouse(std::move(step), [this](CDrawContext*) { endEdit(); });
}

CDragStrip::CDragStrip(const CRect& size, CControlListener* listener, int tag) : CControl(size, listener, tag) {}

void CDragStrip::draw(CDrawContext*) { setDirty(false); }

MouseGesture CDragStrip::mouse(CDrawContext* context, CPoint& where) {
    if (!mouseEnabled || !(context->getMouseButtons() & kLButton)) return nullptr;
    return acceleratedDrag(*this, context, where);
}

CModeSwitch::CModeSwitch(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                         int positions, CBitmap* background, const CPoint& offset)
    : CHorizontalSwitch(size, listener, tag, frameCount, frameHeight, positions, background, offset) {}

MouseGesture CModeSwitch::mouse(CDrawContext* context, CPoint& where) {
    const int buttons = context->getMouseButtons();
    modifierCode = ((buttons & kShift) ? 1 : 0) + ((buttons & kAlt) ? 2 : 0);
    return CHorizontalSwitch::mouse(context, where);
}

CStepButton::CStepButton(const CRect& size, CControlListener* listener, int tag, int frameHeight,
                         CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, frameHeight, background, offset) {}

MouseGesture CStepButton::mouse(CDrawContext* context, CPoint& where) {
    if (!mouseEnabled) return nullptr;
    const int buttons = context->getMouseButtons();
    step = 1.0f;
    if (buttons & kShift) step = 10.0f;
    if (buttons & kControl) step = 100.0f;
    if (!(buttons & kLButton)) return nullptr;
    if (context->getMouseButtons() == 0) {
        value = value == 0.0f ? 1.0f : 0.0f;
        notify(context);
        value = 0.0f;
        notify(context);
        return nullptr;
    }
    beginEdit();
    // Pressed while the pointer (read at the step before) is on the button;
    // the press always ends with 0.
    auto stepOnce = [this, entry = value.load(), where](CDrawContext* context) mutable {
        const int buttons = context->getMouseButtons();
        value = size.pointInside(where) ? (entry == 0.0f ? 1.0f : 0.0f) : entry;
        notifyIfDirty(context);
        context->getMouseLocation(where);
        return (buttons & kLButton) != 0;
    };
    auto finish = [this](CDrawContext* context) {
        endEdit();
        value = 0.0f;
        notify(context);
    };
    if (stepOnce(context)) return followMouse(std::move(stepOnce), std::move(finish));
    finish(context);
    return nullptr;
}
