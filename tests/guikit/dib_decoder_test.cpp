/*
 * Checks decodeDib on synthetic strips from stripDib: palette and true-colour data both come out
 * top-down with each frame's colour, and malformed data or a null pointer is refused, with the
 * buffer's width left at 0 where it is checked.
 */
#include "guikit/dib_decoder.h"

#include <functional>

#include <gtest/gtest.h>

#include "tests/guikit/synthetic_bitmaps.h"

namespace guikit {

TEST(DibDecoder, DecodesPaletteAndTrueColourStripsTopDown) {
    for (bool palette : {false, true}) {
        const auto dib = stripDib(3, 2, 3, palette);  // 3 wide: rows need padding
        PixelBuffer image;
        ASSERT_TRUE(decodeDib(dib.data(), dib.size(), image)) << palette;
        ASSERT_EQ(image.width, 3);
        // Three frames of two rows each make six rows, so row y shows frame y / 2.
        ASSERT_EQ(image.height, 6);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(image.at(x, y), frameColour(y / 2)) << palette << " " << x << "," << y;
    }
}

TEST(DibDecoder, RefusesMalformedData) {
    using Edit = std::function<void(std::vector<std::uint8_t>&)>;
    // Each edit patches the BITMAPINFOHEADER at the start of the data: width at byte 4, height at
    // 8, bit count at 14, compression at 16; 0x80 in byte 11 with zeros below makes the height
    // INT32_MIN.
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"truncated header", [](auto& d) { d.resize(20); }},
        {"truncated pixels", [](auto& d) { d.resize(d.size() - 1); }},
        {"zero width", [](auto& d) { d[4] = d[5] = d[6] = d[7] = 0; }},
        {"huge width", [](auto& d) { d[7] = 0x7f; }},
        {"most negative height", [](auto& d) { d[8] = d[9] = d[10] = 0, d[11] = 0x80; }},
        {"4-bit", [](auto& d) { d[14] = 4; }},
        {"compressed", [](auto& d) { d[16] = 1; }},
        {"header size past the end", [](auto& d) { d[1] = 0xff, d[2] = 0xff; }},
    };
    for (const auto& c : cases) {
        auto dib = stripDib(4, 2, 2);
        c.edit(dib);
        PixelBuffer image;
        EXPECT_FALSE(decodeDib(dib.data(), dib.size(), image)) << c.what;
        EXPECT_EQ(image.width, 0) << c.what;
    }
    PixelBuffer image;
    EXPECT_FALSE(decodeDib(nullptr, 100, image));
}

TEST(DibDecoder, PaletteIndexBeyondTheColoursUsedIsBlack) {
    auto dib = stripDib(4, 1, 2, true);  // two palette entries, then the rows bottom-up
    // Offset 40 + 8 passes the 40-byte header and the two 4-byte entries; index 7 lies beyond both
    // colours, and in the 4 × 2 image this pixel is read back at (0, 1).
    dib[40 + 8] = 7;                     // first pixel of the bottom row
    PixelBuffer image;
    ASSERT_TRUE(decodeDib(dib.data(), dib.size(), image));
    EXPECT_EQ(image.at(0, 1), 0u);
}

}  // namespace guikit
