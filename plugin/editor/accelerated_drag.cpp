/*
 * Builds the gesture for an accelerated linear drag on any control. Each event of the returned
 * gesture sets the value from a running sum of power-shaped pointer movement, measured from the
 * click. The gesture's finish closes the edit bracket that the first step opened.
 */
#include "plugin/editor/accelerated_drag.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace corvane {

guikit::MouseGesture acceleratedDrag(guikit::CControl& control, guikit::CDrawContext* context,
                                     const guikit::CPoint& click) {
    const float span = control.getMax() - control.getMin();
    const int buttons = context->getMouseButtons();
    // k is the value per unit of accumulated movement. For a span of 1, one unit moves 0.001, or
    // 0.00025 when Shift is held at the click.
    float k = span / ((buttons & guikit::kShift) ? 4000.0f : 1000.0f);
    control.notify(context);
    guikit::CPoint p;
    context->getMouseLocation(p);
    // Each step reads the buttons now and moves by the pointer position read
    // at the step before. The vertical accumulator stays where the drag began.
    auto step = [&control, span, remembered = buttons, k, entry = control.getValue(), anchor = click, p, last = p,
                 x = p.x, y = p.y, begun = false](guikit::CDrawContext* now) mutable {
        if (!begun) {
            control.beginEdit();
            begun = true;
        }
        const int held = now->getMouseButtons();
        // Upward movement counts double and rightward movement counts once, so both raise the
        // value.
        float d = float(2 * (last.y - p.y) + (p.x - last.x));
        last = p;
        // Accelerates while keeping the sign: a delta of 8 becomes 8^1.4, about 18.4, and a delta
        // of 1 stays 1.
        d = std::copysign(std::pow(std::fabs(d), 1.4f), d);
        x = int(float(x) + d);
        const float diff = float(anchor.y - y) + float(x - anchor.x) * 0.5f;
        if (held != remembered) {
            const float k2 = span / ((held & guikit::kShift) ? 5000.0f : 1000.0f);
            // Rebases entry so that entry + diff * k is unchanged under the new k, so pressing or
            // releasing Shift mid-drag does not make the value jump.
            entry += (k - k2) * diff;
            k = k2;
            remembered = held;
        }
        control.setValue(std::clamp(entry + diff * k, control.getMin(), control.getMax()));
        control.notifyIfDirty(now);
        now->getMouseLocation(p);
        return (held & guikit::kLButton) != 0;
    };
    return guikit::followMouse(std::move(step), [&control](guikit::CDrawContext*) { control.endEdit(); });
}

}  // namespace corvane
