/*
 * Runs a frame: it draws the background and views into its buffer and hands changed areas to the
 * platform host, then routes clicks to views. It drives the resulting gesture one step at a time,
 * either per event through trackMouse or in a modal loop. tracking_ counts nested mouse handling
 * so that callers can tell when deleting the frame is unsafe.
 */
#include "guikit/cframe.h"

#include "guikit/editor_interface.h"

namespace guikit {

CFrame::CFrame(const CRect& size, void* parentWindow, EditorInterface* editor)
    : size_(size), editor_(editor), buffer_(size.width(), size.height()), context_(this, &buffer_) {
    host_ = createFrameHost(*this, parentWindow);
}

CFrame::~CFrame() {
    if (gesture_) {  // a window closed mid-gesture: the gesture ends as if released
        // With this set, mouseButtons reports 0, so the step sees the button up and trackMouse
        // finishes the gesture.
        buttonsReleased_ = true;
        trackMouse();
        gesture_.reset();
    }
    host_.reset();  // the window goes first: no paint may reach half-deleted views
    for (CView* view : views_) delete view;
    if (background_) background_->forget();
}

void CFrame::setBackground(CBitmap* bitmap) {
    // Remembering before forgetting keeps a bitmap that is set twice from being deleted.
    if (bitmap) bitmap->remember();
    if (background_) background_->forget();
    background_ = bitmap;
    fullRedraw_ = true;
}

void CFrame::addView(CView* view) {
    if (!view) return;
    view->attach(this);
    views_.push_back(view);
}

void CFrame::idle() {
    if (host_) host_->idle();
    if (fullRedraw_) {
        fullRedraw_ = false;
        // A full redraw also covers every dirty view, so the per-view pass is skipped.
        redraw(&context_, {0, 0, buffer_.width, buffer_.height});
        return;
    }
    for (CView* view : views_)
        if (view->isDirty()) redraw(&context_, view->drawArea());
}

void CFrame::redraw(CDrawContext* context, const CRect& area) {
    const CRect clip = area.intersection({0, 0, buffer_.width, buffer_.height});
    const CRect saved = context->getClipRect();
    context->setClipRect(clip);
    const CRect all(0, 0, buffer_.width, buffer_.height);
    // The background is drawn over the whole buffer, and the context's clip limits it to the area;
    // a 0 by 0 background counts as none, and the area is cleared to black.
    if (background_ && background_->getWidth() > 0) {
        background_->draw(context, all);
    } else {
        for (int y = clip.top; y < clip.bottom; ++y)
            for (int x = clip.left; x < clip.right; ++x) buffer_.at(x, y) = 0;
    }
    // A view collapsed to nothing (its bitmap is missing) paints nothing but
    // still counts as drawn.
    for (CView* view : views_)
        if (view->drawArea().overlaps(clip) || view->drawArea().isEmpty()) view->draw(context);
    context->setClipRect(saved);
    if (host_ && !clip.isEmpty()) host_->present(clip);
}

void CFrame::mouseDown(const CPoint& where) {
    if (gesture_) return;  // one gesture at a time
    // Views are searched from the last added to the first, so the view drawn on top gets the
    // click.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        if ((*it)->hitTest(where)) {
            CPoint p = where;
            ++tracking_;
            gesture_ = (*it)->mouse(&context_, p);
            --tracking_;
            return;
        }
    }
}

void CFrame::trackMouse() {
    if (gesture_ && !stepGesture()) finishGesture();
}

void CFrame::runTrackingLoop() {
    ++tracking_;
    while (gesture_) {
        // Idle work runs before each step, so pumped events update the mouse state the step reads;
        // after the step that sees the release, one more idle pass runs before finish.
        doIdleStuff();
        if (stepGesture()) continue;
        doIdleStuff();
        finishGesture();
    }
    --tracking_;
}

bool CFrame::stepGesture() {
    ++tracking_;
    const bool goesOn = gesture_->track(&context_);
    --tracking_;
    return goesOn;
}

void CFrame::finishGesture() {
    ++tracking_;
    gesture_->finish(&context_);
    --tracking_;
    gesture_.reset();
}

void CFrame::doIdleStuff() {
    if (editor_)
        editor_->doIdleStuff();
    else if (host_)
        host_->pumpEvents();
}

// Reports every button up while a gesture is being ended, and when there is no host.
int CFrame::mouseButtons() { return buttonsReleased_ || !host_ ? 0 : host_->mouseButtons(); }

}  // namespace guikit
