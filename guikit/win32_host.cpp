/*
 * Shows the frame's pixel buffer in a child window through GDI and feeds mouse state back to the
 * frame. The window procedure finds its Win32Host through the window's user data, which the
 * constructor sets after creation and the destructor clears before destroying the window. A button
 * press records the position and buttons, captures the mouse, calls mouseDown and then runs the
 * frame's tracking loop inside the message handler. During that loop pumpEvents takes at most one
 * mouse message per call and dispatches paints, and mouseButtons and mouseLocation report what
 * those messages left.
 */
#ifdef _WIN32

#include "guikit/win32_host.h"

#include <windowsx.h>

#include "guikit/cframe.h"

namespace guikit {

namespace {

// One class name for every instance: the first constructor registers it, later ones reuse it.
const char kWindowClass[] = "CorvaneFrameWindow";

// The handle of the module holding this code, found from this function's own address; the
// reference count is left unchanged, so nothing has to free it.
HINSTANCE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&thisModule), &module);
    return module;
}

// Button bits only; mouseButtons adds the modifier keys.
int buttonsFromWParam(WPARAM wParam) {
    return (wParam & MK_LBUTTON ? kLButton : 0) | (wParam & MK_MBUTTON ? kMButton : 0) |
           (wParam & MK_RBUTTON ? kRButton : 0);
}

}  // namespace

Win32Host::Win32Host(CFrame& frame, HWND parent) : frame_(frame) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Win32Host::windowProc;
    wc.hInstance = thisModule();
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    RegisterClassExA(&wc);  // fails harmlessly when already registered
    const CRect& size = frame.getViewSize();
    window_ = CreateWindowExA(0, kWindowClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, size.left, size.top,
                              size.width(), size.height(), parent, nullptr, wc.hInstance, nullptr);
    // Until this line the user data is zero, so messages sent during creation fall through to
    // DefWindowProcA in windowProc.
    if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Host::~Win32Host() {
    if (window_) {
        // Cleared first so messages sent while the window is destroyed no longer reach this
        // object.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void Win32Host::paint(HDC dc) {
    const PixelBuffer& buffer = frame_.pixels();
    // An empty buffer draws nothing.
    if (buffer.width == 0 || buffer.height == 0) return;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = buffer.width;
    info.bmiHeader.biHeight = -buffer.height;  // rows top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, buffer.width, buffer.height, 0, 0, 0, buffer.height, buffer.pixels.data(), &info,
                      DIB_RGB_COLORS);
}

// The area is ignored: the whole buffer is copied at once through a fresh device context, without
// waiting for WM_PAINT.
void Win32Host::present(const CRect&) {
    if (!window_) return;
    HDC dc = GetDC(window_);
    if (!dc) return;
    paint(dc);
    ReleaseDC(window_, dc);
}

// A button-up message clears only its own bit and keeps the rest; any other message replaces all
// button bits from wParam.
void Win32Host::takeMouseMessage(const MSG& msg) {
    if (msg.message == WM_MOUSEWHEEL || msg.message == WM_MOUSEHWHEEL) return;  // screen coordinates, no click
    where_ = {GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
    switch (msg.message) {
    case WM_LBUTTONUP:
        buttons_ &= ~kLButton;
        break;
    case WM_MBUTTONUP:
        buttons_ &= ~kMButton;
        break;
    case WM_RBUTTONUP:
        buttons_ &= ~kRButton;
        break;
    default:
        buttons_ = buttonsFromWParam(msg.wParam);
    }
}

void Win32Host::pumpEvents() {
    MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);  // at most 10 ms without input
    MSG msg;
    // Only one mouse message per pass, so each step of a movement reaches the control separately.
    if (window_ && PeekMessageA(&msg, window_, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) takeMouseMessage(msg);
    while (PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageA(&msg);
    if (!window_ || GetCapture() != window_) buttons_ = 0;  // capture lost: the gesture is over
}

int Win32Host::mouseButtons() {
    int bits = buttons_;
    // The high bit means the key was down when the last message was read.
    if (GetKeyState(VK_SHIFT) & 0x8000) bits |= kShift;
    if (GetKeyState(VK_CONTROL) & 0x8000) bits |= kControl;
    if (GetKeyState(VK_MENU) & 0x8000) bits |= kAlt;
    return bits;
}

LRESULT Win32Host::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        paint(dc);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT:
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    // Claiming the background is erased avoids a flash before paint, since the buffer covers every
    // pixel.
    case WM_ERASEBKGND:
        return 1;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        // Wrapped as a MSG so the press goes through the same bookkeeping as messages taken in
        // pumpEvents.
        MSG msg{window_, message, wParam, lParam, 0, {}};
        takeMouseMessage(msg);
        SetCapture(window_);
        frame_.mouseDown(where_);
        // The message returns only after the tracking loop does, so the whole gesture runs inside
        // this handler.
        frame_.runTrackingLoop();
        // The capture may already be gone, for example taken by another window.
        if (GetCapture() == window_) ReleaseCapture();
        buttons_ = 0;
        return 0;
    }
    default:
        return DefWindowProcA(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Win32Host::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* host = reinterpret_cast<Win32Host*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (!host) return DefWindowProcA(window, message, wParam, lParam);
    return host->handle(message, wParam, lParam);
}

}  // namespace guikit

#endif
