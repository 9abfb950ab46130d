/*
 * Unpacks each 0x00RRGGBB pixel into R, G and B bytes plus an opaque alpha, keeping the rows in
 * order.
 */
#include "guikit/pixel_buffer.h"

namespace guikit {

std::vector<std::uint8_t> PixelBuffer::toRgba() const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels.size() * 4);
    for (std::uint32_t p : pixels) {
        rgba.push_back(std::uint8_t(p >> 16));
        rgba.push_back(std::uint8_t(p >> 8));
        rgba.push_back(std::uint8_t(p));
        rgba.push_back(255);
    }
    return rgba;
}

}  // namespace guikit
