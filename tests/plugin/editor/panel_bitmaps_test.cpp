// The bitmaps compiled into the plug-in: every one the panel uses, with the
// size, frame height and colour depth the layout relies on.
#include <gtest/gtest.h>

#include "guikit/dib_decoder.h"
#include "plugin/editor/panel_layout.h"
#include "plugin/resources/bitmap_resources.h"

namespace corvane {

TEST(PanelBitmaps, EveryBitmapHasItsSizeFramesAndDepth) {
    for (const BitmapSpec& shape : kBitmapSpecs) {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        ASSERT_TRUE(corvaneBitmapResource(shape.id, &data, &size)) << shape.id;
        guikit::PixelBuffer image;
        ASSERT_TRUE(guikit::decodeDib(data, size, image)) << shape.id;
        EXPECT_EQ(image.width, shape.width) << shape.id;
        EXPECT_EQ(image.height, shape.height) << shape.id;
        EXPECT_EQ(shape.height % shape.frames, 0) << shape.id;
        EXPECT_EQ(data[14], shape.trueColour ? 24 : 8) << shape.id;  // bits per pixel
    }
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    EXPECT_FALSE(corvaneBitmapResource(126, &data, &size));  // not one of Corvane's
}

}  // namespace corvane
