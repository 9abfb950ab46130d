#include "plugin/editor/accelerated_drag.h"

#include <algorithm>
#include <cmath>
#include <utility>

MouseGesture acceleratedDrag(CControl& control, CDrawContext* context, const CPoint& click) {
    const float span = control.getMax() - control.getMin();
    const int buttons = context->getMouseButtons();
    float k = span / ((buttons & kShift) ? 4000.0f : 1000.0f);
    control.notify(context);
    CPoint p;
    context->getMouseLocation(p);
    // Each step reads the buttons now and moves by the pointer position read
    // at the step before. The vertical accumulator stays where the drag began.
    auto step = [&control, span, remembered = buttons, k, entry = control.getValue(), anchor = click, p, last = p,
                 x = p.x, y = p.y, begun = false](CDrawContext* context) mutable {
        if (!begun) {
            control.beginEdit();
            begun = true;
        }
        const int buttons = context->getMouseButtons();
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
        return (buttons & kLButton) != 0;
    };
    return followMouse(std::move(step), [&control](CDrawContext*) { control.endEdit(); });
}
