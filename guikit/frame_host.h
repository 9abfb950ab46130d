// The platform side of a frame: shows its pixels, reports the mouse, and lets
// pending events through, at idle or while a modal loop tracks the mouse.
#pragma once

#include "guikit/geometry.h"

namespace guikit {

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // The frame's pixels inside `area` changed.
    virtual void present(const CRect& area) = 0;
    // Inside modal mouse-tracking loops: paint messages and input move on.
    virtual void pumpEvents() = 0;
    // At the frame's idle, before drawing: a presenter that gets its window's
    // events from its own connection handles them here.
    virtual void idle() {}
    virtual int mouseButtons() = 0;      // MouseButtons bits
    virtual CPoint mouseLocation() = 0;  // frame coordinates
};

}  // namespace guikit
