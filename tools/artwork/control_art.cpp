/*
 * Draws the animation strips for the controls. Each strip function stacks copies of `ground` into
 * one tall canvas, one copy per frame, then paints frame k's state at vertical offset k times the
 * frame height. Shared helpers draw the parts: knob, capButton, triangle and segment, plus
 * jewelLamp from style. What each frame shows depends only on its index and the arguments.
 */
#include "tools/artwork/control_art.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/artwork/style.h"

namespace {

using namespace style;

constexpr float kPi = 3.14159265f;

// Frame k starts at y = k * ground.height(), so a 40-px ground with 3 frames gives a 120-px strip
// with copies at 0, 40 and 80.
Canvas stack(const Canvas& ground, int frames) {
    Canvas strip(ground.width(), ground.height() * frames);
    for (int k = 0; k < frames; ++k) strip.draw(ground, 0, k * ground.height());
    return strip;
}

// Light falling from the top left: 0 on the shadow side, 1 on the lit side.
float lit(float dx, float dy, float r) { return std::clamp((-0.6f * dx - 0.8f * dy) / r * 0.5f + 0.5f, 0.0f, 1.0f); }

// The pointer angle runs from 225 degrees at value 0 to -45 at value 1. That is the same
// 270-degree sweep as the front panel's scale ticks, so value 0.5 points straight up. The order of
// steps matters: shadow, skirt, rim, cap shadow, cap, gloss, then the pointer on top.
void knob(Canvas& c, float cx, float cy, float size, float value) {
    const float skirt = size / 2 - 4.6f, cap = skirt * 0.7f;
    c.fillCircle(cx + 0.8f, cy + 1.4f, skirt + 0.4f, solid(rgb(0x000000)), 0.6f, 1.2f);
    // Knurled aluminium skirt.
    c.fillCircle(cx, cy, skirt, [&](float px, float py) {
        const float dx = px - cx, dy = py - cy;
        // The sine of 18 times the angle gives 18 ridges around the skirt, each moving its
        // brightness by up to 6 percent either way.
        const float knurl = std::sin(std::atan2(dy, dx) * 18.0f) * 0.06f;
        return scale(mix(rgb(0x55534e), rgb(0xe6e2d8), lit(dx, dy, skirt)), 1.0f + knurl);
    });
    c.ring(cx, cy, skirt - 0.9f, skirt, rgb(0x1a1a18), 0.5f);
    // Bakelite cap with a soft gloss.
    c.fillCircle(cx, cy, cap + 0.6f, solid(rgb(0x000000)), 0.55f, 0.5f);
    c.fillCircle(cx, cy, cap, [&](float px, float py) {
        const float dx = px - cx, dy = py - cy;
        return mix(rgb(0x0b0b0b), rgb(0x3c3b38), lit(dx, dy, cap) * 0.9f);
    });
    c.fillCircle(cx - cap * 0.35f, cy - cap * 0.42f, cap * 0.4f, solid(rgb(0xffffff)), 0.12f, 1.0f);
    // Pointer: on the cap and on the skirt.
    const float a = (225.0f - 270.0f * value) * kPi / 180.0f;
    // The y part is negated because canvas rows grow downwards; at 90 degrees this gives (0, -1),
    // a pointer straight up.
    const float ux = std::cos(a), uy = -std::sin(a);
    c.line(cx + ux * cap * 0.25f, cy + uy * cap * 0.25f, cx + ux * (skirt - 0.8f), cy + uy * (skirt - 0.8f), 1.6f,
           rgb(0xf4ecd6));
    c.fillCircle(cx + ux * (skirt - 1.8f), cy + uy * (skirt - 1.8f), 1.1f, solid(rgb(0xd2452a)));
}

// A pressed cap moves down 1 px, darkens to 82 percent and loses its drop shadow, so it looks
// pushed into the panel.
void capButton(Canvas& c, float x0, float y0, float x1, float y1, bool pressed) {
    const float shift = pressed ? 1.0f : 0.0f, shade = pressed ? 0.82f : 1.0f;
    if (!pressed) c.fillRoundRect(x0 + 0.5f, y0 + 1.2f, x1 + 0.5f, y1 + 1.2f, 2.2f, solid(rgb(0x000000)), 0.7f, 0.6f);
    c.fillRoundRect(x0, y0 + shift, x1, y1 + shift, 2.2f, [&](float, float py) {
        // t is measured from the shifted cap top, so the gradient runs from 0 at the cap's top to
        // 1 at its bottom in both states.
        const float t = (py - y0 - shift) / (y1 - y0);
        return scale(mix(rgb(0xf0e8d2), rgb(0xa79e86), t), shade);
    });
    c.fillRoundRect(x0 + 1.2f, y0 + shift + 1.0f, x1 - 1.2f, y0 + shift + 2.6f, 1.0f, solid(rgb(0xffffff)),
                    pressed ? 0.15f : 0.35f);
}

// The paint box reaches w and h from the centre plus 2 px, wider than the triangle, whose base is
// w wide and whose height is h. Pixels where no sample lands inside are answered false.
void triangle(Canvas& c, float cx, float cy, float w, float h, bool up, Colour colour) {
    // Supersampled: 4 x 4 samples per pixel.
    c.paint(int(cx - w), int(cy - h), int(cx + w) + 2, int(cy + h) + 2, [&](float px, float py, Colour& col, float& a) {
        int inside = 0;
        for (int sy = 0; sy < 4; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                // Because px, py is the pixel centre, the samples sit at offsets 0.125, 0.375,
                // 0.625 and 0.875 across the pixel.
                const float x = px - 0.5f + (float(sx) + 0.5f) / 4, y = py - 0.5f + (float(sy) + 0.5f) / 4;
                float t = (y - (cy - h / 2)) / h;  // 0 at the top, 1 at the bottom
                if (!up) t = 1 - t;
                // The half-width grows from 0 at the apex (t 0) to w / 2 at the base, so an upward
                // arrow has its apex at the top; flipping t puts the apex at the bottom.
                if (t >= 0 && t <= 1 && std::abs(x - cx) <= w / 2 * t) ++inside;
            }
        // Coverage is the share of samples inside: 8 of 16 gives alpha 0.5.
        a = float(inside) / 16;
        col = colour;
        return inside > 0;
    });
}

void segment(Canvas& c, float x0, float y0, float x1, float y1, float brightness) {
    // Unlit segments keep a 7 percent tint of the segment colour over the glass, so a dark digit
    // stays faintly visible.
    const Colour on = kSegment, off = mix(kGlass, kSegment, 0.07f);
    // The wide, faint stroke is drawn only for lit segments, and before the core stroke so it lies
    // underneath.
    if (brightness > 0) c.line(x0, y0, x1, y1, 4.2f, on, 0.18f);  // glow
    c.line(x0, y0, x1, y1, 1.9f, mix(off, mix(on, rgb(0xffd0a0), 0.25f), brightness));
}

}  // namespace

