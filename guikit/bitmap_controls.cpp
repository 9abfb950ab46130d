/*
 * Bitmap controls that show their value as one frame of a vertically stacked strip. CFramedControl
 * draws whichever frame a subclass's frameIndex picks, and each subclass maps value_ to a frame in
 * its own way. Mouse handlers change value_ and notify the listener. Only the switch returns a
 * gesture: a step that followMouse repeats while the left button stays down.
 */
#include "guikit/bitmap_controls.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace guikit {

CFramedControl::CFramedControl(const CRect& size, CControlListener* listener, int tag, int frameCount, int frameHeight,
                               CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background),
      frameCount_(std::max(frameCount, 1)),
      frameHeight_(frameHeight),
      offset_(offset) {}

void CFramedControl::draw(CDrawContext* context) {
    if (background_) {
        // The clamp keeps the source inside the strip; with frame height 20, index 3 draws from
        // offset.y + 60.
        const int frame = std::clamp(frameIndex(), 0, frameCount_ - 1);
        background_->draw(context, size_, {offset_.x, offset_.y + frame * frameHeight_});
    }
    setDirty(false);
}

int CMovieBitmap::frameIndex() const {
    // NaN and non-positive values show frame 0; others round, so 0.5 over 5 frames gives 2.5,
    // frame 2.
    if (!(value_ > 0.0f)) return 0;
    const float v = std::min(value_.load(), 1.0f);
    return int(v * float(frameCount_ - 1) + 0.5f);
}

int CAnimKnob::frameIndex() const {
    const float v = std::clamp(value_.load(), 0.0f, 1.0f);
    // Truncates: over 10 frames 0.99 gives 8.91, frame 8; only 1.0 reaches the last frame.
    return int(v * float(frameCount_ - 1));
}

float CAnimKnob::valueFromPoint(const CPoint& where) const {
    constexpr double kPi = 3.14159265358979323846;
    constexpr double kStart = 225.0;  // degrees, counter-clockwise from the right: value 0
    constexpr double kSweep = 270.0;
    const double dx = where.x - size_.width() / 2.0;
    const double dy = size_.height() / 2.0 - where.y;
    // A pointer straight above the centre gives atan2 90 degrees, so turned is 135 and the
    // fraction is 0.5.
    double turned = kStart - std::atan2(dy, dx) * 180.0 / kPi;  // clockwise from the start
    turned = std::fmod(turned + 360.0, 360.0);
    double fraction;
    // Beyond the 270-degree sweep lies the bottom gap; before its middle at 315 the maximum is
    // nearer, after it the start.
    if (turned <= kSweep)
        fraction = turned / kSweep;
    else  // the gap at the bottom: the nearer end
        fraction = turned < kSweep + (360.0 - kSweep) / 2 ? 1.0 : 0.0;
    return float(vmin_ + fraction * (vmax_ - vmin_));
}

COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, int tag, CBitmap* background)
    : CFramedControl(size, listener, tag, 2, size.height(), background, {}) {}

MouseGesture COnOffButton::mouse(CDrawContext* context, CPoint&) {
    if (!(context->getMouseButtons() & kLButton)) return nullptr;
    value_ = int(value_) == 0 ? 1.0f : 0.0f;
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
      positions_(std::max(positions, 2)) {}

int CHorizontalSwitch::frameIndex() const {
    const float span = vmax_ - vmin_;
    const float v = span > 0.0f ? (value_ - vmin_) / span : 0.0f;
    // Rounds to the nearest position: with vmin_ 0, vmax_ 1 and 3 positions, 0.6 gives 1.7,
    // position 1.
    return int(v * float(positions_ - 1) + 0.5f);
}

MouseGesture CHorizontalSwitch::mouse(CDrawContext* context, CPoint& where) {
    const int buttons = context->getMouseButtons();
    if (!(buttons & kLButton)) return nullptr;
    if (buttons & kControl) {
        value_ = defaultValue_;
        notifyIfDirty(context);
        return nullptr;
    }
    const int width = background_ ? background_->getWidth() : size_.width();
    // Kept at least 1 so a bitmap narrower than positions_ cannot divide by zero.
    const int segment = std::max(width / positions_, 1);
    // Each step follows the pointer's place read at the step before.
    auto step = [this, segment, where](CDrawContext* now) mutable {
        const int held = now->getMouseButtons();
        // With width 90 and 3 positions each segment is 30 pixels; x 65 past size_.left picks
        // position 2, vmax_.
        const int p = std::clamp((where.x - size_.left) / segment, 0, positions_ - 1);
        value_ = vmin_ + float(p) / float(positions_ - 1) * (vmax_ - vmin_);
        notifyIfDirty(now);
        now->getMouseLocation(where);
        // Once the button is up this returns false, which ends the gesture.
        return (held & kLButton) != 0;
    };
    // The first step runs at once; a press already released needs no gesture.
    if (!step(context)) return nullptr;
    return followMouse(std::move(step));
}

}  // namespace guikit
