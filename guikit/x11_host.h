// The frame's platform side on X11: a child window inside the host's window,
// on a display connection of its own, so that the host's connection and its
// threads are never touched. It shows the frame's buffer (through a shared
// memory image where the server offers one, a plain image otherwise).
//
// Input is driven by events, never by a modal loop: the window's events are
// read at the frame's idle (the host's idle call), a button press starts the
// control's gesture and every later motion or release event is one step of
// it, with the buttons and modifiers of the event's state. A pointer grab
// keeps the events coming while the button is held, also outside the window;
// the host's thread is never blocked by a gesture.
//
// Every X request runs on the thread that owns the frame (the host's user-
// interface thread). X errors of this connection (a host that destroyed its
// window first, a parent id that is no window) are caught, not fatal.
#pragma once

#ifndef _WIN32

#include <cstdint>
#include <memory>

#include "guikit/frame_host.h"

namespace guikit {

class CFrame;

class X11Host : public FrameHost {
public:
    // A window of the frame's size at the top-left corner of `parent`; null
    // when there is no display (DISPLAY unset or unreachable), no 24-bit true
    // colour visual, or `parent` is no window.
    static std::unique_ptr<X11Host> create(CFrame& frame, std::uintptr_t parent);
    ~X11Host() override;  // destroys the window and closes the connection
    X11Host(const X11Host&) = delete;
    X11Host& operator=(const X11Host&) = delete;

    std::uintptr_t window() const;
    bool usesSharedMemory() const;
    // The file descriptor of the window's display connection: readable when
    // events wait, for hosts that run their own event loop.
    int connectionFd() const;

    void present(const CRect& area) override;
    void pumpEvents() override { idle(); }
    void idle() override;
    int mouseButtons() override { return buttons_; }
    CPoint mouseLocation() override { return where_; }

private:
    struct Native;
    X11Host(CFrame& frame, std::unique_ptr<Native> native);
    void handleEvents();
    void startGesture(const CPoint& where);
    void stepGesture();

    CFrame& frame_;
    std::unique_ptr<Native> native_;
    bool handlingEvents_ = false;  // a host calling idle again from a control's callback
    int buttons_ = 0;              // MouseButtons bits of the last event
    CPoint where_;
};

}  // namespace guikit

#endif
