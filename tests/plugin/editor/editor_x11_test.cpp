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
        ASSERT_TRUE(window_.valid());
        ASSERT_TRUE(host_.load(corvaneModulePath())) << host_.error();
    }
    void TearDown() override {
        host_.dispatch(vst2::effEditClose);
        host_.close();
    }

    // What a host does: asks the rectangle, opens the editor in its window,
    // shows the window and idles. Answers the editor's window; the calls
    // recorded so far are dropped.
    std::uintptr_t openEditor() {
        vst2::ERect* rect = nullptr;
        EXPECT_EQ(host_.dispatch(vst2::effEditGetRect, 0, 0, &rect), 1);
        EXPECT_NE(rect, nullptr);
        if (rect) {
            EXPECT_EQ(rect->right - rect->left, kWidth);
            EXPECT_EQ(rect->bottom - rect->top, kHeight);
        }
        EXPECT_EQ(host_.dispatch(vst2::effEditOpen, 0, 0, window_.handle()), 1);
        window_.map();
        idle(2);
        host_.clearCalls();
        const auto children = window_.children();
        EXPECT_EQ(children.size(), 1u);
        return children.empty() ? 0 : children.front();
    }

    void idle(int times = 1) {
        for (int i = 0; i < times; ++i) host_.dispatch(vst2::effEditIdle);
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
        for (const auto& c : host_.calls) n += c.opcode == opcode && c.index == index;
        return n;
    }
    std::vector<float> automated(int index) const {
        std::vector<float> values;
        for (const auto& c : host_.calls)
            if (c.opcode == vst2::audioMasterAutomate && c.index == index) values.push_back(c.opt);
        return values;
    }

    // A press at (x, y) of the panel, `moves` pointer moves of (dx, dy), a
    // release; modifiers are the keys held meanwhile.
    void drag(int x, int y, int dx, int dy, int moves) {
        window_.moveTo(x, y);
        window_.button(1, true);
        for (int i = 1; i <= moves; ++i) window_.moveTo(x + i * dx, y + i * dy);
        window_.button(1, false);
    }
    void moveBy(int& x, int& y, int dy, int moves) {
        for (int i = 0; i < moves; ++i) window_.moveTo(x, y += dy);
    }

    std::string shownAgainstHeadless(std::uintptr_t editorWindow) {
        idle(2);
        return pictureDifference(window_.pixels(editorWindow, kWidth, kHeight), renderEditorOf(*host_.effect()).pixels);
    }

    x11test::TestWindow window_{200, 300, 900, 140};
    hostkit::Host host_;
};

TEST_F(EditorX11, ShowsTheHeadlessPictureOfTwoPrograms) {
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    int w, h;
    window_.size(editor, w, h);
    EXPECT_EQ(w, kWidth);
    EXPECT_EQ(h, kHeight);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
    host_.dispatch(vst2::effSetProgram, 0, 3);  // a clock program: ratio digits, other lamps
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
    host_.setParameter(param::kInput, 0.5f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    drag(126, 42, 0, -1, 100);  // 100 events of one pixel upward: 0.001 each
    ASSERT_TRUE(idleUntil([&] { return editEnded(param::kInput); }));
    EXPECT_NEAR(host_.getParameter(param::kInput), 0.6f, 1e-5);
    EXPECT_EQ(count(vst2::audioMasterBeginEdit, param::kInput), 1u);
    EXPECT_GE(automated(param::kInput).size(), 2u);
    EXPECT_EQ(host_.calls.back().opcode, vst2::audioMasterEndEdit);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, ShiftDuringADragGivesFineStepsWithoutAJump) {
    host_.setParameter(param::kInput, 0.5f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    int x = 126, y = 42;
    window_.moveTo(x, y);
    window_.button(1, true);
    moveBy(x, y, -1, 10);
    window_.key(Key::Shift, true);
    moveBy(x, y, -1, 10);  // 5000 steps over the range: 0.0002 each
    window_.key(Key::Shift, false);
    moveBy(x, y, -1, 10);
    window_.button(1, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(param::kInput); }));
    EXPECT_NEAR(host_.getParameter(param::kInput), 0.5f + 0.020f + 0.002f, 1e-5);
    const std::vector<float> values = automated(param::kInput);
    for (std::size_t i = 1; i < values.size(); ++i) EXPECT_LE(std::fabs(values[i] - values[i - 1]), 0.00101f) << i;
}

TEST_F(EditorX11, AltDragFollowsTheAngle) {
    host_.setParameter(param::kInput, 0.5f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    window_.key(Key::Alt, true);
    drag(126, 28, 15, 14, 1);  // from the top of the Input knob to its right side
    window_.key(Key::Alt, false);
    ASSERT_TRUE(idleUntil([&] { return editEnded(param::kInput); }));
    const guikit::CAnimKnob knob({109, 25, 144, 60}, nullptr, param::kInput, 101, 35, nullptr, {});
    EXPECT_EQ(host_.getParameter(param::kInput), knob.valueFromPoint({141 - 109, 42 - 25}));
}

TEST_F(EditorX11, ClosedMidDragTheEditEndsAndNothingIsLeft) {
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    window_.moveTo(126, 42);
    window_.button(1, true);
    window_.moveTo(126, 40);
    ASSERT_TRUE(idleUntil([&] { return count(vst2::audioMasterBeginEdit, param::kInput) > 0; }));
    host_.dispatch(vst2::effEditClose);
    EXPECT_EQ(count(vst2::audioMasterEndEdit, param::kInput), 1u);
    EXPECT_TRUE(window_.children().empty());
    window_.button(1, false);  // the pointer is free again: the grab went with the window
    EXPECT_EQ(shownAgainstHeadless(openEditor()), "");
}

TEST_F(EditorX11, ControlClickRestoresTheDefault) {
    host_.setParameter(param::kInput, 0.3f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    window_.key(Key::Control, true);
    drag(126, 42, 0, 0, 0);
    window_.key(Key::Control, false);
    ASSERT_TRUE(idleUntil([&] { return !automated(param::kInput).empty(); }));
    EXPECT_EQ(host_.getParameter(param::kInput), 0.5f);
    EXPECT_EQ(count(vst2::audioMasterBeginEdit, param::kInput), 0u);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, StepperClickStepsTheNumerator) {
    host_.setParameter(param::kDlyClk, 1.0f);
    host_.setParameter(param::kRptInf, 0.0f);
    const int index = int(host_.getParameter(param::kNum) * 5.0f);
    const std::uintptr_t editor = openEditor();
    ASSERT_NE(editor, 0u);
    drag(444, 46, 0, 0, 0);  // the left stepper
    ASSERT_TRUE(idleUntil([&] { return editEnded(kTagNumStepper); }));
    EXPECT_EQ(host_.getParameter(param::kNum), (float((index + 1) % 5) + 0.5f) / 5.0f);
    EXPECT_EQ(shownAgainstHeadless(editor), "");
}

TEST_F(EditorX11, DelayStripDragMovesBothStripsAndTheDelay) {
    host_.setParameter(param::kDlyClk, 0.0f);
    host_.setParameter(param::kRptInf, 0.0f);
    host_.setParameter(param::kDlyTime, delayTimeValue(400));
    const float strip = std::sqrt(host_.getParameter(param::kDlyTime));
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
