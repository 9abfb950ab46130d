// The look shared by every picture: colours, fonts and surface textures of a
// well-kept vintage tape-echo unit (dark hammertone faceplate, cream
// lettering, walnut cheeks, chrome and bakelite knobs, incandescent lamps).
#pragma once

#include "tools/artwork/canvas.h"
#include "tools/artwork/text.h"

namespace style {

inline const Colour kFaceplate = rgb(0x2b2e2a);
inline const Colour kLettering = rgb(0xebe1c6);
inline const Colour kAccent = rgb(0xdc8f3e);
inline const Colour kEngraving = rgb(0x7d7666);
inline const Colour kGlass = rgb(0x120605);
inline const Colour kLampRed = rgb(0xff3f2a);
inline const Colour kLampAmber = rgb(0xffb530);
inline const Colour kLampGreen = rgb(0x52e06a);
inline const Colour kSegment = rgb(0xff5426);

struct Fonts {
    Font label{dejaVu("DejaVuSansCondensed-Bold.ttf"), 8.5f};
    Font small{dejaVu("DejaVuSansCondensed-Bold.ttf"), 6.5f};
    Font tiny{dejaVu("DejaVuSansCondensed-Bold.ttf"), 5.8f};
    Font title{dejaVu("DejaVuSansCondensed-Bold.ttf"), 7.0f};
    Font brand{dejaVu("DejaVuSerifCondensed-Bold.ttf"), 10.5f};
    Font plateBrand{dejaVu("DejaVuSerifCondensed-Bold.ttf"), 9.0f};
    Font plate{dejaVu("DejaVuSansCondensed.ttf"), 7.0f};
    bool ok() const {
        return label.ok() && small.ok() && tiny.ok() && title.ok() && brand.ok() && plateBrand.ok() && plate.ok();
    }
};

// Deterministic noise in [-1, 1] at an integer point.
float noise(int x, int y, int seed);
// Smooth noise in [-1, 1], `cell` pixels per feature.
float smoothNoise(float x, float y, float cell, int seed);

// Surfaces painted over a whole canvas area.
void hammertone(Canvas& c, int x0, int y0, int x1, int y1, Colour base, int seed);
void walnut(Canvas& c, int x0, int y0, int x1, int y1, int seed);
void screw(Canvas& c, float cx, float cy, float angle);
// The unit's casing over the whole canvas: a hammertone faceplate between
// walnut cheeks, a light top bevel, a shadowed bottom edge and dark seams at
// the cheeks.
void casing(Canvas& c, int faceSeed, int leftSeed, int rightSeed, float bottomShadow);
// A round jewel lamp at brightness 0..1.
void jewelLamp(Canvas& c, float cx, float cy, float r, Colour lit, float brightness, bool bezel);

}  // namespace style
