/*
 * Registers a timer and the panel's X connection with the host frame's run loop: the timer runs
 * the editor's idle, and a readable connection pumps the window's events. stop undoes only the
 * registrations that succeeded and gives the run loop back, so start and stop must pair.
 */
#include "plugin/vst3/view_idle.h"

#include "guikit/x11_host.h"

namespace corvane::vst3 {

namespace {

guikit::X11Host* windowOf(const CorvaneEditor& editor) {
    guikit::CFrame* frame = editor.getFrame();
    return frame ? dynamic_cast<guikit::X11Host*>(&frame->host()) : nullptr;
}

}  // namespace

ViewIdle::ViewIdle(CorvaneEditor& editor) : editor_(editor) {}

void ViewIdle::start(IPlugFrame* frame) {
    stop();
    void* obj = nullptr;
    // A null frame, or one without IRunLoop, leaves runLoop_ null, so nothing registers and stop()
    // returns at once.
    if (!frame || frame->queryInterface(linux_ui::IRunLoop::kIid.bytes, &obj) != kResultOk || !obj) return;
    runLoop_ = static_cast<linux_ui::IRunLoop*>(obj);
    timerRegistered_ = runLoop_->registerTimer(&timer_, kIntervalMs) == kResultOk;
    // Events are registered only when the editor's frame has an X11 host; the timer does not
    // depend on it.
    if (const guikit::X11Host* window = windowOf(editor_))
        eventsRegistered_ = runLoop_->registerEventHandler(&events_, window->connectionFd()) == kResultOk;
}

void ViewIdle::stop() {
    if (!runLoop_) return;
    if (timerRegistered_) runLoop_->unregisterTimer(&timer_);
    if (eventsRegistered_) runLoop_->unregisterEventHandler(&events_);
    timerRegistered_ = eventsRegistered_ = false;
    // Drops the reference that queryInterface handed out in start.
    runLoop_->release();
    runLoop_ = nullptr;
}

// The events only: drawing waits for the timer's idle.
void ViewIdle::Events::onFDIsSet(int) {
    if (guikit::X11Host* window = windowOf(owner_.editor_)) window->pumpEvents();
}

}  // namespace corvane::vst3
