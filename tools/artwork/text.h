// Text drawn with FreeType from the DejaVu fonts.
#pragma once

#include <memory>
#include <string>

#include "tools/artwork/canvas.h"

enum class Align { Left, Centre, Right };

class Font {
public:
    // False from ok() when the font file cannot be read.
    Font(const std::string& path, float pixelSize);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool ok() const;
    // Advance width of `text` in pixels, with `tracking` extra pixels between letters.
    float measure(const std::string& text, float tracking = 0) const;
    // Draws `text` with its baseline at y; x is the left end, the centre or
    // the right end as `align` says.
    void draw(Canvas& canvas, const std::string& text, float x, float baseline, Colour colour, Align align,
              float tracking = 0, float opacity = 1.0f) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The font folder of the Debian package fonts-dejavu-core.
std::string dejaVu(const std::string& file);
