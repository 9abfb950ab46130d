// The frame's platform side on Windows: a child window of the host's window.
// It shows the frame's buffer with GDI and turns mouse messages into clicks;
// inside tracking loops it takes one mouse message per pass, so a control sees
// every step of a movement.
#pragma once

#ifdef _WIN32

#include <windows.h>

#include "guikit/frame_host.h"

namespace guikit {

class CFrame;

class Win32Host : public FrameHost {
public:
    Win32Host(CFrame& frame, HWND parent);
    ~Win32Host() override;
    Win32Host(const Win32Host&) = delete;
    Win32Host& operator=(const Win32Host&) = delete;

    HWND window() const { return window_; }

    void present(const CRect& area) override;
    void pumpEvents() override;
    int mouseButtons() override;
    CPoint mouseLocation() override { return where_; }

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void paint(HDC dc);
    void takeMouseMessage(const MSG& msg);

    CFrame& frame_;
    HWND window_ = nullptr;
    int buttons_ = 0;  // mouse-button bits as the last mouse message left them
    CPoint where_;
};

}  // namespace guikit

#endif
