#ifndef _WIN32

#include "guikit/x11_host.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

#include "guikit/cdraw_context.h"
#include "guikit/cframe.h"

namespace guikit {

namespace {

// Catches the X errors of one connection while it lives and hands those of
// other connections (the host's) to the handler it replaced. Xlib's handler
// is process-wide, so it is installed only around this connection's requests;
// the destructor waits for the server's answers before restoring it. Traps
// nest: the outermost one installs and restores the handler.
class ErrorTrap {
public:
    explicit ErrorTrap(Display* display) : display_(display) {
        if (depth_++ > 0) return;
        trapped_.store(display);
        failed_.store(false);
        previous_.store(XSetErrorHandler(&ErrorTrap::handler));
    }
    ~ErrorTrap() {
        XSync(display_, False);
        if (--depth_ > 0) return;
        XSetErrorHandler(previous_.load());
        trapped_.store(nullptr);
    }
    ErrorTrap(const ErrorTrap&) = delete;
    ErrorTrap& operator=(const ErrorTrap&) = delete;

    // True when a request failed since the outermost trap began.
    bool failedSoFar() {
        XSync(display_, False);
        return failed_.load();
    }

private:
    static int handler(Display* display, XErrorEvent* error) {
        if (display == trapped_.load()) {
            failed_.store(true);
            return 0;
        }
        XErrorHandler other = previous_.load();
        return other ? other(display, error) : 0;
    }

    static inline int depth_ = 0;  // only the user-interface thread traps
    static inline std::atomic<Display*> trapped_{nullptr};
    static inline std::atomic<bool> failed_{false};
    static inline std::atomic<XErrorHandler> previous_{nullptr};
    Display* display_;
};

bool littleEndian() {
    const std::uint32_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// MouseButtons bits of an event's state (buttons and modifiers held before
// the event).
int buttonsOf(unsigned int state) {
    return (state & Button1Mask ? kLButton : 0) | (state & Button2Mask ? kMButton : 0) |
           (state & Button3Mask ? kRButton : 0) | (state & ShiftMask ? kShift : 0) |
           (state & ControlMask ? kControl : 0) | (state & Mod1Mask ? kAlt : 0);
}

// The bit of a pressed or released button; 0 for the wheel and side buttons.
int buttonBit(unsigned int button) {
    switch (button) {
    case Button1:
        return kLButton;
    case Button2:
        return kMButton;
    case Button3:
        return kRButton;
    default:
        return 0;
    }
}

constexpr long kEventMask =
    ExposureMask | ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | StructureNotifyMask | LeaveWindowMask;

}  // namespace

struct X11Host::Native {
    Display* display = nullptr;
    Window window = 0;
    Colormap colormap = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo shm{};
    bool shared = false;
    bool grabbed = false;

    ~Native() {
        if (!display) return;
        {
            ErrorTrap trap(display);
            if (grabbed) XUngrabPointer(display, CurrentTime);
            if (window) XDestroyWindow(display, window);
            if (gc) XFreeGC(display, gc);
            if (shared) XShmDetach(display, &shm);
            if (colormap) XFreeColormap(display, colormap);
        }
        releaseImage();
        XCloseDisplay(display);
    }

    // The image's memory is the shared segment or the frame's own buffer:
    // neither belongs to Xlib.
    void releaseImage() {
        if (!image) return;
        if (shared) shmdt(shm.shmaddr);
        image->data = nullptr;
        XDestroyImage(image);
        image = nullptr;
    }

