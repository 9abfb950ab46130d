// The built plug-in's editor in a real X11 window on the test's own X server:
// opened by a host through effEditGetRect/effEditOpen in its top-level
// window, read back from the server and compared with the headless render of
// the same state, and driven by real pointer and key input (XTEST).
#include <chrono>
#include <cmath>
#include <functional>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "guikit/bitmap_controls.h"
#include "hostkit/host.h"
#include "plugin/editor/panel_layout.h"
#include "plugin/engine/parameters.h"
#include "plugin/shell/editor_snapshot.h"
#include "tests/support/corvane/corvane_fixture.h"
#include "tests/support/x11/test_window.h"

namespace corvane {

namespace {

using x11test::Key;

constexpr int kWidth = 870;
constexpr int kHeight = 85;

// Empty when both pictures are equal, otherwise how they differ.
std::string pictureDifference(const std::vector<std::uint32_t>& shown, const std::vector<std::uint32_t>& expected) {
    if (shown.size() != expected.size()) return "sizes differ";
    std::size_t count = 0, first = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i] != expected[i] && count++ == 0) first = i;
    if (count == 0) return {};
    std::ostringstream out;
    out << count << " pixels differ, the first at (" << first % kWidth << ", " << first / kWidth << "): " << std::hex
        << shown[first] << " instead of " << expected[first];
    return out.str();
}

class EditorX11 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.valid());
        ASSERT_TRUE(host.load(corvaneModulePath())) << host.error();
    }
    void TearDown() override {
        host.dispatch(vst2::effEditClose);
        host.close();
    }

    // What a host does: asks the rectangle, opens the editor in its window,
    // shows the window and idles. Answers the editor's window; the calls
    // recorded so far are dropped.
    std::uintptr_t openEditor() {
        vst2::ERect* rect = nullptr;
        EXPECT_EQ(host.dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
        EXPECT_NE(rect, nullptr);
        if (rect) {
            EXPECT_EQ(rect->right - rect->left, kWidth);
            EXPECT_EQ(rect->bottom - rect->top, kHeight);
        }
        EXPECT_EQ(host.dispatch(vst2::effEditOpen, 0, 0, window.handle()), 1);
        window.map();
        idle(2);
        host.clearCalls();
        const auto children = window.children();
        EXPECT_EQ(children.size(), 1u);
        return children.empty() ? 0 : children.front();
    }

    void idle(int times = 1) {
        for (int i = 0; i < times; ++i) host.dispatch(vst2::effEditIdle);
    }
    // Idles until `done` (the input sent so far has reached the editor), at
    // most ten seconds.
    bool idleUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            idle();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool editEnded(int tag) { return count(vst2::audioMasterEndEdit, tag) > 0; }

    std::size_t count(vst2::Int32 opcode, int index) const {
        std::size_t n = 0;
        for (const auto& c : host.calls) n += c.opcode == opcode && c.index == index;
        return n;
    }
    std::vector<float> automated(int index) const {
        std::vector<float> values;
        for (const auto& c : host.calls)
            if (c.opcode == vst2::audioMasterAutomate && c.index == index) values.push_back(c.opt);
        return values;
    }

    // A press at (x, y) of the panel, `moves` pointer moves of (dx, dy), a
    // release; modifiers are the keys held meanwhile.
    void drag(int x, int y, int dx, int dy, int moves) {
        window.moveTo(x, y);
        window.button(1, true);
        for (int i = 1; i <= moves; ++i) window.moveTo(x + i * dx, y + i * dy);
        window.button(1, false);
    }
    void moveBy(int& x, int& y, int dy, int moves) {
        for (int i = 0; i < moves; ++i) window.moveTo(x, y += dy);
    }

    std::string shownAgainstHeadless(std::uintptr_t editorWindow) {
        idle(2);
        return pictureDifference(window.pixels(editorWindow, kWidth, kHeight), renderEditorOf(*host.effect()).pixels);
    }

    x11test::TestWindow window{200, 300, 900, 140};
    hostkit::Host host;
};

