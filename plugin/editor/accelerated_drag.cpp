#include "plugin/editor/accelerated_drag.h"

#include <algorithm>
#include <cmath>

void acceleratedDrag(CControl& control, CDrawContext* context, const CPoint& click) {
    const float span = control.getMax() - control.getMin();
    int remembered = context->getMouseButtons();
    float k = span / ((remembered & kShift) ? 4000.0f : 1000.0f);
    float entry = control.getValue();
    const CPoint anchor = click;

    control.notify(context);
    CPoint p;
    context->getMouseLocation(p);
    control.doIdleStuff();
    control.beginEdit();

    CPoint last = p;
    int x = p.x;
    const int y = p.y;  // the vertical accumulator stays where the drag began
    int buttons;
    do {
        buttons = context->getMouseButtons();
        float d = float(2 * (last.y - p.y) + (p.x - last.x));
        last = p;
        d = std::copysign(std::pow(std::fabs(d), 1.4f), d);
        x = int(float(x) + d);
        const float diff = float(anchor.y - y) + float(x - anchor.x) * 0.5f;
        if (buttons != remembered) {
            const float k2 = span / ((buttons & kShift) ? 5000.0f : 1000.0f);
            entry += (k - k2) * diff;
            k = k2;
            remembered = buttons;
        }
        control.setValue(std::clamp(entry + diff * k, control.getMin(), control.getMax()));
        control.notifyIfDirty(context);
        context->getMouseLocation(p);
        control.doIdleStuff();
    } while (buttons & kLButton);
    control.endEdit();
}
