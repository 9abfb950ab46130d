// The two full-size pictures: the front panel (the editor's background, with
// all lettering, scales and recesses) and the rear panel of the about screen.
#pragma once

#include "tools/artwork/canvas.h"
#include "tools/artwork/style.h"

Canvas drawFrontPanel(const style::Fonts& fonts);
Canvas drawRearPanel(const style::Fonts& fonts);