// frames must be at least 2, since frame k gets value k / (frames - 1); with 11 frames, frame 5
// gets 0.5. The knob's size is the ground width, centred in each frame.
Canvas knobStrip(const Canvas& ground, int frames) {
    Canvas strip = stack(ground, frames);
    const float size = float(ground.width());
    for (int k = 0; k < frames; ++k)
        knob(strip, size / 2, float(k * ground.height()) + float(ground.height()) / 2, size,
             float(k) / float(frames - 1));
    return strip;
}

Canvas buttonStrip(const Canvas& ground, Colour lamp) {
    Canvas strip = stack(ground, 2);
    const float w = float(ground.width()), h = float(ground.height());
    // Grounds taller than 22 px get a lower, larger lamp and a cap that starts lower.
    const bool tall = ground.height() > 22;
    for (int k = 0; k < 2; ++k) {
        const float top = float(k) * h;
        const float lampY = top + (tall ? 5.0f : 4.2f), lampR = tall ? 2.3f : 2.0f;
        // Frame 0 has the lamp dark (brightness 0) and the cap up; frame 1 lights the lamp, adds a
        // soft halo around it and presses the cap.
        jewelLamp(strip, w / 2, lampY, lampR, lamp, float(k), false);
        if (k == 1) strip.fillCircle(w / 2, lampY, lampR + 2.5f, solid(lamp), 0.25f, 1.5f);
        capButton(strip, 2.5f, top + (tall ? 10.0f : 8.2f), w - 2.5f, top + h - 2.5f, k == 1);
    }
    return strip;
}

