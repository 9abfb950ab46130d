/*
 * Provides a float RGB raster with antialiased drawing. Each shape computes a signed distance to
 * its edge at each pixel centre, turns it into alpha with coverage, and blends a colour through
 * paint, which clips the shape's bounding box to the canvas. Field callbacks let a shape take a
 * colour that varies with position. set, crop and draw copy pixels without blending.
 */
#include "tools/artwork/canvas.h"

#include <algorithm>
#include <cmath>

Colour rgb(unsigned hex) {
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f};
}

// t is not clamped, so values outside 0..1 extrapolate past a or b.
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Channels can leave 0..1; the BMP writers clamp them when converting to bytes.
Colour scale(Colour c, float f) { return {c.r * f, c.g * f, c.b * f}; }

// Maps a signed distance, negative inside, to alpha over a ramp of width 1 + 2·soft centred on the
// edge; with soft 0, d of -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
float coverage(float d, float soft) {
    const float half = 0.5f + soft;
    return std::clamp((half - d) / (2.0f * half), 0.0f, 1.0f);
}

// Pixels are row-major, at index y·width + x.
Canvas::Canvas(int width, int height, Colour fill)
    : width_(width), height_(height), pixels_(std::size_t(width) * height, fill) {}

void Canvas::set(int x, int y, Colour c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[std::size_t(y) * width_ + x] = c;
}

// Alpha above 1 counts as 1; alpha of zero or less leaves the pixel untouched.
void Canvas::blend(int x, int y, Colour c, float alpha) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0.0f) return;
    Colour& p = pixels_[std::size_t(y) * width_ + x];
    p = mix(p, c, std::min(alpha, 1.0f));
}

// Clips to the canvas with x1 and y1 exclusive, and samples the painter at pixel centres; a
// painter that returns false skips that pixel.
void Canvas::paint(int x0, int y0, int x1, int y1, const Painter& painter) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Colour c;
            float a = 0;
            if (painter(float(x) + 0.5f, float(y) + 0.5f, c, a)) blend(x, y, c, a);
        }
}

void Canvas::fillCircle(float cx, float cy, float radius, const Field& colour, float opacity, float soft) {
    // The margin covers the soft edge and antialias fringe around the circle's bounding box.
    const int m = int(std::ceil(radius + soft + 2));
    paint(int(cx) - m, int(cy) - m, int(cx) + m + 1, int(cy) + m + 1, [&](float px, float py, Colour& c, float& a) {
        a = coverage(std::hypot(px - cx, py - cy) - radius, soft) * opacity;
        if (a <= 0) return false;
        c = colour(px, py);
        return true;
    });
}

void Canvas::fillRoundRect(float x0, float y0, float x1, float y1, float radius, const Field& colour, float opacity,
                           float soft) {
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // Half-extents with the corner radius taken off: the inner box whose outward offset by radius
    // is the shape.
    const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
    const int m = int(std::ceil(soft + 2));
    paint(int(x0) - m, int(y0) - m, int(x1) + m + 1, int(y1) + m + 1, [&](float px, float py, Colour& c, float& a) {
        const float qx = std::abs(px - cx) - hx, qy = std::abs(py - cy) - hy;
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Signed distance to the rounded rectangle; for a 0..10 square with radius 2, the pixel
        // centre (5.5, 0.5) gives qy 1.5 and d -0.5, so full coverage with soft 0.
        const float d = outside + std::min(std::max(qx, qy), 0.0f) - radius;
        a = coverage(d, soft) * opacity;
        if (a <= 0) return false;
        c = colour(px, py);
        return true;
    });
}

void Canvas::line(float x0, float y0, float x1, float y1, float width, Colour colour, float opacity) {
    const float dx = x1 - x0, dy = y1 - y0;
    // Keeps a zero-length line from dividing by zero; such a line then draws a dot of diameter
    // width.
    const float length2 = std::max(dx * dx + dy * dy, 1e-6f);
    const int m = int(std::ceil(width + 2));
    paint(int(std::min(x0, x1)) - m, int(std::min(y0, y1)) - m, int(std::max(x0, x1)) + m + 1,
          int(std::max(y0, y1)) + m + 1, [&](float px, float py, Colour& c, float& a) {
              // Projection onto the segment is clamped to its ends, which gives round caps.
              const float t = std::clamp(((px - x0) * dx + (py - y0) * dy) / length2, 0.0f, 1.0f);
              const float d = std::hypot(px - (x0 + t * dx), py - (y0 + t * dy)) - width / 2;
              a = coverage(d) * opacity;
              c = colour;
              return a > 0;
          });
}

void Canvas::ring(float cx, float cy, float r0, float r1, Colour colour, float opacity) {
    const int m = int(std::ceil(r1 + 2));
    paint(int(cx) - m, int(cy) - m, int(cx) + m + 1, int(cy) + m + 1, [&](float px, float py, Colour& c, float& a) {
        const float r = std::hypot(px - cx, py - cy);
        // Covers only the band between r0 and r1, taking the smaller of the outer and inner
        // coverage.
        a = std::min(coverage(r - r1), coverage(r0 - r)) * opacity;
        c = colour;
        return a > 0;
    });
}

// Pixels outside the source keep the new canvas's default fill.
Canvas Canvas::crop(int x, int y, int w, int h) const {
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width_ && y + j < height_) out.set(i, j, get(x + i, y + j));
    return out;
}

// Overwrites without blending; set drops any pixels that fall off this canvas.
void Canvas::draw(const Canvas& source, int x, int y) {
    for (int j = 0; j < source.height(); ++j)
        for (int i = 0; i < source.width(); ++i) set(x + i, y + j, source.get(i, j));
}
