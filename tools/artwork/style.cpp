/*
 * Shared drawing parts for the panels and controls: hash noise and smoothed noise, hammertone and
 * walnut fills, screws, jewel lamps, and the casing that combines them. Each result depends only
 * on its coordinates, seeds and arguments, so every run gives the same pixels.
 */
#include "tools/artwork/style.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace style {

// An integer hash of x, y and seed; unsigned arithmetic wraps, so any inputs work. The low 16 bits
// map to -1 at 0 and to 1 at 65535.
float noise(int x, int y, int seed) {
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + std::uint32_t(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 32767.5f - 1.0f;
}

float smoothNoise(float x, float y, float cell, int seed) {
    const float fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float tx = fx - float(ix), ty = fy - float(iy);
    // Smoothstep weights 3t^2 - 2t^3 make the blend flat at the lattice points; at t 0.5 the
    // weight is 0.5.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = noise(ix, iy, seed), b = noise(ix + 1, iy, seed);
    const float c = noise(ix, iy + 1, seed), d = noise(ix + 1, iy + 1, seed);
    // A bilinear blend of the four corner values, so the result stays within -1..1 and joins
    // smoothly across cells that are `cell` pixels wide.
    return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy;
}

void hammertone(Canvas& c, int x0, int y0, int x1, int y1, Colour base, int seed) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Two octaves, with 3.5 px and 9 px cells, plus per-pixel grain. Brightness varies by
            // at most about 7 percent either way, from 0.07 * 0.85 + 0.035 * 0.25.
            const float blot = smoothNoise(float(x), float(y), 3.5f, seed) * 0.5f +
                               smoothNoise(float(x), float(y), 9.0f, seed + 1) * 0.35f;
            const float grain = noise(x, y, seed + 2) * 0.25f;
            // set overwrites the pixel, so anything drawn there before is lost.
            c.set(x, y, scale(base, 1.0f + 0.07f * blot + 0.035f * grain));
        }
}

void walnut(Canvas& c, int x0, int y0, int x1, int y1, int seed) {
    const Colour dark = rgb(0x3b2114), light = rgb(0x7a4a2c);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const float wave =
                std::sin(float(x) * 1.7f + smoothNoise(float(x), float(y), 14.0f, seed) * 4.0f + float(y) * 0.05f);
            const float t = 0.45f + 0.3f * wave + 0.12f * noise(x, y, seed + 3);
            Colour wood = mix(dark, light, std::clamp(t, 0.0f, 1.0f));
            // Rounded edge: darker towards the sides.
            const float edge = std::min(float(x - x0) + 0.5f, float(x1 - x) - 0.5f) / float(x1 - x0);
            c.set(x, y, scale(wood, 0.7f + 0.6f * std::min(edge * 2.0f, 0.5f)));
        }
}

void screw(Canvas& c, float cx, float cy, float angle) {
    c.fillCircle(cx + 0.6f, cy + 0.8f, 3.2f, solid(rgb(0x000000)), 0.45f, 0.6f);
    c.fillCircle(cx, cy, 3.0f, [&](float px, float py) {
        const float t = std::clamp(((px - cx) * -0.6f + (py - cy) * -0.8f) / 3.0f * 0.5f + 0.5f, 0.0f, 1.0f);
        return mix(rgb(0x6d6a63), rgb(0xd8d4c8), t);
    });
    // angle is in radians and turns the 4.4 px slot line about the centre.
    const float dx = std::cos(angle) * 2.2f, dy = std::sin(angle) * 2.2f;
    c.line(cx - dx, cy - dy, cx + dx, cy + dy, 0.9f, rgb(0x2a2824), 0.9f);
}

void jewelLamp(Canvas& c, float cx, float cy, float r, Colour lit, float brightness, bool bezel) {
    if (bezel) {
        c.fillCircle(cx, cy, r + 1.3f, [&](float px, float py) {
            const float t = std::clamp(((px - cx) * -0.6f + (py - cy) * -0.8f) / (r + 1.3f) * 0.5f + 0.5f, 0.0f, 1.0f);
            return mix(rgb(0x4a4843), rgb(0xcfcbbf), t);
        });
    }
    // Even when dark, the lamp keeps 16 percent of its colour.
    const Colour dark = mix(rgb(0x140807), lit, 0.16f);
    const Colour glow = mix(lit, rgb(0xffffff), 0.35f);
    c.fillCircle(cx, cy, r, [&](float px, float py) {
        const float d = std::hypot(px - cx, py - cy) / r;
        // A lit lamp is brightest at the centre and reaches the plain colour at about 0.91 of the
        // radius, where d * 1.1 reaches 1.
        const Colour on = mix(glow, lit, std::clamp(d * 1.1f, 0.0f, 1.0f));
        // A dark lamp dims to 65 percent at its rim.
        const Colour off = scale(dark, 1.0f - 0.35f * d);
        // brightness blends between the dark and lit looks, so fractional values give the
        // in-between frames of the lamp strip.
        return mix(off, on, brightness);
    });
    // The glass catches a highlight at the top left even when dark.
    c.fillCircle(cx - r * 0.35f, cy - r * 0.4f, r * 0.32f, solid(rgb(0xffffff)), 0.28f + 0.3f * brightness, 0.3f);
}

void casing(Canvas& c, int faceSeed, int leftSeed, int rightSeed, float bottomShadow) {
    // Walnut cheeks 12 px wide on both sides, with hammertone between them.
    constexpr int kCheek = 12;
    const int w = c.width(), h = c.height();
    hammertone(c, kCheek, 0, w - kCheek, h, kFaceplate, faceSeed);
    walnut(c, 0, 0, kCheek, h, leftSeed);
    walnut(c, w - kCheek, 0, w, h, rightSeed);
    // Bevels: light along the top edge, shadow along the bottom.
    c.line(kCheek, 0.5f, w - kCheek, 0.5f, 1.0f, rgb(0x6b6e66), 0.8f);
    // bottomShadow sets only the opacity of the bottom bevel; the cheek edge lines always use 0.5.
    c.line(kCheek, h - 0.5f, w - kCheek, h - 0.5f, 1.0f, rgb(0x000000), bottomShadow);
    c.line(kCheek + 0.5f, 0, kCheek + 0.5f, h, 1.0f, rgb(0x000000), 0.5f);
    c.line(w - kCheek - 0.5f, 0, w - kCheek - 0.5f, h, 1.0f, rgb(0x000000), 0.5f);
}

}  // namespace style
