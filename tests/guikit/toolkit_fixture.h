// A headless frame with synthetic bitmaps and a listener that records every
// change and redraws the control, as an editor does.
#pragma once

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "guikit/cframe.h"
#include "guikit/headless_host.h"
#include "tests/guikit/synthetic_bitmaps.h"

namespace guikit {

struct Change {
    int tag;
    float value;
    bool operator==(const Change&) const = default;
};

class ToolkitTest : public ::testing::Test, public CControlListener {
protected:
    ToolkitTest() : frame_(std::make_unique<CFrame>(CRect(0, 0, 100, 60), nullptr, nullptr)) {}

    void valueChanged(CDrawContext* context, CControl* control) override {
        changes_.push_back({control->getTag(), control->getValue()});
        control->update(context);
    }
    // Adds a view and returns it typed.
    template <class View>
    View* add(View* view) {
        frame_->addView(view);
        return view;
    }
    // A gesture on what the frame shows: pending drawing is done first, as
    // the host's idle would have done before the user clicks.
    void gesture(const std::vector<MouseState>& states) {
        frame_->idle();
        headlessHost(*frame_)->gesture(states);
    }
    void click(CPoint where, int buttons = kLButton) { gesture({{where, buttons}}); }
    std::uint32_t pixel(int x, int y) const { return frame_->pixels().at(x, y); }

    SyntheticBitmaps bitmaps_;
    std::unique_ptr<CFrame> frame_;
    std::vector<Change> changes_;
};

}  // namespace guikit
