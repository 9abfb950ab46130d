// The editor's view in a real X11 window on the test's own Xvfb, as a Linux
// host drives it: attached to the host's window with a frame whose run loop
// the test turns; the panel's window shows the VST 2 editor's picture of the
// same program, a knob drag through XTEST reaches the host's component
// handler as one edit, and removed() gives the run loop's handlers back.
#include <vector>

#include <gtest/gtest.h>

#include "plugin/engine/parameters.h"
#include "plugin/shell/corvane_effect.h"
#include "plugin/shell/editor_snapshot.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/support/vst3/plug_frame.h"
#include "tests/support/vst3/vst3_plugin.h"
#include "tests/support/x11/test_window.h"

namespace corvane::vst3 {

namespace {

using namespace ::vst3;
using vst3host::HandlerCall;

vst2::IntPtr VST2_CALL plainHost(vst2::AEffect*, vst2::Int32 opcode, vst2::Int32, vst2::IntPtr, void*, float) {
    return opcode == vst2::audioMasterVersion ? 2400 : 0;
}

class EditorViewX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.valid());
        ASSERT_TRUE(module.loaded()) << module.error();
        ASSERT_EQ(plugin.error(), "");
        view = plugin.controller->createView(kEditorViewType);
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->setFrame(&frame), kResultOk);
    }
    void TearDown() override {
        if (!view) return;
        view->setFrame(nullptr);
        view->removed();
        view->release();
    }

    // Attaches the view and maps the host's window: the panel's window.
    std::uintptr_t attach() {
        EXPECT_EQ(view->attached(window.handle(), kPlatformTypeX11EmbedWindowID), kResultOk);
        window.map();
        const auto children = window.children();
        EXPECT_EQ(children.size(), 1u);
        return children.empty() ? 0 : children.front();
    }
    void turns(int n) {
        for (int i = 0; i < n; ++i) frame.runLoop.turn();
    }

    x11test::TestWindow window{0, 0, 870, 85};
    vst3host::Vst3Module module{vst3host::corvaneBundlePath()};
    vst3host::Vst3Plugin plugin{module};
    vst3host::PlugFrame frame;
    IPlugView* view = nullptr;
};

TEST_F(EditorViewX11, ShowsTheVst2EditorsPictureAndSendsADragAsOneEdit) {
    plugin.automate(kProgramId, programValue(10));
    const std::uintptr_t panel = attach();
    ASSERT_NE(panel, 0u);
    ASSERT_EQ(frame.runLoop.timers.size(), 1u);
    EXPECT_EQ(frame.runLoop.timers.front().milliseconds, 30u);
    ASSERT_EQ(frame.runLoop.eventHandlers.size(), 1u);
    turns(3);

    int width = 0, height = 0;
    window.size(panel, width, height);
    EXPECT_EQ(width, 870);
    EXPECT_EQ(height, 85);
    CorvaneEffect vst2(&plainHost);
    vst2.setProgram(10);
    const guikit::PixelBuffer expected = renderEditor(vst2);
    const std::vector<std::uint32_t> shown = window.pixels(panel, 870, 85);
    ASSERT_EQ(shown.size(), expected.pixels.size());
    int differing = 0;
    for (std::size_t i = 0; i < shown.size(); ++i) differing += shown[i] != expected.pixels[i];
    EXPECT_EQ(differing, 0);

    // Up on the Input knob: the host hears begin, the new values, end. The
    // input comes through the event handler alone.
    plugin.handler.calls.clear();
    const double before = plugin.controller->getParamNormalized(param::kInput);
    window.moveTo(126, 42);
    window.button(1, true);
    frame.runLoop.dispatchEvents();
    window.moveTo(126, 38);
    frame.runLoop.dispatchEvents();
    window.moveTo(126, 30);
    frame.runLoop.dispatchEvents();
    window.button(1, false);
    frame.runLoop.dispatchEvents();
    const auto& calls = plugin.handler.calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front().kind, HandlerCall::kBegin);
    EXPECT_EQ(calls.back().kind, HandlerCall::kEnd);
    for (std::size_t i = 1; i + 1 < calls.size(); ++i) EXPECT_EQ(calls[i].kind, HandlerCall::kPerform) << i;
    for (const HandlerCall& call : calls) EXPECT_EQ(call.id, static_cast<ParamID>(param::kInput));
    EXPECT_GT(calls[calls.size() - 2].value, before);
    EXPECT_EQ(plugin.controller->getParamNormalized(param::kInput), calls[calls.size() - 2].value)
        << "the controller holds what the host was sent";
}

TEST_F(EditorViewX11, RefusesASecondAttachAndGivesTheHandlersBackWhenRemoved) {
    ASSERT_NE(attach(), 0u);
    EXPECT_EQ(view->attached(window.handle(), kPlatformTypeX11EmbedWindowID), kResultFalse);
    EXPECT_EQ(window.children().size(), 1u);
    EXPECT_EQ(frame.runLoop.timers.size(), 1u);
    EXPECT_EQ(frame.runLoop.eventHandlers.size(), 1u);

    // As hosts close a view: the frame goes first.
    view->setFrame(nullptr);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(frame.runLoop.timers.empty());
    EXPECT_TRUE(frame.runLoop.eventHandlers.empty());
    EXPECT_TRUE(window.children().empty()) << "the panel's window is gone";
    EXPECT_EQ(view->removed(), kResultFalse);

    // Attached again, it registers again.
    view->setFrame(&frame);
    ASSERT_NE(attach(), 0u);
    EXPECT_EQ(frame.runLoop.timers.size(), 1u);
    EXPECT_EQ(frame.runLoop.eventHandlers.size(), 1u);
}

TEST_F(EditorViewX11, TakesTheRunLoopOfAFrameGivenAfterAttached) {
    view->setFrame(nullptr);
    ASSERT_NE(attach(), 0u);
    EXPECT_TRUE(frame.runLoop.timers.empty());
    view->setFrame(&frame);
    EXPECT_EQ(frame.runLoop.timers.size(), 1u);
    EXPECT_EQ(frame.runLoop.eventHandlers.size(), 1u);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_TRUE(frame.runLoop.timers.empty());
}

}  // namespace

}  // namespace corvane::vst3
