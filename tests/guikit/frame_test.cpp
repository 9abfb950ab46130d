// The frame: which view a click reaches, how views are layered when drawn,
// what idle redraws, and bitmaps that are missing or shared.
#include "guikit/bitmap_controls.h"
#include "guikit/csplash_screen.h"
#include "tests/guikit/toolkit_fixture.h"

namespace guikit {

namespace {

// A control that counts clicks and draws itself in one colour.
class Probe : public CControl {
public:
    Probe(const CRect& r, int tag, std::uint32_t fill) : CControl(r, nullptr, tag), colour(fill) {}
    MouseGesture mouse(CDrawContext*, CPoint& where) override {
        ++clicks;
        last = where;
        return nullptr;
    }
    void draw(CDrawContext* context) override {
        const CRect area = size_.intersection(context->getClipRect());
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) context->target().at(x, y) = colour;
        ++draws;
        setDirty(false);
    }
    std::uint32_t colour;
    int clicks = 0, draws = 0;
    CPoint last;
};

using FrameTest = ToolkitTest;

TEST_F(FrameTest, ClickGoesToTheLastAddedViewHoldingThePointEdgesIncluded) {
    Probe* under = add(new Probe({10, 10, 30, 30}, 1, 1));
    Probe* over = add(new Probe({20, 20, 40, 40}, 2, 2));
    const struct {
        CPoint where;
        Probe* expected;
    } cases[] = {{{15, 15}, under}, {{25, 25}, over},    {{30, 30}, over},  {{10, 10}, under},
                 {{40, 40}, over},  {{41, 40}, nullptr}, {{5, 50}, nullptr}};
    for (const auto& c : cases) {
        const int before[2] = {under->clicks, over->clicks};
        click(c.where);
        EXPECT_EQ(under->clicks - before[0], c.expected == under ? 1 : 0) << c.where.x << "," << c.where.y;
        EXPECT_EQ(over->clicks - before[1], c.expected == over ? 1 : 0) << c.where.x << "," << c.where.y;
        if (c.expected) {
            EXPECT_EQ(c.expected->last, c.where);
        }
    }
}

TEST_F(FrameTest, IdleDrawsEverythingFirstThenOnlyDirtyViewsInLayerOrder) {
    bitmaps_.add(1, stripDib(100, 60, 1));
    auto* background = new CBitmap(1);
    frame_->setBackground(background);
    background->forget();
    Probe* under = add(new Probe({10, 10, 30, 30}, 1, 0xAA));
    Probe* over = add(new Probe({20, 20, 40, 40}, 2, 0xBB));
    Probe* apart = add(new Probe({60, 10, 70, 20}, 3, 0xCC));
    frame_->idle();
    EXPECT_EQ(pixel(0, 0), frameColour(0));
    EXPECT_EQ(pixel(15, 15), 0xAAu);
    EXPECT_EQ(pixel(25, 25), 0xBBu);  // the later view lies above
    EXPECT_EQ(pixel(65, 15), 0xCCu);

    frame_->idle();  // nothing dirty
    EXPECT_EQ(under->draws + over->draws + apart->draws, 3);

    under->setValue(0.7f);
    frame_->idle();
    EXPECT_EQ(under->draws, 2);
    EXPECT_EQ(over->draws, 2);   // redrawn where it overlaps, so it stays on top
    EXPECT_EQ(apart->draws, 1);  // untouched
    EXPECT_EQ(pixel(25, 25), 0xBBu);
}

TEST_F(FrameTest, MissingBitmapIsZeroByZeroAndDrawsNothing) {
    auto* missing = new CBitmap(999);
    EXPECT_EQ(missing->getWidth(), 0);
    EXPECT_EQ(missing->getHeight(), 0);
    frame_->setBackground(missing);
    auto* knob = add(new CAnimKnob({10, 10, 10, 10}, this, 5, 101, 0, missing, {}));
    auto* movie = add(new CMovieBitmap({30, 10, 50, 30}, this, 6, 12, 20, missing, {}));
    missing->forget();
    knob->setValue(0.5f);
    movie->setValue(0.5f);
    frame_->idle();
    for (std::uint32_t p : frame_->pixels().pixels) ASSERT_EQ(p, 0u);
    EXPECT_FALSE(knob->isDirty());  // drawn (as nothing) all the same
    click({10, 10});                // a collapsed view still takes its corner
}

TEST_F(FrameTest, BitmapLivesWhileAViewHoldsIt) {
    bitmaps_.add(7, stripDib(20, 10, 2));
    auto* bitmap = new CBitmap(7);
    auto* button = add(new COnOffButton({0, 0, 20, 10}, this, 1, bitmap));
    bitmap->forget();  // only the button holds it now
    button->setValue(1.0f);
    frame_->idle();
    EXPECT_EQ(pixel(5, 5), frameColour(1));
    frame_.reset();  // deleting the frame deletes the button, which drops the bitmap
}

TEST_F(FrameTest, SplashScreenCoversTheDisplayAndTakesEveryClickWhileShown) {
    bitmaps_.add(2, stripDib(100, 60, 1));
    bitmaps_.add(3, stripDib(20, 10, 2));
    auto* picture = new CBitmap(2);
    auto* buttonBitmap = new CBitmap(3);
    auto* button = add(new COnOffButton({0, 0, 20, 10}, this, 1, buttonBitmap));
    auto* splash = add(new CSplashScreen({80, 50, 99, 59}, this, 34, picture, {0, 0, 100, 60}, {}));
    picture->forget();
    buttonBitmap->forget();
    frame_->idle();

    click({5, 5});  // the button, while the splash is hidden
    EXPECT_EQ(changes_, (std::vector<Change>{{1, 1.0f}}));
    click({85, 55});  // the hot area shows the picture
    EXPECT_EQ(splash->getValue(), 1.0f);
    EXPECT_EQ(pixel(5, 5), frameColour(0));  // drawn over the button at once

    button->setValue(0.0f);  // a change below stays below
    frame_->idle();
    EXPECT_EQ(pixel(5, 5), frameColour(0));

    click({5, 5});  // on the picture: hides it, the button sees nothing
    EXPECT_EQ(splash->getValue(), 0.0f);
    EXPECT_EQ(changes_, (std::vector<Change>{{1, 1.0f}, {34, 1.0f}, {34, 0.0f}}));
    EXPECT_EQ(pixel(5, 5), frameColour(0));  // the button's frame 0 shows again
    EXPECT_EQ(pixel(90, 5), 0u);             // no background bitmap: cleared
}

}  // namespace

}  // namespace guikit
