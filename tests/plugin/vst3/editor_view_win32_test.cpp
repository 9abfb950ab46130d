// The editor's view in a real window under Windows (wine's null graphics
// driver in CI): attached to the host's HWND as a child window of the
// panel's size, refused a second time, and gone when removed.
#include <windows.h>

#include <gtest/gtest.h>

#include "tests/support/vst3/plug_frame.h"
#include "tests/support/vst3/vst3_plugin.h"

namespace corvane::vst3 {

namespace {

using namespace ::vst3;

void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

HWND panelIn(HWND parent) { return FindWindowExA(parent, nullptr, "CorvaneFrameWindow", nullptr); }

TEST(EditorViewWin32, AttachesToTheHostsWindowAndDetaches) {
    vst3host::Vst3Module module(vst3host::corvaneBundlePath());
    ASSERT_TRUE(module.loaded()) << module.error();
    vst3host::Vst3Plugin plugin(module);
    ASSERT_EQ(plugin.error(), "");
    HWND parent = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 140, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(parent, nullptr);
    IPlugView* view = plugin.controller->createView(kEditorViewType);
    ASSERT_NE(view, nullptr);
    vst3host::PlugFrame frame;
    EXPECT_EQ(view->setFrame(&frame), kResultOk);

    EXPECT_EQ(view->attached(parent, kPlatformTypeHWND), kResultOk);
    pumpMessages();
    HWND panel = panelIn(parent);
    ASSERT_NE(panel, nullptr);
    RECT client{};
    GetClientRect(panel, &client);
    EXPECT_EQ(client.right, 870);
    EXPECT_EQ(client.bottom, 85);
    EXPECT_EQ(view->attached(parent, kPlatformTypeHWND), kResultFalse);

    view->setFrame(nullptr);
    EXPECT_EQ(view->removed(), kResultOk);
    pumpMessages();
    EXPECT_EQ(panelIn(parent), nullptr);
    EXPECT_FALSE(IsWindow(panel));
    view->release();
    DestroyWindow(parent);
}

}  // namespace

}  // namespace corvane::vst3
