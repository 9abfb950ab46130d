// A 32-bit pixel image, 0x00RRGGBB per pixel, rows top to bottom. Views draw
// into one; the platform layer presents it.
#pragma once

#include <cstdint>
#include <vector>

namespace guikit {

struct PixelBuffer {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    PixelBuffer() = default;
    PixelBuffer(int w, int h) : width(w > 0 ? w : 0), height(h > 0 ? h : 0), pixels(std::size_t(width) * height) {}

    std::uint32_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
    std::uint32_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
    // R, G, B, A bytes per pixel (A = 255), for image files.
    std::vector<std::uint8_t> toRgba() const;
};

}  // namespace guikit
