// A gesture that follows the mouse after a click. The frame gives it one step
// per mouse event (a presenter driven by events) or per pass of a modal
// tracking loop; each step reads the mouse state through the draw context.
#pragma once

#include <memory>
#include <utility>

class CDrawContext;

class CMouseTracker {
public:
    virtual ~CMouseTracker() = default;
    // One step of the gesture; false once its last step is done.
    virtual bool track(CDrawContext* context) = 0;
};

using MouseGesture = std::unique_ptr<CMouseTracker>;

// A gesture whose steps are `step`, a callable (CDrawContext*) -> bool that
// keeps the gesture's own state.
template <class Step>
MouseGesture followMouse(Step step) {
    class Tracker : public CMouseTracker {
    public:
        explicit Tracker(Step s) : step_(std::move(s)) {}
        bool track(CDrawContext* context) override { return step_(context); }

    private:
        Step step_;
    };
    return std::make_unique<Tracker>(std::move(step));
}