Canvas stepperStrip(const Canvas& ground, bool arrowUp) {
    Canvas strip = stack(ground, 2);
    const float w = float(ground.width()), h = float(ground.height());
    for (int k = 0; k < 2; ++k) {
        const float top = float(k) * h;
        const bool pressed = k == 1;
        capButton(strip, 2.5f, top + 2.5f, w - 2.5f, top + h - 3.5f, pressed);
        // The arrow moves down 1 px with the pressed cap so it stays on the cap face.
        triangle(strip, w / 2, top + h / 2 - 0.5f + (pressed ? 1.0f : 0.0f), 11, 7, arrowUp,
                 pressed ? rgb(0xc23a22) : rgb(0x2a2724));
    }
    return strip;
}

Canvas slideSwitchStrip(const Canvas& ground) {
    Canvas strip = stack(ground, 2);
    const float w = float(ground.width()), h = float(ground.height());
    for (int k = 0; k < 2; ++k) {
        const float top = float(k) * h;
        strip.fillRoundRect(1.0f, top + 3.5f, w - 1.0f, top + h - 3.5f, 1.5f, solid(rgb(0x050505)));
        // The thumb is 7 px wide and sits 0.5 px from the left edge in frame 0, or 0.5 px from the
        // right edge in frame 1.
        const float x0 = k == 0 ? 0.5f : w - 7.5f;
        strip.fillRoundRect(x0 + 0.4f, top + 1.4f, x0 + 7.4f, top + h - 0.2f, 1.5f, solid(rgb(0x000000)), 0.6f, 0.5f);
        strip.fillRoundRect(x0, top + 0.8f, x0 + 7, top + h - 0.8f, 1.5f, [&](float px, float) {
            // The absolute sine at 1.6 per pixel repeats about every 2 px, giving fine ridges that
            // move the thumb at most halfway toward its darker colour.
            const float ridge = std::abs(std::sin((px - x0) * 1.6f)) * 0.25f;
            return scale(mix(rgb(0xeae6dc), rgb(0x8c887c), ridge * 2), 1.0f);
        });
    }
    return strip;
}

Canvas meterStrip(const Canvas& ground, int frames) {
    Canvas strip = stack(ground, frames);
    const std::array<Colour, 5> colours = {kLampGreen, kLampGreen, kLampGreen, kLampAmber, kLampRed};
    const float w = float(ground.width()), h = float(ground.height());
    for (int k = 0; k < frames; ++k) {
        // level runs from 0 in frame 0 to 5 in the last frame, and lamp i gets brightness level -
        // i clamped to 0..1. With 11 frames, frame 3 has level 1.5: lamp 0 is full, lamp 1 half
        // lit and the rest dark.
        const float level = float(k) * 5.0f / float(frames - 1);
        for (int i = 0; i < 5; ++i) {
            const float b = std::clamp(level - float(i), 0.0f, 1.0f);
            // Lamps are 7 px tall on a 9 px pitch with lamp 0 at the bottom of the frame, so index
            // 4, the red one, is at the top.
            const float bottom = float(k) * h + h - float(i) * 9.0f, top = bottom - 7.0f;
            const Colour off = mix(kGlass, colours[i], 0.2f), on = mix(colours[i], rgb(0xffffff), 0.3f);
            strip.fillRoundRect(0.3f, top, w - 0.3f, bottom, 1.5f, [&](float, float py) {
                const float t = (py - top) / 7.0f;
                // A lit lamp shades from a lightened colour at its top to the plain colour at its
                // bottom.
                return mix(off, mix(on, colours[std::size_t(i)], t), b);
            });
            strip.fillRoundRect(1.2f, top + 0.8f, w - 1.2f, top + 2.0f, 0.6f, solid(rgb(0xffffff)), 0.15f + 0.3f * b);
        }
    }
    return strip;
}

