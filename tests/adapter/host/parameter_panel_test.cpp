// The editor frame and the generic ParameterPanel in-process, on a test
// plug-in without an editor of its own (the module's resources are compiled
// into this program): the slider drag with its jump limit and bounds, the
// refresh on a program switch, painting, closing by WM_CLOSE; and the
// property page without a plug-in and with a narrow entry.
#include "adapter/host/parameter_panel.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "adapter/filter/adapter_filter.h"
#include "adapter/host/editor_frame.h"
#include "adapter/host/editor_panel.h"
#include "adapter/host/plugin_property_page.h"
#include "adapter/registration/module_state.h"
#include "tests/adapter/host/host_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

namespace {

using ambrel::EditorFrame;
using ambrel::ParameterPanel;
using ambrel::PluginHost;
using host_test::FakeFilter;
using test_plugins::TestPlugin;

// A plain STATIC top-level window that serves as the editor's parent.
HWND CreateParent() {
    return CreateWindowExA(0, "STATIC", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

class ParameterPanelTest : public testing::Test {
protected:
    // Clearing the captures leaves each test with only the events of its own actions, not those of
    // opening the editor.
    void SetUp() override {
        host_.Load(plugin_.Path().c_str());
        ASSERT_TRUE(host_.IsOpen());
        host_.OpenEditor(parent_);
        ASSERT_TRUE(host_.EditorOpen());
        frameWindow_ = FindWindowExA(parent_, nullptr, EditorFrame::kClassName, nullptr);
        ASSERT_NE(frameWindow_, nullptr);
        filter_.captures.clear();
    }
    void TearDown() override {
        host_.Unload();
        DestroyWindow(parent_);
    }

    // The editor frame keeps its panel in the window's user data; this is read again on each call
    // because reopening creates a new frame.
    ParameterPanel* Panel() const {
        return reinterpret_cast<ParameterPanel*>(GetWindowLongPtrA(frameWindow_, GWLP_USERDATA));
    }
    // Sent, not posted, so the panel has handled the mouse event by the time this returns.
    void Mouse(UINT message, int x, int y) const { SendMessageA(frameWindow_, message, 0, MAKELPARAM(x, y)); }

    TestPlugin plugin_{"logging"};  // 3 parameters; program 0 holds 0.00, 0.03, 0.06
    FakeFilter filter_;
    PluginHost host_{&filter_};
    HWND parent_ = CreateParent();
    HWND frameWindow_ = nullptr;
};

// Worked trace from 0.03, at 0.005 per pixel: +50 gives 0.28; a 100-pixel jump is rejected, yet
// the new x still becomes the reference, so 81 is 99 to the left, giving 0.28 - 0.495, held at 0;
// after that, three moves of +99 give 0.495, then 0.99, then 1.485, held at 1.
TEST_F(ParameterPanelTest, HorizontalDragMovesTheSelectedParameterWithinBounds) {
    Mouse(WM_LBUTTONDOWN, 30, 25);  // row 1
    EXPECT_EQ(Panel()->SelectedRow(), 1);
    const struct {
        int x;
        float value;
    } moves[] = {
        {80, 0.28f},                               // 50 pixels right: +0.25
        {180, 0.28f},                              // a single jump of 100 pixels moves nothing
        {81, 0.0f},                                // 99 pixels left, below 0: held at 0
        {180, 0.495f}, {279, 0.99f}, {378, 1.0f},  // held at 1
    };
    for (const auto& move : moves) {
        Mouse(WM_MOUSEMOVE, move.x, 25);
        SCOPED_TRACE("x = " + std::to_string(move.x));
        EXPECT_NEAR(host_.GetParameter(1), move.value, 1e-6f);
        EXPECT_NEAR(Panel()->Value(1), move.value, 1e-6f);
    }
    // A drag opens a capture on its row before the first change is reported.
    EXPECT_EQ(filter_.captures.front(), "Begin(1)");
    EXPECT_EQ(filter_.captures[1], "Changed(1,0.28)");

    // Releasing the button ends the drag, so the later move changes nothing.
    Mouse(WM_LBUTTONUP, 378, 25);
    EXPECT_EQ(Panel()->SelectedRow(), -1);
    Mouse(WM_MOUSEMOVE, 300, 25);
    EXPECT_EQ(host_.GetParameter(1), 1.0f);
    Mouse(WM_LBUTTONDOWN, 30, 3 * ParameterPanel::kRowHeight + 5);  // below the last row
    EXPECT_EQ(Panel()->SelectedRow(), -1);
}

// The panel is refreshed by the program switch alone, with no mouse or paint message.
TEST_F(ParameterPanelTest, ProgramSwitchRefreshesEveryRow) {
    host_.SetProgram(2);  // program 2 holds 0.14, 0.17, 0.20
    EXPECT_NEAR(Panel()->Value(0), 0.14f, 1e-6f);
    EXPECT_NEAR(Panel()->Value(1), 0.17f, 1e-6f);
    EXPECT_NEAR(Panel()->Value(2), 0.20f, 1e-6f);
}

TEST_F(ParameterPanelTest, PaintsEachRowsSliderFillToItsValue) {
    host_.SetParameter(1, 0.5f);
    // The window is resized and painted at once, so the pixels can be read back right away.
    SetWindowPos(frameWindow_, nullptr, 0, 0, 240, 60, SWP_NOZORDER);
    InvalidateRect(frameWindow_, nullptr, TRUE);
    UpdateWindow(frameWindow_);
    HDC dc = GetDC(frameWindow_);
    // With the value at 0.5, the two samples 98 and 102 pixels past the offset of 20 lie on either
    // side of the end of the fill.
    const COLORREF filled = GetPixel(dc, 20 + 98, 20 + 14);
    const COLORREF empty = GetPixel(dc, 20 + 102, 20 + 14);
    ReleaseDC(frameWindow_, dc);
    EXPECT_GT(GetRValue(filled), GetBValue(filled) + 60);  // amber fill
    EXPECT_LT(GetRValue(empty), 80);                       // dark track
}

// The last frame's close also unregisters the frame class; a SetParameter after that must find no
// panel and still set the plug-in's value.
TEST_F(ParameterPanelTest, CloseMessageClosesTheEditorAndItsClasses) {
    SendMessageA(frameWindow_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(host_.EditorOpen());
    EXPECT_FALSE(IsWindow(frameWindow_));
    EXPECT_EQ(EditorFrame::LiveFrames(), 0);
    WNDCLASSA info{};
    EXPECT_FALSE(GetClassInfoA(ambrel::CodeModule(), EditorFrame::kClassName, &info));
    host_.SetParameter(0, 0.5f);  // no panel left to update
    EXPECT_EQ(host_.GetParameter(0), 0.5f);
}

// Dispatches everything queued for this thread's windows, including updates posted from other
// threads.
void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Automation on the streaming thread reaches the panel through the window's
// own thread: the rows, and the display text fetched for them, change there.
TEST_F(ParameterPanelTest, ValueSetOnAnotherThreadIsShownByTheWindowsThread) {
    // Clearing the log first means only the display fetches from this change are counted.
    plugin_.ClearCalls();
    std::thread streaming([&] { host_.SetParameter(0, 0.25f); });
    streaming.join();
    PumpMessages();

    // The value reaches the panel only through the pump above, and the plug-in is asked for the
    // display text once, on this thread.
    EXPECT_EQ(Panel()->Value(0), 0.25f);
    EXPECT_STREQ(Panel()->DisplayText(0), "0.250");
    int displayFetches = 0;
    for (const auto& call : plugin_.Calls()) {
        if (call.kind != test_plugins::CallKind::dispatch || call.opcode != vst2::effGetParamDisplay) continue;
        ++displayFetches;
        EXPECT_EQ(call.thread, test_plugins::CurrentThreadTag());
    }
    EXPECT_EQ(displayFetches, 1);
}

// The user-interface thread closes and reopens the editor while the
// streaming thread keeps setting parameters.
TEST_F(ParameterPanelTest, PanelClosedWhileAnotherThreadSetsParametersIsNeverTouched) {
    std::atomic<bool> stop{false};
    // Index i % 3 walks the three parameters; value (i % 100) / 100 stays within 0 to 0.99.
    std::thread streaming([&] {
        for (int i = 0; !stop.load(); ++i) {
            host_.SetParameter(i % 3, static_cast<float>(i % 100) / 100.0f);
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    for (int round = 0; round < 10; ++round) {
        host_.CloseEditor();
        host_.OpenEditor(parent_);
    }
    stop = true;
    streaming.join();
    // Updates still queued are delivered to the last panel; the frame is looked up again because
    // each reopen made a new window.
    PumpMessages();
    frameWindow_ = FindWindowExA(parent_, nullptr, EditorFrame::kClassName, nullptr);
    host_.SetParameter(2, 0.5f);
    EXPECT_EQ(Panel()->Value(2), 0.5f);
}

// A plug-in that writes texts longer than the panel's fields: each field
// gets the first 31 characters, and no row is overwritten.
TEST(ParameterPanelTexts, LongTextsAreCutToTheirFields) {
    // Each text is 100 characters long; every field keeps 31 of them, for example "P0" plus 29
    // 'n', "dB" plus 29 'l', and "0.500" plus 26 'd'.
    TestPlugin plugin("logging");
    test_plugins::Config config;
    config.textLength = 100;
    plugin.Configure(config);
    FakeFilter filter;
    PluginHost host(&filter);
    host.Load(plugin.Path().c_str());
    HWND parent = CreateParent();
    host.OpenEditor(parent);
    HWND frameWindow = FindWindowExA(parent, nullptr, EditorFrame::kClassName, nullptr);
    auto* panel = reinterpret_cast<ParameterPanel*>(GetWindowLongPtrA(frameWindow, GWLP_USERDATA));
    ASSERT_NE(panel, nullptr);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(panel->Value(i), host.GetParameter(i));
        const char name[] = {'P', static_cast<char>('0' + i), '\0'};
        EXPECT_EQ(std::string(panel->NameText(i)), std::string(name).append(29, 'n'));
        EXPECT_EQ(std::string(panel->LabelText(i)), std::string("dB").append(29, 'l'));
        EXPECT_EQ(std::strlen(panel->DisplayText(i)), 31u);
    }
    host.SetParameter(1, 0.5f);
    EXPECT_EQ(std::string(panel->DisplayText(1)), std::string("0.500").append(26, 'd'));
    // Checks that writing the longer display text of row 1 left row 2's value untouched.
    EXPECT_EQ(panel->Value(2), host.GetParameter(2));
    host.Unload();
    DestroyWindow(parent);
}

// The panel's window class is registered in this program, which holds the module's resources; the
// plug-in path does not exist, so the filter has no plug-in to load.
TEST(PluginPropertyPageWithoutPlugin, ShowsThePanelStripOnly) {
    WNDCLASSA panelClass{};
    panelClass.lpfnWndProc = ambrel::PanelWindowProc;
    panelClass.hInstance = GetModuleHandleA(nullptr);
    panelClass.lpszClassName = ambrel::kPanelClassName;
    RegisterClassA(&panelClass);
    ambrel::PluginEntry entry{};
    entry.editorWidth = 863;
    entry.editorHeight = 85;
    HRESULT result = S_OK;
    auto* filter = new ambrel::AdapterFilter("Filter without plug-in", nullptr, &entry.filterClassId,
                                             &entry.pageClassId, &result, "Z:\\no\\such\\plug-in.dll", &entry);
    IUnknown* filterObject = nullptr;
    filter->NonDelegatingQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&filterObject));
    auto* page = new ambrel::PluginPropertyPage("Page", nullptr, &result, 863, 85);
    IPropertyPage* pageInterface = nullptr;
    page->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&pageInterface));
    HWND parent = CreateParent();

    ASSERT_EQ(pageInterface->SetObjects(1, &filterObject), S_OK);
    const RECT place{0, 0, 863, 110};
    ASSERT_EQ(pageInterface->Activate(parent, &place, FALSE), S_OK);
    EXPECT_NE(FindWindowExA(parent, nullptr, ambrel::kPanelClassName, nullptr), nullptr);
    EXPECT_EQ(FindWindowExA(parent, nullptr, EditorFrame::kClassName, nullptr), nullptr);
    EXPECT_EQ(pageInterface->Deactivate(), S_OK);
    // Deactivate removes every child window the page created.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);

    // The test releases each interface it obtained; no counted object may be left alive
    // afterwards.
    pageInterface->Release();  // detaches from the filter and lets it go
    filterObject->Release();
    EXPECT_EQ(ambrel::liveObjectCount, 0);
    DestroyWindow(parent);
    // Unregistered so that a later test can register the class again.
    UnregisterClassA(ambrel::kPanelClassName, GetModuleHandleA(nullptr));
}

// An editor 100 pixels wide is given the 240-pixel minimum width; the height of 75 is 25 more than
// the entry's 50, the same gap as between the 85-pixel editor and the 110-pixel page place used
// above.
TEST(PluginPropertyPageSize, NarrowEntryGetsA240PixelPage) {
    HRESULT result = S_OK;
    auto* page = new ambrel::PluginPropertyPage("Narrow", nullptr, &result, 100, 50);
    IPropertyPage* pageInterface = nullptr;
    ASSERT_EQ(page->NonDelegatingQueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&pageInterface)), S_OK);
    EXPECT_EQ(ambrel::liveObjectCount, 1);
    PROPPAGEINFO info{};
    ASSERT_EQ(pageInterface->GetPageInfo(&info), S_OK);
    EXPECT_EQ(info.size.cx, 240);
    EXPECT_EQ(info.size.cy, 75);
    EXPECT_STREQ(info.pszTitle, L"Narrow");
    // GetPageInfo allocates the title with the COM task allocator, so the caller frees it.
    CoTaskMemFree(info.pszTitle);
    pageInterface->Release();
    EXPECT_EQ(ambrel::liveObjectCount, 0);
}

}  // namespace
