// The X11 presenter on its own, as any plug-in format uses it: a frame made
// with a parent window id shows its buffer in a child window, through shared
// memory where the server offers it and through plain images where it does
// not; what the server shows is read back.
#include "guikit/x11_host.h"

#include <gtest/gtest.h>

#include "guikit/cframe.h"
#include "tests/support/x11/test_window.h"

namespace guikit {

namespace {

// A view that paints a gradient of its own, different at every pixel.
class Gradient : public CControl {
public:
    explicit Gradient(const CRect& r) : CControl(r, nullptr, 0) {}
    void draw(CDrawContext* context) override {
        const CRect area = size_.intersection(context->getClipRect());
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                context->target().at(x, y) = std::uint32_t(x * 0x020000 + y * 0x000300 + int(value_ * 255.0f));
        setDirty(false);
    }
};

class X11Presenter : public ::testing::TestWithParam<bool> {};

TEST_P(X11Presenter, ShowsTheFramesPixelsAndWhatChanges) {
    const bool sharedMemory = GetParam();
    x11test::TestWindow parent(10, 10, 160, 90, sharedMemory);
    ASSERT_TRUE(parent.valid());
    parent.map();
    CFrame frame({0, 0, 120, 70}, parent.handle(), nullptr);
    ASSERT_TRUE(frame.isOpen());
    auto& host = dynamic_cast<X11Host&>(frame.host());
    EXPECT_EQ(host.usesSharedMemory(), sharedMemory);
    auto* view = new Gradient({10, 10, 110, 60});
    frame.addView(view);
    frame.idle();
    ASSERT_EQ(parent.children(), std::vector<std::uintptr_t>{host.window()});
    EXPECT_EQ(parent.pixels(host.window(), 120, 70), frame.pixels().pixels);
    view->setValue(1.0f);  // drawn at the next idle
    frame.idle();
    EXPECT_EQ(parent.pixels(host.window(), 120, 70), frame.pixels().pixels);
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryOrNot, X11Presenter, ::testing::Bool());

}  // namespace

}  // namespace guikit
