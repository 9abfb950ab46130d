// A gesture that follows the mouse after a click. The frame gives it one step
// per mouse event (a presenter driven by events) or per pass of a modal
// tracking loop, each step reading the mouse state through the draw context,
// until a step sees the left button up; then the gesture finishes (in a modal
// loop after one more pass of idle work, as the loop's last round).
#pragma once

#include <memory>
#include <utility>

namespace guikit {

class CDrawContext;

class CMouseTracker {
public:
    virtual ~CMouseTracker() = default;
    // One step; false once it has seen the button released.
    virtual bool track(CDrawContext* context) = 0;
    // The gesture's end (the edit bracket closed, a last value sent).
    virtual void finish(CDrawContext* context) = 0;
};

using MouseGesture = std::unique_ptr<CMouseTracker>;

// A gesture of callables (CDrawContext*) -> bool for the steps and
// (CDrawContext*) -> void for the end, which keep the gesture's own state.
template <class Step, class Finish>
MouseGesture followMouse(Step step, Finish finish) {
    class Tracker : public CMouseTracker {
    public:
        Tracker(Step s, Finish f) : step_(std::move(s)), finish_(std::move(f)) {}
        bool track(CDrawContext* context) override { return step_(context); }
        void finish(CDrawContext* context) override { finish_(context); }

    private:
        Step step_;
        Finish finish_;
    };
    return std::make_unique<Tracker>(std::move(step), std::move(finish));
}

template <class Step>
MouseGesture followMouse(Step step) {
    return followMouse(std::move(step), [](CDrawContext*) {});
}

}  // namespace guikit
