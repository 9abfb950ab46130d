// The toolkit's controls: which frame a value shows, the knob's angle
// mapping, and the mouse behaviour of buttons and switches.
#include "guikit/bitmap_controls.h"
#include "tests/guikit/toolkit_fixture.h"

namespace guikit {

namespace {

using ControlsTest = ToolkitTest;

TEST(MovieBitmap, FrameIsValueTimesFramesRoundedHalfUpWithinTheStrip) {
    const struct {
        float value;
        int frame;
    } cases[] = {{-0.5f, 0}, {0.0f, 0}, {0.024f, 0}, {0.025f, 1}, {0.5f, 10}, {0.975f, 20}, {1.0f, 20}, {7.0f, 20}};
    CMovieBitmap movie({0, 0, 7, 43}, nullptr, 31, 21, 43, nullptr, {});
    for (const auto& c : cases) {
        movie.setValue(c.value);
        EXPECT_EQ(movie.frameIndex(), c.frame) << c.value;
    }
}

TEST(AnimKnob, FrameIsValueTimesFramesRoundedDown) {
    CAnimKnob knob({0, 0, 35, 35}, nullptr, 0, 101, 35, nullptr, {});
    const struct {
        float value;
        int frame;
    } cases[] = {{0.0f, 0}, {0.0199f, 1}, {0.5f, 50}, {0.999f, 99}, {1.0f, 100}};
    for (const auto& c : cases) {
        knob.setValue(c.value);
        EXPECT_EQ(knob.frameIndex(), c.frame) << c.value;
    }
}

TEST(AnimKnob, ValueFromPointFollowsTheAngleOver270Degrees) {
    CAnimKnob knob({100, 100, 140, 140}, nullptr, 0, 101, 40, nullptr, {});
    const struct {
        CPoint where;  // relative to the knob's corner; the centre is 20, 20
        float value;
    } cases[] = {
        {{0, 40}, 0.0f},       // lower left: the start
        {{0, 20}, 1.0f / 6},   // left
        {{20, 0}, 0.5f},       // top
        {{40, 20}, 5.0f / 6},  // right
        {{40, 40}, 1.0f},      // lower right: the end
        {{19, 40}, 0.0f},      // the gap at the bottom, left of centre
        {{21, 40}, 1.0f},      // ... and right of it
    };
    for (const auto& c : cases)
        EXPECT_NEAR(knob.valueFromPoint(c.where), c.value, 1e-5) << c.where.x << "," << c.where.y;
}

TEST_F(ControlsTest, OnOffButtonClickTogglesByTheIntegerPart) {
    auto* button = add(new COnOffButton({0, 0, 20, 10}, this, 4, nullptr));
    const struct {
        float before;
        float after;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}, {1.5f, 0.0f}};
    for (const auto& c : cases) {
        changes_.clear();
        button->setValue(c.before);
        click({5, 5});
        EXPECT_EQ(changes_, (std::vector<Change>{{4, c.after}})) << c.before;
    }
    changes_.clear();
    click({5, 5}, kRButton);
    EXPECT_TRUE(changes_.empty());
}

TEST_F(ControlsTest, HorizontalSwitchFollowsThePointerWhileHeld) {
    bitmaps_.add(1, stripDib(15, 10, 2));
    auto* bitmap = new CBitmap(1);
    auto* sw = add(new CHorizontalSwitch({40, 20, 55, 30}, this, 15, 2, 10, 2, bitmap, {}));
    bitmap->forget();
    // Each position is 15 / 2 = 7 pixels wide: 40..46 left, from 47 right.
    gesture({{{41, 25}, kLButton}, {{47, 25}, kLButton}, {{60, 25}, kLButton}, {{46, 25}, kLButton}, {{46, 25}, 0}});
    EXPECT_EQ(changes_, (std::vector<Change>{{15, 1.0f}, {15, 0.0f}}));
    EXPECT_EQ(sw->frameIndex(), 0);
    changes_.clear();
    gesture({{{50, 25}, kLButton}});
    EXPECT_EQ(changes_, (std::vector<Change>{{15, 1.0f}}));
}

TEST_F(ControlsTest, HorizontalSwitchControlClickRestoresTheDefault) {
    auto* sw = add(new CHorizontalSwitch({40, 20, 55, 30}, this, 15, 2, 10, 2, nullptr, {}));
    sw->setValue(1.0f);
    click({41, 25}, kLButton | kControl);
    EXPECT_EQ(changes_, (std::vector<Change>{{15, 0.5f}}));
    changes_.clear();
    click({41, 25}, kLButton | kControl);  // already there: nothing to tell
    EXPECT_TRUE(changes_.empty());
}

}  // namespace

}  // namespace guikit
