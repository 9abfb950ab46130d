// The frame's platform side without a window system: the frame's buffer is
// the picture, and mouse gestures are scripted as a sequence of states.
#pragma once

#include <deque>
#include <vector>

#include "guikit/frame_host.h"

namespace guikit {

class CFrame;

struct MouseState {
    CPoint where;
    int buttons = 0;  // MouseButtons bits
};

class HeadlessHost : public FrameHost {
public:
    explicit HeadlessHost(CFrame& frame) : frame_(frame) {}

    // One gesture: the click in `states[0]`, then one state per pass of the
    // control's tracking loop (each pump moves to the next state; a control
    // reads the pointer before pumping, so it acts on a state's position one
    // pass later, together with the next state's buttons). After the last
    // state all buttons are up.
    void gesture(const std::vector<MouseState>& states);

    void present(const CRect&) override {}
    void pumpEvents() override;
    int mouseButtons() override { return now_.buttons; }
    CPoint mouseLocation() override { return now_.where; }

private:
    CFrame& frame_;
    MouseState now_;
    std::deque<MouseState> pending_;
};

// The headless host of `frame`, or null when the frame has a window.
HeadlessHost* headlessHost(CFrame& frame);

}  // namespace guikit
