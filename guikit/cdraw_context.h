// What a view draws into and asks about the mouse: the frame's pixel buffer
// with a clip rectangle, and the live mouse-button and modifier state.
#pragma once

#include "guikit/geometry.h"
#include "guikit/pixel_buffer.h"

namespace guikit {

class CFrame;

enum MouseButtons {
    kLButton = 1,
    kMButton = 2,
    kRButton = 4,
    kShift = 8,
    kControl = 16,
    kAlt = 32,
};

class CDrawContext {
public:
    CDrawContext(CFrame* frame, PixelBuffer* target);

    // Buttons and modifier keys held now (MouseButtons bits).
    int getMouseButtons();
    // The pointer in frame coordinates.
    void getMouseLocation(CPoint& where);

    void setClipRect(const CRect& clip) { clip_ = clip; }
    const CRect& getClipRect() const { return clip_; }
    PixelBuffer& target() { return *target_; }
    CFrame* getFrame() const { return frame_; }

private:
    CFrame* frame_;
    PixelBuffer* target_;
    CRect clip_;
};

}  // namespace guikit
