// Picks the frame's platform side.
#include "guikit/cframe.h"
#include "guikit/headless_host.h"
#ifdef _WIN32
#include "guikit/win32_host.h"
#else
#include "guikit/x11_host.h"
#endif

namespace guikit {

std::unique_ptr<FrameHost> createFrameHost(CFrame& frame, void* parentWindow) {
    if (!parentWindow) return std::make_unique<HeadlessHost>(frame);
#ifdef _WIN32
    return std::make_unique<Win32Host>(frame, static_cast<HWND>(parentWindow));
#else
    // X11 hosts pass their Window id in the pointer.
    return X11Host::create(frame, reinterpret_cast<std::uintptr_t>(parentWindow));
#endif
}

}  // namespace guikit
