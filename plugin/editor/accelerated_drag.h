// The accelerated drag shared by the knobs and the drag strips: movement is
// counted twice vertically, raised to the power 1.4 per event, and scaled to
// the control's span over 1000 steps (4000 with Shift at the click, 5000 when
// Shift is pressed during the drag), without a jump when the scale changes.
#pragma once

#include "guikit/cview.h"

namespace corvane {

// Starts the drag at `click`; the gesture's steps move the value.
guikit::MouseGesture acceleratedDrag(guikit::CControl& control, guikit::CDrawContext* context,
                                     const guikit::CPoint& click);

}  // namespace corvane
