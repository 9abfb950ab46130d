// The editor's view as the controller hands it out, before it is attached:
// one fixed size it keeps, and the platform's own window type only.

#include <array>

#include <gtest/gtest.h>

#include "tests/support/vst3/vst3_plugin.h"
#include "vst3/plug_view.h"

namespace corvane::vst3 {

namespace {

using namespace ::vst3;

#ifdef _WIN32
// The platform's own window type must be supported and the other one refused; which is which is
// fixed at compile time.
constexpr const char* kOwnType = kPlatformTypeHWND;
constexpr const char* kOtherType = kPlatformTypeX11EmbedWindowID;
#else
constexpr const char* kOwnType = kPlatformTypeX11EmbedWindowID;
constexpr const char* kOtherType = kPlatformTypeHWND;
#endif

// Flattens a rect so a whole size compares in one EXPECT_EQ.
std::array<int32, 4> corners(const ViewRect& r) { return {r.left, r.top, r.right, r.bottom}; }

class EditorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_EQ(plugin.error(), "");
        view = plugin.controller->createView(kEditorViewType);
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        // Released only if SetUp got a view. A test that releases the view itself sets it to null.
        if (view) view->release();
    }

    // Declared before plugin, which is built from it.
    vst3host::Vst3Module module{vst3host::corvaneBundlePath()};
    vst3host::Vst3Plugin plugin{module};
    IPlugView* view = nullptr;
};

TEST_F(EditorViewTest, OnlyTheEditorViewIsOffered) {
    for (const char* name : {"", "Editor", "editorX"}) EXPECT_EQ(plugin.controller->createView(name), nullptr) << name;
    EXPECT_EQ(plugin.controller->createView(nullptr), nullptr);
    void* obj = nullptr;
    ASSERT_EQ(view->queryInterface(IPlugView::kIid.bytes, &obj), kResultOk);
    // queryInterface returns the view itself with a reference added, which the next line gives
    // back. TearDown releases the original reference.
    EXPECT_EQ(obj, view);
    view->release();
}

TEST_F(EditorViewTest, HasOneSizeItKeeps) {
    // Filled with fives, so a getSize that leaves any field untouched fails.
    ViewRect size{5, 5, 5, 5};
    ASSERT_EQ(view->getSize(&size), kResultOk);
    EXPECT_EQ(corners(size), (std::array<int32, 4>{0, 0, 870, 85}));
    EXPECT_EQ(view->canResize(), kResultFalse);

    // Placed at 10,20 this is still 870 by 85, so only the size counts and not where the rect
    // lies.
    ViewRect same{10, 20, 880, 105};
    EXPECT_EQ(view->onSize(&same), kResultOk);
    for (ViewRect other : {ViewRect{0, 0, 871, 85}, ViewRect{0, 0, 870, 84}, ViewRect{0, 0, 0, 0}})
        EXPECT_EQ(view->onSize(&other), kResultFalse) << other.right << " x " << other.bottom;
    ViewRect wanted{10, 20, 1000, 500};
    EXPECT_EQ(view->checkSizeConstraint(&wanted), kResultTrue);
    // The origin is kept and the size is cut to 870 by 85.
    EXPECT_EQ(corners(wanted), (std::array<int32, 4>{10, 20, 880, 105}));

    EXPECT_EQ(view->getSize(nullptr), kInvalidArgument);
    EXPECT_EQ(view->onSize(nullptr), kInvalidArgument);
    EXPECT_EQ(view->checkSizeConstraint(nullptr), kInvalidArgument);
}

TEST_F(EditorViewTest, AnswersForThePlatformsWindowTypeOnly) {
    EXPECT_EQ(view->isPlatformTypeSupported(kOwnType), kResultTrue);
    // Near misses and another platform's names are refused, including a type that differs only in
    // case.
    for (const char* type : {kOtherType, "NSView", "", "hwnd"})
        EXPECT_EQ(view->isPlatformTypeSupported(type), kResultFalse) << type;
    EXPECT_EQ(view->isPlatformTypeSupported(nullptr), kResultFalse);

    // Any window of another type, or none, is refused before it is looked at.
    int notAWindow = 0;
    EXPECT_EQ(view->attached(&notAWindow, kOtherType), kResultFalse);
    EXPECT_EQ(view->attached(&notAWindow, nullptr), kResultFalse);
    EXPECT_EQ(view->attached(nullptr, kOwnType), kInvalidArgument);
    EXPECT_EQ(view->removed(), kResultFalse) << "nothing was attached";
}

TEST_F(EditorViewTest, KeepsTheControllerUntilItIsReleased) {
    plugin.controller->addRef();
    // An addRef and release pair reads the controller's current count without changing it.
    const uint32 withView = plugin.controller->release();
    view->release();
    view = nullptr;
    plugin.controller->addRef();
    // Releasing the view drops the count by one, so the view held one reference on the controller.
    EXPECT_EQ(plugin.controller->release(), withView - 1);
}

}  // namespace

}  // namespace corvane::vst3
