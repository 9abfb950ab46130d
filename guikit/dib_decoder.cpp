/*
 * Checks a DIB that has no file header and converts it to 0x00RRGGBB pixels, top row first. Every
 * size read from the data is checked against the buffer before it is used, and on any failure out
 * is left empty.
 */
#include "guikit/dib_decoder.h"

namespace guikit {

namespace {

// Little-endian reads; the top byte is widened first, so its shift does not go through a signed
// int.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

constexpr std::int32_t kMaxSide = 16384;
constexpr std::uint32_t kInfoHeaderSize = 40;

}  // namespace

bool decodeDib(const std::uint8_t* data, std::size_t size, PixelBuffer& out) {
    out = PixelBuffer();
    if (!data || size < kInfoHeaderSize) return false;
    const std::uint32_t headerSize = u32(data);
    const auto width = std::int32_t(u32(data + 4));
    const auto rawHeight = std::int32_t(u32(data + 8));
    const std::uint16_t bits = u16(data + 14);
    const std::uint32_t compression = u32(data + 16);
    std::uint32_t colours = u32(data + 32);
    // The header must be at least 40 bytes and lie within the data, and the image must be
    // uncompressed.
    if (headerSize < kInfoHeaderSize || headerSize > size || compression != 0) return false;
    if (bits != 8 && bits != 24) return false;
    const bool bottomUp = rawHeight > 0;
    // A negative height means the rows are stored top down; 64 bits keep the negation of the
    // smallest int32 from overflowing.
    const std::int64_t height64 = bottomUp ? rawHeight : -std::int64_t(rawHeight);
    if (width <= 0 || width > kMaxSide || height64 <= 0 || height64 > kMaxSide) return false;
    const auto height = int(height64);

    std::size_t offset = headerSize;
    const std::uint8_t* palette = nullptr;
    if (bits == 8) {
        // A count of 0 means a full 256-entry palette, and larger counts are capped at 256.
        if (colours == 0 || colours > 256) colours = 256;
        if (size - offset < std::size_t(colours) * 4) return false;
        palette = data + offset;
        offset += std::size_t(colours) * 4;
    }
    // Rows are padded to 4 bytes: a 24-bit row 5 pixels wide has 15 bytes, so the stride is 16.
    const std::size_t stride = (std::size_t(width) * bits / 8 + 3) & ~std::size_t(3);
    // Dividing instead of multiplying stride by height checks that every row fits without risking
    // overflow.
    if ((size - offset) / stride < std::size_t(height)) return false;

    out = PixelBuffer(width, height);
    for (int y = 0; y < height; ++y) {
        // Bottom-up data stores the last row first, so output row y reads stored row height-1-y.
        const std::uint8_t* row = data + offset + stride * std::size_t(bottomUp ? height - 1 - y : y);
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* bgr;
            if (palette) {
                const std::uint8_t index = row[x];
                // Indices past the palette's entries become black.
                if (index >= colours) {
                    out.at(x, y) = 0;
                    continue;
                }
                bgr = palette + std::size_t(index) * 4;
            } else {
                bgr = row + std::size_t(x) * 3;
            }
            // Palette entries and 24-bit pixels are stored blue, green, red.
            out.at(x, y) = std::uint32_t(bgr[2]) << 16 | std::uint32_t(bgr[1]) << 8 | bgr[0];
        }
    }
    return true;
}

}  // namespace guikit
