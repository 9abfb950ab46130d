/*
 * Builds uncompressed DIBs in memory and serves them by id through the toolkit's bitmap resource
 * lookup while a SyntheticBitmaps object lives. stripDib writes the 40-byte info header, an
 * optional palette and bottom-up rows. add stores a buffer in a function-local map, and lookup
 * reads from that map.
 */
#include "tests/guikit/synthetic_bitmaps.h"

#include <map>

namespace guikit {

namespace {

std::map<int, std::vector<std::uint8_t>>& served() {
    static std::map<int, std::vector<std::uint8_t>> bitmaps;
    return bitmaps;
}

// The pointer handed out points into the stored vector, so it stays valid only until add replaces
// that id or the destructor clears the map.
bool lookup(int id, const std::uint8_t** data, std::size_t* size) {
    auto it = served().find(id);
    if (it == served().end()) return false;
    *data = it->second.data();
    *size = it->second.size();
    return true;
}

void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
}

}  // namespace

// Frame 2 gives 0x102030 + 0x020202 = 0x122232.
std::uint32_t frameColour(int frame) { return 0x102030u + std::uint32_t(frame) * 0x010101u; }

std::vector<std::uint8_t> stripDib(int width, int frameHeight, int frames, bool palette) {
    const int height = frameHeight * frames;
    std::vector<std::uint8_t> dib;
    put32(dib, 40);
    put32(dib, std::uint32_t(width));
    put32(dib, std::uint32_t(height));  // bottom-up
    dib.push_back(1);
    dib.push_back(0);
    dib.push_back(palette ? 8 : 24);
    dib.push_back(0);
    for (int i = 0; i < 6; ++i) put32(dib, 0);
    dib[32] = palette ? std::uint8_t(frames) : 0;  // colours used
    if (palette)
        for (int k = 0; k < frames; ++k) put32(dib, frameColour(k));
    const int rowBytes = palette ? width : width * 3;
    // Rounds up to four bytes: a 24-bit row 5 pixels wide takes 15 bytes and gets one zero pad
    // byte.
    const int stride = (rowBytes + 3) & ~3;
    // The first row written is the last row of the last frame, so frame 0 ends up at the top of
    // the image.
    for (int y = height - 1; y >= 0; --y) {
        const int frame = y / frameHeight;
        for (int x = 0; x < width; ++x) {
            if (palette) {
                dib.push_back(std::uint8_t(frame));
            } else {
                const std::uint32_t c = frameColour(frame);
                dib.insert(dib.end(), {std::uint8_t(c), std::uint8_t(c >> 8), std::uint8_t(c >> 16)});
            }
        }
        dib.resize(dib.size() + std::size_t(stride - rowBytes), 0);
    }
    return dib;
}

SyntheticBitmaps::SyntheticBitmaps() { setBitmapResourceLookup(lookup); }

SyntheticBitmaps::~SyntheticBitmaps() {
    served().clear();
    setBitmapResourceLookup(nullptr);
}

void SyntheticBitmaps::add(int id, std::vector<std::uint8_t> dib) { served()[id] = std::move(dib); }

}  // namespace guikit
