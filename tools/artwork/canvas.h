// A floating-point RGB image with anti-aliased drawing: shapes are given as
// signed distances, and each pixel is covered by 0.5 - distance.
#pragma once

#include <functional>
#include <vector>

struct Colour {
    float r = 0, g = 0, b = 0;
};

Colour rgb(unsigned hex);
Colour mix(Colour a, Colour b, float t);
Colour scale(Colour c, float f);

class Canvas {
public:
    Canvas(int width, int height, Colour fill = {});

    int width() const { return width_; }
    int height() const { return height_; }
    Colour get(int x, int y) const { return pixels_[std::size_t(y) * width_ + x]; }
    void set(int x, int y, Colour c);
    void blend(int x, int y, Colour c, float alpha);

    // Paints every pixel of the box [x0, x1) x [y0, y1) by `paint(px, py)`,
    // px/py the pixel centre, which answers the colour and its coverage.
    using Painter = std::function<bool(float px, float py, Colour& colour, float& alpha)>;
    void paint(int x0, int y0, int x1, int y1, const Painter& painter);

    // Shapes with one colour (or a colour field) and an opacity.
    using Field = std::function<Colour(float px, float py)>;
    void fillCircle(float cx, float cy, float radius, const Field& colour, float opacity = 1.0f, float soft = 0.0f);
    void fillRoundRect(float x0, float y0, float x1, float y1, float radius, const Field& colour, float opacity = 1.0f,
                       float soft = 0.0f);
    void line(float x0, float y0, float x1, float y1, float width, Colour colour, float opacity = 1.0f);
    void ring(float cx, float cy, float r0, float r1, Colour colour, float opacity = 1.0f);

    Canvas crop(int x, int y, int w, int h) const;
    void draw(const Canvas& source, int x, int y);

private:
    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

inline Canvas::Field solid(Colour c) {
    return [c](float, float) { return c; };
}

// Coverage of a pixel by a shape whose signed distance is `d`; `soft` widens
// the edge into a blur.
float coverage(float d, float soft = 0.0f);
