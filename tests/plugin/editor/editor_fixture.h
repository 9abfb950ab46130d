// Corvane's effect with its editor opened headless, a host callback that
// records what reaches the host (and answers a tempo when the test sets one),
// a clock the test moves on for the readout's timing, and helpers to script
// mouse gestures on the panel's controls.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "guikit/headless_host.h"
#include "plugin/editor/corvane_editor.h"
#include "plugin/shell/corvane_effect.h"

namespace corvane {

struct HostCall {
    int opcode;
    int index;
    float opt;
};

struct Automation {
    int index;
    float value;
    bool operator==(const Automation&) const = default;
};

class EditorTest : public ::testing::Test {
protected:
    EditorTest();
    ~EditorTest() override;

    guikit::CControl* control(int tag) const { return editor_->control(tag); }
    guikit::CPoint centre(int tag) const;
    // Idles (so the panel is drawn, as before any real click), then runs the
    // gesture: the click, then one state per pass of the tracking loop.
    void gesture(const std::vector<guikit::MouseState>& states);
    void click(int tag, int buttons = guikit::kLButton) { gesture({{centre(tag), buttons}}); }
    // Drag from the centre of `tag`: `count` moves of (dx, dy) each, then release.
    void drag(int tag, int dx, int dy, int count, int buttons = guikit::kLButton);

    // The milliseconds the effect's clock shows; only the test moves them.
    static std::uint32_t now;
    static void advanceClock(std::uint32_t ms) { now += ms; }

    std::vector<Automation> automated() const;
    std::size_t count(int opcode) const;
    // The frame index each digit shows (10: dark).
    std::vector<int> digits() const;
    int frameOf(int tag) const;
    // What the panel's pixels show: the frame of the view's bitmap drawn at
    // the view's place (-1: none of them), and the same for the four digits.
    int drawnFrameOf(int tag) const;
    std::vector<int> drawnDigits() const;

    std::unique_ptr<CorvaneEffect> effect_;
    CorvaneEditor* editor_ = nullptr;
    std::vector<HostCall> calls_;
    std::function<void(int opcode)> onHostCall_;  // run at every call the host gets
    std::optional<double> hostTempo_;             // the tempo the host answers, if any

private:
    static std::uint32_t clock() { return now; }

    vst2::VstTimeInfo timeInfo_{};
    static vst2::IntPtr VST2_CALL recordCall(vst2::AEffect* e, vst2::Int32 opcode, vst2::Int32 index,
                                             vst2::IntPtr value, void*, float opt);
};

}  // namespace corvane
