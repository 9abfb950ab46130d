/*
 * Plays back a scripted gesture: the first state is the click, and each pump of the modal tracking
 * loop moves to the next state until the script runs out.
 */
#include "guikit/headless_host.h"

#include "guikit/cframe.h"

namespace guikit {

void HeadlessHost::gesture(const std::vector<MouseState>& states) {
    if (states.empty()) return;
    now_ = states.front();
    pending_.assign(states.begin() + 1, states.end());
    frame_.mouseDown(now_.where);
    frame_.runTrackingLoop();
    pending_.clear();
    // Buttons are left up after the gesture, so later reads see nothing held.
    now_.buttons = 0;
}

void HeadlessHost::pumpEvents() {
    if (pending_.empty()) {
        now_.buttons = 0;  // the script is over: everything released
        return;
    }
    now_ = pending_.front();
    pending_.pop_front();
}

HeadlessHost* headlessHost(CFrame& frame) { return dynamic_cast<HeadlessHost*>(&frame.host()); }

}  // namespace guikit
