// Strips of control frames. Each frame starts from `ground`, the piece of the
// front panel the control covers, so the controls blend into the panel.
#pragma once

#include "tools/artwork/canvas.h"

// Knob pointing at value k / (frames - 1) in frame k.
Canvas knobStrip(const Canvas& ground, int frames);
// Push button: frame 0 up and dark, frame 1 pressed with its lamp lit.
Canvas buttonStrip(const Canvas& ground, Colour lamp);
// Stepper: frame 0 released, frame 1 pressed; the arrow points down or up.
Canvas stepperStrip(const Canvas& ground, bool arrowUp);
// Two-position slide switch: frame 0 left, frame 1 right.
Canvas slideSwitchStrip(const Canvas& ground);
// Five lamps lighting from the bottom over `frames` frames.
Canvas meterStrip(const Canvas& ground, int frames);
// Seven-segment digit: frames 0-9 the digits, then all segments dark.
Canvas digitStrip(const Canvas& ground, int frames);
// Three lamps: frame k lights the top for bit 4, middle for 2, bottom for 1.
Canvas modeLampStrip(const Canvas& ground);
// A jewel lamp from dark (frame 0) to bright (last frame).
Canvas lampStrip(const Canvas& ground, int frames, Colour lit);
