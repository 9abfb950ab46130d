// The plug-in's editor in a real window under Windows (wine's null graphics
// driver in CI): opened by a host through effEditGetRect/effEditOpen, driven
// with mouse messages, read back pixel by pixel and compared with the
// headless render of the same state; then closed and opened again.
#include <windows.h>

#include <vector>

#include <gtest/gtest.h>

#include "hostkit/host.h"
#include "plugin/engine/parameters.h"
#include "plugin/shell/editor_snapshot.h"
#include "tests/support/corvane/corvane_fixture.h"

namespace corvane {

namespace {

// Drains the queue, so posted mouse messages and the paints they cause are handled before the test
// reads results.
void pumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Mouse messages carry client coordinates: x in the low word, y in the high word.
LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

// SendInput changes the real keyboard state, not just a message flag, so a modifier read from that
// state is seen as held; the pump lets the key messages be handled.
void key(WORD virtualKey, bool down) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
    pumpMessages();
}

class EditorWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host_.load(corvaneModulePath())) << host_.error();
        // The 900x140 parent is larger than the 870x85 editor and visible, so the child can paint
        // all of itself.
        parent_ = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 140, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(parent_, nullptr);
    }
    void TearDown() override {
        // The editor is closed before the module is unloaded and before its parent window goes;
        // the close is sent even when the test opened and closed editors itself.
        host_.dispatch(vst2::effEditClose);
        host_.close();
        DestroyWindow(parent_);
    }

    HWND openEditor() {
        // effEditOpen answers 1 on success; the editor's window is found among the parent's
        // children by its class name. Two idle and pump passes let it paint before pixels are
        // read; null is returned when no such child exists, which callers assert.
        EXPECT_EQ(host_.dispatch(vst2::effEditOpen, 0, 0, parent_), 1);
        HWND child = FindWindowExA(parent_, nullptr, "CorvaneFrameWindow", nullptr);
        for (int i = 0; i < 2; ++i) {
            host_.dispatch(vst2::effEditIdle);
            pumpMessages();
        }
        return child;
    }

    // The window's pixels as 0x00RRGGBB, read back through GDI.
    static std::vector<std::uint32_t> windowPixels(HWND window, int width, int height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        // A negative height makes the DIB top-down, so row 0 is the window's top row, in the
        // headless buffer's order.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HDC screen = GetDC(window);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP dib = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
        // The BitBlt must be flushed into bits before they are copied.
        GdiFlush();
        std::vector<std::uint32_t> pixels(static_cast<std::uint32_t*>(bits),
                                          static_cast<std::uint32_t*>(bits) + std::size_t(width) * height);
        // Only the colour bytes are compared; the top byte is cleared.
        for (auto& p : pixels) p &= 0xFFFFFF;
        // The DIB is selected out before deletion, since a bitmap still selected into a DC cannot
        // be deleted.
        SelectObject(memory, old);
        DeleteObject(dib);
        DeleteDC(memory);
        ReleaseDC(window, screen);
        return pixels;
    }

    // What the editor shows headless for the loaded plug-in's state.
    std::vector<std::uint32_t> headlessRender() { return renderEditorOf(*host_.effect()).pixels; }

    std::size_t count(vst2::Int32 opcode, int index) const {
        std::size_t n = 0;
        // Each matching call adds 1 (the bool converts to 0 or 1).
        for (const auto& c : host_.calls) n += c.opcode == opcode && c.index == index;
        return n;
    }

    hostkit::Host host_;
    HWND parent_ = nullptr;
};

TEST_F(EditorWindow, OpensAsAChildWindowShowingTheHeadlessPicture) {
    vst2::ERect* rect = nullptr;
    ASSERT_EQ(host_.dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->right - rect->left, 870);
    EXPECT_EQ(rect->bottom - rect->top, 85);
    HWND child = openEditor();
    ASSERT_NE(child, nullptr);
    RECT client;
    GetClientRect(child, &client);
    EXPECT_EQ(client.right, 870);
    EXPECT_EQ(client.bottom, 85);
    EXPECT_EQ(windowPixels(child, 870, 85), headlessRender());
}

TEST_F(EditorWindow, MouseDragReachesTheHostAsAnAutomatedEdit) {
    host_.setParameter(param::kInput, 0.5f);
    HWND child = openEditor();
    ASSERT_NE(child, nullptr);
    // Drops the calls made while opening, so the counts below cover only the drag.
    host_.clearCalls();
    const int x = 126, y = 42;  // the Input knob
    PostMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON, at(x, y));
    // Ten one-pixel moves upward from 0.5 are expected to reach 0.51: 0.001 per pixel.
    for (int i = 1; i <= 10; ++i) PostMessageA(child, WM_MOUSEMOVE, MK_LBUTTON, at(x, y - i));
    PostMessageA(child, WM_LBUTTONUP, 0, at(x, y - 10));
    pumpMessages();

    EXPECT_NEAR(host_.getParameter(param::kInput), 0.51f, 1e-6);
    EXPECT_EQ(count(vst2::audioMasterBeginEdit, param::kInput), 1u);
    EXPECT_EQ(count(vst2::audioMasterEndEdit, param::kInput), 1u);
    EXPECT_GE(count(vst2::audioMasterAutomate, param::kInput), 2u);
    ASSERT_FALSE(host_.calls.empty());
    // EndEdit is last, so no automation arrives after the edit bracket closes.
    EXPECT_EQ(host_.calls.back().opcode, vst2::audioMasterEndEdit);

    // One idle redraws the knob, after which the window must match the headless render of the new
    // value.
    host_.dispatch(vst2::effEditIdle);
    pumpMessages();
    EXPECT_EQ(windowPixels(child, 870, 85), headlessRender());
}

TEST_F(EditorWindow, ModifierKeysComeFromTheKeyboardState) {
    // Delay mode with repeat off at 1000 ms; a shift-click on the left stepper must give 990 ms.
    host_.setParameter(param::kDlyClk, 0.0f);
    host_.setParameter(param::kRptInf, 0.0f);
    host_.setParameter(param::kDlyTime, delayTimeValue(1000));
    HWND child = openEditor();
    ASSERT_NE(child, nullptr);
    key(VK_SHIFT, true);
    const int x = 444, y = 46;  // the left stepper
    // MK_SHIFT is also set in the message, but the key is held for real so the keyboard state
    // agrees.
    PostMessageA(child, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at(x, y));
    PostMessageA(child, WM_LBUTTONUP, MK_SHIFT, at(x, y));
    pumpMessages();
    key(VK_SHIFT, false);
    EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(990));  // a step of 10 ms
}

TEST_F(EditorWindow, CloseAndReopenShowTheCurrentState) {
    HWND first = openEditor();
    ASSERT_NE(first, nullptr);
    host_.dispatch(vst2::effEditClose);
    // effEditClose destroyed the editor's window; the parameters then change while it is closed,
    // and the reopened editor must show them.
    EXPECT_FALSE(IsWindow(first));
    host_.setParameter(param::kFbck, 0.8f);
    host_.setParameter(param::kPower, 0.0f);
    HWND second = openEditor();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(windowPixels(second, 870, 85), headlessRender());
}

}  // namespace

}  // namespace corvane