    // A shared memory image of w by h, attached to the server; false (and
    // nothing left behind) when the server cannot use it (no extension, a
    // remote display, no segment).
    bool makeSharedImage(Visual* visual, int w, int h) {
        if (!XShmQueryExtension(display)) return false;
        image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &shm, unsigned(w), unsigned(h));
        if (!image) return false;
        shm.shmid = shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * unsigned(h), IPC_CREAT | 0600);
        if (shm.shmid < 0) {
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        void* address = shmat(shm.shmid, nullptr, 0);
        if (address == reinterpret_cast<void*>(-1)) {
            shmctl(shm.shmid, IPC_RMID, nullptr);
            XDestroyImage(image);
            image = nullptr;
            return false;
        }
        shm.shmaddr = image->data = static_cast<char*>(address);
        shm.readOnly = False;
        shared = true;
        ErrorTrap trap(display);
        XShmAttach(display, &shm);
        const bool attached = !trap.failedSoFar();
        shmctl(shm.shmid, IPC_RMID, nullptr);  // from now on freed once both sides let go
        if (attached) return true;
        releaseImage();
        shared = false;
        return false;
    }

    // A plain image reading the frame's buffer in place.
    bool makePlainImage(Visual* visual, const PixelBuffer& buffer, int w, int h) {
        image = XCreateImage(display, visual, 24, ZPixmap, 0,
                             reinterpret_cast<char*>(const_cast<std::uint32_t*>(buffer.pixels.data())), unsigned(w),
                             unsigned(h), 32, w * 4);
        if (!image) return false;
        image->byte_order = littleEndian() ? LSBFirst : MSBFirst;  // Xlib converts for the server
        return image->bits_per_pixel == 32;
    }
};

std::unique_ptr<X11Host> X11Host::create(CFrame& frame, std::uintptr_t parent) {
    auto native = std::make_unique<Native>();
    native->display = XOpenDisplay(nullptr);
    if (!native->display) return nullptr;
    Display* display = native->display;

    XVisualInfo visual{};
    if (!XMatchVisualInfo(display, DefaultScreen(display), 24, TrueColor, &visual) || visual.red_mask != 0xFF0000 ||
        visual.green_mask != 0xFF00 || visual.blue_mask != 0xFF)
        return nullptr;  // the buffer's 0x00RRGGBB goes to the server as it is

    const PixelBuffer& buffer = frame.pixels();
    const int w = std::max(buffer.width, 1);
    const int h = std::max(buffer.height, 1);
    {
        ErrorTrap trap(display);
        XWindowAttributes parentAttributes;
        if (!XGetWindowAttributes(display, Window(parent), &parentAttributes) || trap.failedSoFar()) return nullptr;
        native->colormap = XCreateColormap(display, Window(parent), visual.visual, AllocNone);
        XSetWindowAttributes attributes{};
        attributes.colormap = native->colormap;
        attributes.border_pixel = 0;
        attributes.background_pixmap = None;  // every pixel comes from the buffer: no clearing first
        attributes.event_mask = kEventMask;
        native->window =
            XCreateWindow(display, Window(parent), 0, 0, unsigned(w), unsigned(h), 0, 24, InputOutput, visual.visual,
                          CWColormap | CWBorderPixel | CWBackPixmap | CWEventMask, &attributes);
        native->gc = XCreateGC(display, native->window, 0, nullptr);
        // The frame has one size: hosts that look at the window's size hints
        // (an embedding toolkit's container) give it exactly that.
        XSizeHints hints{};
        hints.flags = PMinSize | PMaxSize | PBaseSize;
        hints.min_width = hints.max_width = hints.base_width = w;
        hints.min_height = hints.max_height = hints.base_height = h;
        XSetWMNormalHints(display, native->window, &hints);
        XMapWindow(display, native->window);
        if (trap.failedSoFar()) return nullptr;
    }
    if (buffer.width > 0 && buffer.height > 0 && !native->makeSharedImage(visual.visual, w, h) &&
        !native->makePlainImage(visual.visual, buffer, w, h))
        return nullptr;
    return std::unique_ptr<X11Host>(new X11Host(frame, std::move(native)));
}

X11Host::X11Host(CFrame& frame, std::unique_ptr<Native> native) : frame_(frame), native_(std::move(native)) {}

X11Host::~X11Host() = default;

std::uintptr_t X11Host::window() const { return native_->window; }

bool X11Host::usesSharedMemory() const { return native_->shared; }

int X11Host::connectionFd() const { return ConnectionNumber(native_->display); }

void X11Host::present(const CRect& area) {
    Native& n = *native_;
    if (!n.window || !n.image) return;
    const PixelBuffer& buffer = frame_.pixels();
    const CRect clip = area.intersection({0, 0, buffer.width, buffer.height});
    if (clip.isEmpty()) return;
    ErrorTrap trap(n.display);  // its end waits until the server has read the image
    if (n.shared) {
        for (int y = clip.top; y < clip.bottom; ++y)
            std::memcpy(n.image->data + std::size_t(y) * unsigned(n.image->bytes_per_line) + std::size_t(clip.left) * 4,
                        &buffer.pixels[std::size_t(y) * unsigned(buffer.width) + unsigned(clip.left)],
                        std::size_t(clip.width()) * 4);
        XShmPutImage(n.display, n.window, n.gc, n.image, clip.left, clip.top, clip.left, clip.top,
                     unsigned(clip.width()), unsigned(clip.height()), False);
    } else {
        XPutImage(n.display, n.window, n.gc, n.image, clip.left, clip.top, clip.left, clip.top, unsigned(clip.width()),
                  unsigned(clip.height()));
    }
}

void X11Host::idle() {
    if (handlingEvents_) return;
    handlingEvents_ = true;
    handleEvents();
    handlingEvents_ = false;
}

void X11Host::handleEvents() {
    Native& n = *native_;
    ErrorTrap trap(n.display);
    while (XPending(n.display) > 0) {
        XEvent event;
        XNextEvent(n.display, &event);
        if (event.xany.window != n.window) continue;
        switch (event.type) {
        case Expose: {
            const XExposeEvent& e = event.xexpose;
            present({e.x, e.y, e.x + e.width, e.y + e.height});  // the buffer is current: no view draws
            break;
        }
        case ButtonPress: {
            const int bit = buttonBit(event.xbutton.button);
            if (!bit) break;  // the wheel
            buttons_ = buttonsOf(event.xbutton.state) | bit;
            where_ = {event.xbutton.x, event.xbutton.y};
            if (frame_.gestureInProgress())
                stepGesture();
            else
                startGesture(where_);
            break;
        }
        case ButtonRelease: {
            const int bit = buttonBit(event.xbutton.button);
            if (!bit) break;
            buttons_ = buttonsOf(event.xbutton.state) & ~bit;
            where_ = {event.xbutton.x, event.xbutton.y};
            stepGesture();
            break;
        }
        case MotionNotify:
            buttons_ = buttonsOf(event.xmotion.state);
            where_ = {event.xmotion.x, event.xmotion.y};
            stepGesture();
            break;
        case LeaveNotify:
            // The grab ended without a release reaching the window: the gesture
            // ends where it is.
            if (event.xcrossing.mode == NotifyUngrab && frame_.gestureInProgress()) {
                buttons_ &= ~(kLButton | kMButton | kRButton);
                stepGesture();
            }
            break;
        case DestroyNotify:
            n.window = 0;  // gone with the host's window
            n.grabbed = false;
            break;
        default:
            break;
        }
        if (!n.window) break;
    }
}

void X11Host::startGesture(const CPoint& where) {
    frame_.mouseDown(where);
    Native& n = *native_;
    if (!frame_.gestureInProgress() || !n.window) return;
    n.grabbed = XGrabPointer(n.display, n.window, False,
                             ButtonPressMask | ButtonReleaseMask | ButtonMotionMask | PointerMotionMask, GrabModeAsync,
                             GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
}

void X11Host::stepGesture() {
    if (!frame_.gestureInProgress()) return;
    frame_.trackMouse();
    Native& n = *native_;
    if (!frame_.gestureInProgress() && n.grabbed) {
        XUngrabPointer(n.display, CurrentTime);
        n.grabbed = false;
    }
}

}  // namespace guikit

#endif
