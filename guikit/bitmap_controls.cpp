#include "guikit/bitmap_controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace guikit {

CFramedControl::CFramedControl(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                               CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background),
      frameCount(std::max(frameCount, 1)),
      frameHeight(frameHeight),
      offset(offset) {}

void CFramedControl::draw(CDrawContext* context) {
    if (background) {
        const int frame = std::clamp(frameIndex(), 0, frameCount - 1);
        background->draw(context, size, {offset.x, offset.y + frame * frameHeight});
    }
    setDirty(false);
}

int CMovieBitmap::frameIndex() const {
    if (!(value > 0.0f)) return 0;
    const float v = std::min(value.load(), 1.0f);
    return int(v * float(frameCount - 1) + 0.5f);
}

int CAnimKnob::frameIndex() const {
    const float v = std::clamp(value.load(), 0.0f, 1.0f);
    return int(v * float(frameCount - 1));
}

float CAnimKnob::valueFromPoint(const CPoint& where) const {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kStart = 225.0;  // degrees, counter-clockwise from the right: value 0
    constexpr double kSweep = 270.0;
    const double dx = where.x - size.width() / 2.0;
    const double dy = size.height() / 2.0 - where.y;
    double turned = kStart - std::atan2(dy, dx) * 180.0 / kPi;  // clockwise from the start
    turned = std::fmod(turned + 360.0, 360.0);
    double fraction;
    if (turned <= kSweep)
        fraction = turned / kSweep;
    else  // the gap at the bottom: the nearer end
        fraction = turned < kSweep + (360.0 - kSweep) / 2 ? 1.0 : 0.0;
    return float(vmin + fraction * (vmax - vmin));
}

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int tag, CBitmap* background)
    : CFramedControl(size, listener, tag, 2, size.height(), background, {}) {}

MouseGesture COnOffButton::mouse(CDrawContext* context, CPoint&) {
    if (!(context->getMouseButtons() & kLButton)) return nullptr;
    value = int(value) == 0 ? 1.0f : 0.0f;
    update(context);
    notify(context);
    return nullptr;
}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, int tag, int frameHeight, CBitmap* background,
                         const CPoint& offset)
    : CFramedControl(size, listener, tag, 2, frameHeight, background, offset) {}

CHorizontalSwitch::CHorizontalSwitch(const CRect& size, CControlListener* listener, int tag, int frameCount,
                                     int frameHeight, int positions, CBitmap* background, const CPoint& offset)
    : CFramedControl(size, listener, tag, frameCount, frameHeight, background, offset),
      positions(std::max(positions, 2)) {}

int CHorizontalSwitch::frameIndex() const {
    const float span = vmax - vmin;
    const float v = span > 0.0f ? (value - vmin) / span : 0.0f;
    return int(v * float(positions - 1) + 0.5f);
}

MouseGesture CHorizontalSwitch::mouse(CDrawContext* context, CPoint& where) {
    const int buttons = context->getMouseButtons();
    if (!(buttons & kLButton)) return nullptr;
    if (buttons & kControl) {
        value = defaultValue;
        notifyIfDirty(context);
        return nullptr;
    }
    const int width = background ? background->getWidth() : size.width();
    const int segment = std::max(width / positions, 1);
    // Each step follows the pointer's place read at the step before.
    auto step = [this, segment, where](CDrawContext* context) mutable {
        const int buttons = context->getMouseButtons();
        const int p = std::clamp((where.x - size.left) / segment, 0, positions - 1);
        value = vmin + float(p) / float(positions - 1) * (vmax - vmin);
        notifyIfDirty(context);
        context->getMouseLocation(where);
        return (buttons & kLButton) != 0;
    };
    if (!step(context)) return nullptr;
    return followMouse(std::move(step));
}

}  // namespace guikit
