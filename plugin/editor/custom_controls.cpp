#include "plugin/editor/custom_controls.h"

#include "guikit/aeff_gui_editor.h"
#include "plugin/editor/accelerated_drag.h"

CAccelKnob::CAccelKnob(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                       CBitmap* background, const CPoint& offset)
    : CAnimKnob(size, listener, tag, frameCount, frameHeight, background, offset) {}

void CAccelKnob::mouse(CDrawContext* context, CPoint& where) {
    if (!mouseEnabled) return;
    const int buttons = context->getMouseButtons();
    if (!(buttons & kLButton)) return;
    if (buttons == (kLButton | kControl)) {
        value = defaultValue;
        notifyIfDirty(context);
        return;
    }
    const bool linearMode = AEffGUIEditor::getKnobMode() == kLinearMode;
    const bool alt = (buttons & kAlt) != 0;
    if (linearMode != alt)
        acceleratedDrag(*this, context, where);
    else
        circularDrag(context, where);
}

void CAccelKnob::circularDrag(CDrawContext* context, const CPoint& where) {
    const float half = (vmax - vmin) / 2;
    const CPoint corner(size.left, size.top);
    float old = valueFromPoint({where.x - corner.x, where.y - corner.y});
    notify(context);
    CPoint p;
    context->getMouseLocation(p);
    doIdleStuff();
    beginEdit();
    int buttons;
    do {
        buttons = context->getMouseButtons();
        value = valueFromPoint({p.x - corner.x, p.y - corner.y});
        if (old - value > half)
            value = vmax;
        else if (value - old > half)
            value = vmin;
        else
            old = value;
        notifyIfDirty(context);
        context->getMouseLocation(p);
        doIdleStuff();
    } while (buttons & kLButton);
    endEdit();
}

CDragStrip::CDragStrip(const CRect& size, CControlListener* listener, int tag) : CControl(size, listener, tag) {}

void CDragStrip::draw(CDrawContext*) { setDirty(false); }

void CDragStrip::mouse(CDrawContext* context, CPoint& where) {
    if (!mouseEnabled || !(context->getMouseButtons() & kLButton)) return;
    acceleratedDrag(*this, context, where);
}

CModeSwitch::CModeSwitch(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                         int positions, CBitmap* background, const CPoint& offset)
    : CHorizontalSwitch(size, listener, tag, frameCount, frameHeight, positions, background, offset) {}

void CModeSwitch::mouse(CDrawContext* context, CPoint& where) {
    const int buttons = context->getMouseButtons();
    modifierCode = ((buttons & kShift) ? 1 : 0) + ((buttons & kAlt) ? 2 : 0);
    CHorizontalSwitch::mouse(context, where);
}

CStepButton::CStepButton(const CRect& size, CControlListener* listener, int tag, int frameHeight,
                         CBitmap* background, const CPoint& offset)
    : CKickButton(size, listener, tag, frameHeight, background, offset) {}

void CStepButton::mouse(CDrawContext* context, CPoint& where) {
    if (!mouseEnabled) return;
    int buttons = context->getMouseButtons();
    step = 1.0f;
    if (buttons & kShift) step = 10.0f;
    if (buttons & kControl) step = 100.0f;
    if (!(buttons & kLButton)) return;
    const float entry = value;
    if (context->getMouseButtons() != 0) {
        beginEdit();
        do {
            buttons = context->getMouseButtons();
            value = size.pointInside(where) ? (entry == 0.0f ? 1.0f : 0.0f) : entry;
            notifyIfDirty(context);
            context->getMouseLocation(where);
            doIdleStuff();
        } while (buttons & kLButton);
        endEdit();
    } else {
        value = value == 0.0f ? 1.0f : 0.0f;
        notify(context);
    }
    value = 0.0f;
    notify(context);
}