Canvas digitStrip(const Canvas& ground, int frames) {
    // Segments a..g as on/off masks for 0-9.
    static const std::array<int, 10> masks = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    Canvas strip = stack(ground, frames);
    const float w = float(ground.width()), h = float(ground.height());
    const float slant = 0.1f;
    for (int k = 0; k < frames; ++k) {
        // Frames past the tenth get an empty mask, which leaves every segment dark.
        const int mask = k < 10 ? masks[std::size_t(k)] : 0;
        const float top = float(k) * h;
        const float l = w / 2 - 3.6f, r = w / 2 + 3.6f;
        const float y0 = top + 2.6f, y1 = top + h / 2, y2 = top + h - 2.6f;
        // X leans the digit: a point moves right by 0.1 px for each pixel it lies above the
        // frame's middle row, and left below it.
        auto X = [&](float x, float y) { return x + (top + h / 2 - y) * slant; };
        // The seven strokes in order are top, upper right, lower right, bottom, lower left, upper
        // left and middle. Each is cut 1 px short at both ends so neighbouring strokes don't
        // touch.
        const struct {
            float xa, ya, xb, yb;
        } segs[7] = {{l + 1, y0, r - 1, y0}, {r, y0 + 1, r, y1 - 1}, {r, y1 + 1, r, y2 - 1}, {l + 1, y2, r - 1, y2},
                     {l, y1 + 1, l, y2 - 1}, {l, y0 + 1, l, y1 - 1}, {l + 1, y1, r - 1, y1}};
        // Bit s of the mask decides whether segs[s] is lit.
        for (int s = 0; s < 7; ++s)
            segment(strip, X(segs[s].xa, segs[s].ya), segs[s].ya, X(segs[s].xb, segs[s].yb), segs[s].yb,
                    (mask >> s) & 1 ? 1.0f : 0.0f);
    }
    return strip;
}

Canvas modeLampStrip(const Canvas& ground) {
    Canvas strip = stack(ground, 8);
    const float w = float(ground.width()), h = float(ground.height());
    // Each lamp is tied to one bit of the frame index: frame 5 lights the top and bottom lamps,
    // and frame 7 lights all three.
    const struct {
        int bit;
        float y;
        Colour colour;
    } lamps[] = {{4, 6.0f, kLampAmber}, {2, 16.0f, kLampRed}, {1, 26.0f, kLampGreen}};
    for (int k = 0; k < 8; ++k)
        for (const auto& lamp : lamps) {
            const float on = (k & lamp.bit) ? 1.0f : 0.0f;
            // A lit lamp first gets a wide soft halo, then the lamp itself is drawn over it.
            if (on > 0) strip.fillCircle(w / 2 + 1, float(k) * h + lamp.y, 6.0f, solid(lamp.colour), 0.22f, 1.5f);
            jewelLamp(strip, w / 2 + 1, float(k) * h + lamp.y, 3.2f, lamp.colour, on, false);
        }
    return strip;
}

Canvas lampStrip(const Canvas& ground, int frames, Colour lit) {
    Canvas strip = stack(ground, frames);
    const float w = float(ground.width()), h = float(ground.height());
    for (int k = 0; k < frames; ++k) {
        // Brightness k / (frames - 1) again needs at least 2 frames. A lamp radius of w / 2 - 1.6
        // keeps the bezel, 1.3 px wider, inside the frame width.
        const float b = float(k) / float(frames - 1);
        jewelLamp(strip, w / 2, float(k) * h + h / 2, w / 2 - 1.6f, lit, b, true);
    }
    return strip;
}
