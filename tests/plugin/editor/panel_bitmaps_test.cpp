// The bitmaps compiled into the plug-in: every one the panel uses, with the
// size, frame height and colour depth the layout relies on.
#include <gtest/gtest.h>

#include "guikit/dib_decoder.h"
#include "plugin/editor/panel_layout.h"
#include "plugin/resources/bitmap_resources.h"

TEST(PanelBitmaps, EveryBitmapHasItsSizeFramesAndDepth) {
    for (const BitmapSpec& spec : kBitmapSpecs) {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        ASSERT_TRUE(corvaneBitmapResource(spec.id, &data, &size)) << spec.id;
        PixelBuffer image;
        ASSERT_TRUE(decodeDib(data, size, image)) << spec.id;
        EXPECT_EQ(image.width, spec.width) << spec.id;
        EXPECT_EQ(image.height, spec.height) << spec.id;
        EXPECT_EQ(spec.height % spec.frames, 0) << spec.id;
        EXPECT_EQ(data[14], spec.trueColour ? 24 : 8) << spec.id;  // bits per pixel
    }
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    EXPECT_FALSE(corvaneBitmapResource(126, &data, &size));  // not one of Corvane's
}
