// Bitmaps made up for the toolkit tests and served through the resource
// lookup: strips whose frame k is filled with frameColour(k), so a drawn
// pixel tells which frame was drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "guikit/cbitmap.h"

namespace guikit {

std::uint32_t frameColour(int frame);

// A 24-bit DIB of `frames` frames of width by frameHeight, or an 8-bit one.
std::vector<std::uint8_t> stripDib(int width, int frameHeight, int frames, bool palette = false);

// Serves `id` -> DIB while alive; every other id is missing.
class SyntheticBitmaps {
public:
    SyntheticBitmaps();
    ~SyntheticBitmaps();
    void add(int id, std::vector<std::uint8_t> dib);
};

}  // namespace guikit
