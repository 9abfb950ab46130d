// The Catmull-Rom interpolator of both tape heads: it passes through its
// knots and follows straight lines between them.
#include "plugin/engine/catmull_rom.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "plugin/engine/stereo.h"

namespace corvane {

namespace {

// At t = 0 the value is p1 exactly; at t = 1 it is p2 up to the rounding of
// the four terms, which grows with the largest knot.
TEST(CatmullRomTest, PassesThroughTheKnots) {
    const float cases[][4] = {{0.0f, 1.0f, 0.0f, 0.0f},
                              {0.3f, -0.7f, 0.25f, 0.9f},
                              {1e-3f, 2.5f, -3.75f, 1e4f},
                              {-1.0f, -1.0f, -1.0f, -1.0f}};
    for (const auto& p : cases) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1] << ", " << p[2] << ", " << p[3]);
        EXPECT_EQ(catmullRom(p, 0.0f), p[1]);
        const float largest = std::max({std::fabs(p[0]), std::fabs(p[1]), std::fabs(p[2]), std::fabs(p[3])});
        EXPECT_NEAR(catmullRom(p, 1.0f), p[2], 1e-6f * largest);
    }
}

TEST(CatmullRomTest, ReproducesStraightLinesAndBothChannels) {
    const float line[4] = {-1.0f, 0.0f, 1.0f, 2.0f};
    const Stereo lanes[4] = {stereo(-1.0f, 4.0f), stereo(0.0f, 3.0f), stereo(1.0f, 2.0f), stereo(2.0f, 1.0f)};
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
        EXPECT_FLOAT_EQ(catmullRom(line, t), t);
        const Stereo both = catmullRom(lanes, t);
        EXPECT_EQ(both[0], catmullRom(line, t)) << "the left lane computes as the scalar form";
        EXPECT_FLOAT_EQ(both[1], 3.0f - t);
    }
}

}  // namespace

}  // namespace corvane
