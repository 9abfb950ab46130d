/*
 * Paints the 870 by 85 rear panel shown on the about screen, all at fixed coordinates. It has its
 * own hammertone face and walnut cheeks, screws, a mains inlet and fuse, vent slots, audio jacks,
 * a paper label and caution text. jack, vents and label are small helpers that drawRearPanel calls
 * in turn, each drawing over what came before.
 */
#include <cmath>

#include "tools/artwork/panels.h"

namespace {

using namespace style;

constexpr int kWidth = 870;
constexpr int kHeight = 85;

// The outer ring uses the knobs' top-left lighting, bright toward the upper left and dark toward
// the lower right; the name sits 17 px below the centre.
void jack(Canvas& c, const Fonts& f, float cx, float cy, const char* name) {
    c.fillCircle(cx, cy, 8.5f, [&](float px, float py) {
        const float t = std::clamp(((px - cx) * -0.6f + (py - cy) * -0.8f) / 8.5f * 0.5f + 0.5f, 0.0f, 1.0f);
        return mix(rgb(0x5b5850), rgb(0xe0dcd0), t);
    });
    c.fillCircle(cx, cy, 5.5f, solid(rgb(0x2a2925)));
    c.fillCircle(cx, cy, 3.2f, solid(rgb(0x050505)));
    f.small.draw(c, name, cx, cy + 17.0f, kLettering, Align::Centre, 0.5f);
}

void vents(Canvas& c, float x0, float x1) {
    // A slot starts every 7 px while x is below x1, so the last slot may end up to 3.2 px past x1.
    // Each slot has a faint light line just to its right.
    for (float x = x0; x < x1; x += 7.0f) {
        c.fillRoundRect(x, 14, x + 3.2f, 71, 1.6f, solid(rgb(0x050505)));
        c.line(x + 3.6f, 15, x + 3.6f, 70, 0.7f, rgb(0x6a6c66), 0.5f);
    }
}

void label(Canvas& c, const Fonts& f, float x0, float y0, float x1, float y1) {
    c.fillRoundRect(x0 + 1, y0 + 1.5f, x1 + 1, y1 + 1.5f, 2, solid(rgb(0x000000)), 0.5f, 0.8f);
    c.fillRoundRect(x0, y0, x1, y1, 2, [&](float px, float py) {
        // Per-pixel noise scales the paper colour by up to 2.5 percent either way.
        return scale(rgb(0xe9dfc2), 1.0f + noise(int(px), int(py), 4) * 0.025f);
    });
    const Colour ink = rgb(0x2c2620), red = rgb(0x8a2218);
    const float mid = (x0 + x1) / 2;
    f.brand.draw(c, "CORVANE", mid, y0 + 14, red, Align::Centre, 1.0f);
    f.plate.draw(c, "Stereo Tape Echo  \u00b7  Model RX58", mid, y0 + 24, ink, Align::Centre);
    f.plate.draw(c, "VST 2 effect  \u00b7  18 parameters  \u00b7  16 programs", mid, y0 + 33, ink, Align::Centre);
    f.small.draw(c, "PELLION AUDIO WORKS", mid, y0 + 43, ink, Align::Centre, 0.8f);
    c.line(x0 + 6, y0 + 47, x1 - 6, y0 + 47, 0.6f, ink, 0.6f);
    f.tiny.draw(c, "Click anywhere to return to the front panel", mid, y0 + 55, red, Align::Centre, 0.2f);
}

}  // namespace

Canvas drawRearPanel(const Fonts& f) {
    Canvas c(kWidth, kHeight);
    // The casing is built here rather than through casing. It uses its own base colour and seeds
    // and the same 12-px walnut cheeks and top and bottom bevels, but draws no dark lines along
    // the cheek edges.
    hammertone(c, 12, 0, kWidth - 12, kHeight, rgb(0x2a2b2d), 29);
    walnut(c, 0, 0, 12, kHeight, 7);
    walnut(c, kWidth - 12, 0, kWidth, kHeight, 11);
    c.line(12, 0.5f, kWidth - 12, 0.5f, 1.0f, rgb(0x6b6e70), 0.8f);
    c.line(12, 84.5f, kWidth - 12, 84.5f, 1.0f, rgb(0x000000), 0.7f);
    screw(c, 22, 8, 1.9f);
    screw(c, 22, 77, 0.4f);
    screw(c, 848, 8, 2.7f);
    screw(c, 848, 77, 1.0f);

    // Mains inlet and fuse at the left.
    c.fillRoundRect(40, 22, 76, 52, 3, solid(rgb(0x0b0b0b)));
    // Three small bars, 3 px wide on a 9 px pitch, sit inside the dark inlet.
    for (int i = 0; i < 3; ++i) c.fillRoundRect(46 + float(i) * 9, 32, 49 + float(i) * 9, 42, 1, solid(rgb(0xb9b4a4)));
    f.small.draw(c, "AC 230 V ~", 58, 62, kLettering, Align::Centre, 0.3f);
    // The fuse holder is two circles with a short line across them.
    c.fillCircle(112, 37, 7, solid(rgb(0x111111)));
    c.fillCircle(112, 37, 5, solid(rgb(0x3a3a38)));
    c.line(108.5f, 37, 115.5f, 37, 1.4f, rgb(0x9a968a));
    f.small.draw(c, "FUSE 315 mA", 112, 62, kLettering, Align::Centre, 0.3f);

    vents(c, 148, 250);

    // Audio connections.
    f.title.draw(c, "INPUT", 300, 12, kAccent, Align::Centre, 1.2f);
    jack(c, f, 285, 38, "L");
    jack(c, f, 315, 38, "R");
    f.title.draw(c, "OUTPUT", 375, 12, kAccent, Align::Centre, 1.2f);
    jack(c, f, 360, 38, "L");
    jack(c, f, 390, 38, "R");

    label(c, f, 430, 10, 610, 75);
    vents(c, 640, 760);

    f.small.draw(c, "CAUTION", 800, 30, rgb(0xd9a441), Align::Centre, 0.8f);
    f.tiny.draw(c, "NO USER-SERVICEABLE", 800, 40, kLettering, Align::Centre, 0.2f);
    f.tiny.draw(c, "PARTS INSIDE", 800, 48, kLettering, Align::Centre, 0.2f);
    f.tiny.draw(c, "SERIAL 058-0001", 800, 62, kEngraving, Align::Centre, 0.2f);
    return c;
}
