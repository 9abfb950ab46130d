// Draws Corvane's bitmaps: the front and rear panels and every control strip,
// in the sizes, frame counts and colour depths the editor expects, and writes
// them as .bmp files (plus .png previews with --preview).
//
// Usage: corvane-artwork OUTPUT_FOLDER [--preview PNG_FOLDER]
#include <cstdio>
#include <map>
#include <string>

#include "plugin/editor/panel_layout.h"
#include "tools/artwork/generator_command.h"
#include "tools/artwork/control_art.h"
#include "tools/artwork/panels.h"
#include "tools/artwork/style.h"

namespace {

const LayoutRow* rowOfBitmap(int id) {
    for (const LayoutRow& row : kLayout)
        if (row.bitmap == id) return &row;
    return nullptr;
}

Canvas drawBitmap(const BitmapSpec& shape, const Canvas& front, const style::Fonts& fonts) {
    if (shape.id == kBmpFrontPanel) return front;
    if (shape.id == kBmpRearPanel) return drawRearPanel(fonts);
    const LayoutRow* row = rowOfBitmap(shape.id);
    const int frameHeight = shape.height / shape.frames;
    const Canvas ground = front.crop(row ? row->left : 0, row ? row->top : 0, shape.width, frameHeight);
    switch (shape.id) {
    case kBmpModeSwitch:
        return slideSwitchStrip(ground);
    case kBmpStepDown:
        return stepperStrip(ground, false);
    case kBmpStepUp:
        return stepperStrip(ground, true);
    case kBmpMeter:
        return meterStrip(ground, shape.frames);
    case kBmpDigit1:
    case kBmpDigit2:
    case kBmpDigit3:
    case kBmpDigit4:
        return digitStrip(ground, shape.frames);
    case kBmpLamps:
        return modeLampStrip(ground);
    case kBmpBypassLamp:
        return lampStrip(ground, shape.frames, style::kLampRed);
    case kBmpOscLamp:
        return lampStrip(ground, shape.frames, style::kLampAmber);
    case kBmpPower:
        return buttonStrip(ground, style::kLampGreen);
    default:
        break;
    }
    if (shape.frames == 2) return buttonStrip(ground, style::kLampRed);
    return knobStrip(ground, shape.frames);
}

}  // namespace

int main(int argc, char** argv) {
    GeneratorFolders folders;
    if (!parseGeneratorArgs(argc, argv, folders)) return 2;
    const style::Fonts fonts;
    if (!fonts.ok()) {
        std::fprintf(stderr, "the DejaVu fonts are missing (apt-get install fonts-dejavu-core)\n");
        return 1;
    }
    const Canvas front = drawFrontPanel(fonts);
    for (const BitmapSpec& shape : kBitmapSpecs) {
        const Canvas image = drawBitmap(shape, front, fonts);
        if (image.width() != shape.width || image.height() != shape.height) {
            std::fprintf(stderr, "bitmap %d came out %d by %d\n", shape.id, image.width(), image.height());
            return 1;
        }
        if (!writeBitmap(folders, shape.id, image, shape.trueColour)) return 1;
    }
    return 0;
}