TEST_F(EditorX11, ShowsTheHeadlessPictureOfTwoPrograms) {
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    int w, h;
    window.size(editor, w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
    host.dispatch(vst2::effSetProgram, 0, 3);  // a clock program: ratio digits, other lamps
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, AnUncoveredPartIsDrawnAgain) {
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    {
        x11test::TestWindow cover(300, 310, 200, 40);  // a black window over part of the panel
        cover.map();
    }
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, KnobDragMovesTheParameterInsideAnEditBracket) {
    host.setParameter(param::kInput, 0.5f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    drag(126, 42, 0, -1, 100);  // 100 events of one pixel upward: 0.001 each
    ASSERT_TRUE(idleUntil([&] { return editEnded(param::kInput); }));
    EXPECT_NEAR(host.getParameter(param::kInput), 0.6f, 1e-5);
    EXPECT_EQ(count(vst2::audioMasterBeginEdit, param::kInput), 1u);
    EXPECT_GE(automated(param::kInput).size(), 2u);
    EXPECT_EQ(host.calls.back().opcode, vst2::audioMasterEndEdit);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, ShiftDuringADragGivesFineStepsWithoutAJump) {
    host.setParameter(param::kInput, 0.5f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    int x = 126, y = 42;
    window.moveTo(x, y);
    window.button(1, true);
    moveBy(x, y, -1, 10);
    window.key(Key::Shift, true);
    moveBy(x, y, -1, 10);  // 5000 steps over the range: 0.0002 each
    window.key(Key::Shift, false);
    moveBy(x, y, -1, 10);
    window.button(1, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(param::kInput); }));
    EXPECT_NEAR(host.getParameter(param::kInput), 0.5f + 0.020f + 0.002f, 1e-5);
    const std::vector<float> values = automated(param::kInput);
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(std::fabs(values[i] - values[i - 1]), 0.00101f) << i;
}

TEST_F(EditorX11, AltDragFollowsTheAngle) {
    host.setParameter(param::kInput, 0.5f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    window.key(Key::Alt, true);
    drag(126, 28, 15, 14, 1);  // from the top of the Input knob to its right side
    window.key(Key::Alt, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(param::kInput); }));
    const guikit::CAnimKnob knob({109, 25, 144, 60}, nullptr, param::kInput, 101, 35, nullptr, {});
    EXPECT_EQ(host.getParameter(param::kInput), knob.valueFromPoint({141 - 109, 42 - 25}));
}

TEST_F(EditorX11, ClosedMidDragTheEditEndsAndNothingIsLeft) {
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    window.moveTo(126, 42);
    window.button(1, true);
    window.moveTo(126, 40);
    ASSERT_TRUE(idleUntil([&] { return count(vst2::audioMasterBeginEdit, param::kInput) > 0; }));
    host.dispatch(vst2::effEditClose);
    EXPECT_EQ(count(vst2::audioMasterEndEdit, param::kInput), 1u);
    EXPECT_TRUE(window.children().empty());
    window.button(1, false);  // the pointer is free again: the grab went with the window
    EXPECT_EQ(shownAgainstHeadless(openEditor()), "");
}

TEST_F(EditorX11, ControlClickRestoresTheDefault) {
    host.setParameter(param::kInput, 0.3f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    window.key(Key::Control, true);
    drag(126, 42, 0, 0, 0);
    window.key(Key::Control, false);
    ASSERT_TRUE(idleUntil([&] { return !automated(param::kInput).empty(); }));
    EXPECT_EQ(host.getParameter(param::kInput), 0.5f);
    EXPECT_EQ(count(vst2::audioMasterBeginEdit, param::kInput), 0u);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, StepperClickStepsTheNumerator) {
    host.setParameter(param::kDlyClk, 1.0f);
    host.setParameter(param::kRptInf, 0.0f);
    const int index = int(host.getParameter(param::kNum) * 5.0f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    drag(444, 46, 0, 0, 0);  // the left stepper
    ASSERT_TRUE(idleUntil([&] { return editEnded(kTagNumStepper); }));
    EXPECT_EQ(host.getParameter(param::kNum), (float((index + 1) % 5) + 0.5f) / 5.0f);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, DelayStripDragMovesBothStripsAndTheDelay) {
    host.setParameter(param::kDlyClk, 0.0f);
    host.setParameter(param::kRptInf, 0.0f);
    host.setParameter(param::kDlyTime, delayTimeValue(400));
    const float strip = std::sqrt(host.getParameter(param::kDlyTime));
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    drag(464, 46, 0, -1, 10);  // the strip beside the steppers: 0.01 up
    ASSERT_TRUE(idleUntil([&] { return editEnded(kTagDelayStrip); }));
    // The strip's value squared is the delay time asked for.
    float v = strip + 10.0f * 0.001f;
    ASSERT_FALSE(automated(param::kDlyTime).empty());
    EXPECT_NEAR(automated(param::kDlyTime).back(), v * v, 1e-6);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
    // The strip over the digits took the same value: it goes on from there.
    drag(548, 42, 0, -1, 10);
    ASSERT_TRUE(idleUntil([&] { return editEnded(kTagTempoStrip); }));
    v += 10.0f * 0.001f;
    EXPECT_NEAR(automated(param::kDlyTime).back(), v * v, 1e-6);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

}  // namespace

}  // namespace corvane
