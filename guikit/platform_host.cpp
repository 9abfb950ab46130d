// Picks the frame's platform side.
#include "guikit/cframe.h"
#include "guikit/headless_host.h"
#ifdef _WIN32
#include "guikit/win32_host.h"
#endif

std::unique_ptr<FrameHost> createFrameHost(CFrame& frame, void* parentWindow) {
#ifdef _WIN32
    if (parentWindow) return std::make_unique<Win32Host>(frame, static_cast<HWND>(parentWindow));
#else
    (void)parentWindow;
#endif
    return std::make_unique<HeadlessHost>(frame);
}
