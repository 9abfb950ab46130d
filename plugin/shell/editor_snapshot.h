// What the editor shows for an effect, rendered without a window: for
// `corvane-render --editor-png` and the tests.
#pragma once

#include "guikit/pixel_buffer.h"
#include "vst2/vst2.h"

namespace corvane {

class CorvaneEffect;

// Opens the effect's editor headless (unless it is open already), runs two
// idle steps so that every display is drawn, and returns the picture. Empty
// when the effect has no editor.
guikit::PixelBuffer renderEditor(CorvaneEffect& effect);

// The same for a Corvane loaded by a host (any module): a Corvane of this
// module takes the loaded one's program and parameters and is rendered.
guikit::PixelBuffer renderEditorOf(vst2::AEffect& loaded);

}  // namespace corvane
