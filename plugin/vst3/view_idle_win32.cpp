/*
 * Drives the panel's idle work on Windows with a timer on the editor's host window. The timer's ID
 * carries this object's address, which lets the static callback reach the editor.
 */
#include "plugin/vst3/view_idle.h"

#include "guikit/win32_host.h"

namespace corvane::vst3 {

ViewIdle::ViewIdle(CorvaneEditor& editor) : editor_(editor) {}

// The timer's ID is this object.
void ViewIdle::start(IPlugFrame*) {
    // A second start removes any earlier timer first.
    stop();
    guikit::CFrame* frame = editor_.getFrame();
    auto* window = frame ? dynamic_cast<guikit::Win32Host*>(&frame->host()) : nullptr;
    // Without a Win32 host window, or when SetTimer fails, window_ stays null, so stop() kills
    // nothing.
    if (!window || !SetTimer(window->window(), reinterpret_cast<UINT_PTR>(this), kIntervalMs, &ViewIdle::onTimer))
        return;
    window_ = window->window();
}

void ViewIdle::stop() {
    if (window_) KillTimer(window_, reinterpret_cast<UINT_PTR>(this));
    window_ = nullptr;
}

void CALLBACK ViewIdle::onTimer(HWND, UINT, UINT_PTR id, DWORD) { reinterpret_cast<ViewIdle*>(id)->editor_.idle(); }

}  // namespace corvane::vst3
