// Draws Corvane's bitmaps: the front and rear panels and every control strip,
// in the sizes, frame counts and colour depths the editor expects, and writes
// them as .bmp files (plus .png previews with --preview).
//
// Usage: corvane-artwork OUTPUT_FOLDER [--preview PNG_FOLDER]
#include <cstdio>
#include <map>
#include <string>

#include "plugin/editor/panel_layout.h"
#include "tools/artwork/control_art.h"
#include "tools/artwork/generator_command.h"
#include "tools/artwork/panels.h"
#include "tools/artwork/style.h"

namespace {

// Returns the first layout row that shows bitmap id, or null when no row uses it.
const corvane::LayoutRow* rowOfBitmap(int id) {
    for (const corvane::LayoutRow& row : corvane::kLayout)
        if (row.bitmap == id) return &row;
    return nullptr;
}

// The front panel is returned as already drawn, and the rear panel is drawn fresh. Every other
// bitmap is a control strip built on the piece of panel under its control.
Canvas drawBitmap(const corvane::BitmapSpec& shape, const Canvas& front, const style::Fonts& fonts) {
    if (shape.id == corvane::kBmpFrontPanel) return front;
    if (shape.id == corvane::kBmpRearPanel) return drawRearPanel(fonts);
    const corvane::LayoutRow* row = rowOfBitmap(shape.id);
    const int frameHeight = shape.height / shape.frames;
    // The ground is one frame tall, taken from the row's top left corner; a bitmap with no row
    // takes its ground from the panel's top left corner.
    const Canvas ground = front.crop(row ? row->left : 0, row ? row->top : 0, shape.width, frameHeight);
    switch (shape.id) {
    case corvane::kBmpModeSwitch:
        return slideSwitchStrip(ground);
    case corvane::kBmpStepDown:
        return stepperStrip(ground, false);
    case corvane::kBmpStepUp:
        return stepperStrip(ground, true);
    case corvane::kBmpMeter:
        return meterStrip(ground, shape.frames);
    case corvane::kBmpDigit1:
    case corvane::kBmpDigit2:
    case corvane::kBmpDigit3:
    case corvane::kBmpDigit4:
        return digitStrip(ground, shape.frames);
    case corvane::kBmpLamps:
        return modeLampStrip(ground);
    case corvane::kBmpBypassLamp:
        return lampStrip(ground, shape.frames, style::kLampRed);
    case corvane::kBmpOscLamp:
        return lampStrip(ground, shape.frames, style::kLampAmber);
    case corvane::kBmpPower:
        return buttonStrip(ground, style::kLampGreen);
    default:
        break;
    }
    // Any other two-frame bitmap becomes a red-lamp push button, and everything left over is drawn
    // as a knob strip.
    if (shape.frames == 2) return buttonStrip(ground, style::kLampRed);
    return knobStrip(ground, shape.frames);
}

}  // namespace

int main(int argc, char** argv) {
    GeneratorFolders folders;
    // The exit code is 2 for bad arguments, and 1 for missing fonts, a size mismatch or a failed
    // write.
    if (!parseGeneratorArgs(argc, argv, folders)) return 2;
    const style::Fonts fonts;
    if (!fonts.ok()) {
        std::fprintf(stderr, "the DejaVu fonts are missing (apt-get install fonts-dejavu-core)\n");
        return 1;
    }
    const Canvas front = drawFrontPanel(fonts);
    for (const corvane::BitmapSpec& shape : corvane::kBitmapSpecs) {
        const Canvas image = drawBitmap(shape, front, fonts);
        // Strips are frame height times frame count. So a height that frames doesn't divide (100
        // with 3 frames gives 33-px frames and a 99-px strip) comes out the wrong size and stops
        // the run. So does a fixed-count strip, such as the eight-frame mode lamps, whose spec
        // holds another count.
        if (image.width() != shape.width || image.height() != shape.height) {
            std::fprintf(stderr, "bitmap %d came out %d by %d\n", shape.id, image.width(), image.height());
            return 1;
        }
        if (!writeBitmap(folders, shape.id, image, shape.trueColour)) return 1;
    }
    return 0;
}
