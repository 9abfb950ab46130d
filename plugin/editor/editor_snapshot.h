// What the editor shows for an effect, rendered without a window: for
// `corvane-render --editor-png` and the tests.
#pragma once

#include "guikit/pixel_buffer.h"

class CorvaneEffect;

// Opens the effect's editor headless (unless it is open already), runs two
// idle steps so that every display is drawn, and returns the picture. Empty
// when the effect has no editor.
PixelBuffer renderEditor(CorvaneEffect& effect);
