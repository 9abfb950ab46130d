/*
 * Gives a test a host top-level window on its own Xvfb server, opened on a connection of its own,
 * then reads back what other clients draw into it and sends input through XTEST. The constructor
 * starts or reuses the server through ownDisplay, which also points DISPLAY at it, so
 * XOpenDisplay(nullptr) reaches that server. The connection is kept as a void* and turned back
 * into a Display* by asDisplay. Every input call and every read ends in or begins with XSync, so
 * each result reflects the server after this connection's requests. The XRes queries count every
 * client on the server, this connection included.
 */
#include "tests/support/x11/test_window.h"

// GoogleTest first: Xlib's macros (None, Bool) would break its headers.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XRes.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include "tests/support/x11/xvfb.h"

namespace x11test {

namespace {
// display_ is kept untyped so that the header needs no Xlib; each method turns it back here.
Display* asDisplay(void* d) { return static_cast<Display*>(d); }
}  // namespace

TestWindow::TestWindow(int x, int y, int width, int height, bool sharedMemory) {
    // Without a server nothing is opened: display_ and window_ stay 0, valid() is false and the
    // destructor does nothing.
    if (ownDisplay(sharedMemory).empty()) return;
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        ADD_FAILURE() << "cannot open the test's X display";
        return;
    }
    display_ = d;
    int event, error, major, minor;
    // A missing XTEST is recorded but does not stop the window being made; only the fake input
    // calls need it.
    if (!XTestQueryExtension(d, &event, &error, &major, &minor)) ADD_FAILURE() << "the X server has no XTEST";
    XSetWindowAttributes attributes{};
    attributes.background_pixel = BlackPixel(d, DefaultScreen(d));
    // override_redirect keeps a window manager from moving or reparenting the window, so the
    // coordinates given stay those of the screen.
    attributes.override_redirect = True;  // placed where asked, whatever manages windows
    window_ = XCreateWindow(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), 0, CopyFromParent,
                            InputOutput, CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    XStoreName(d, window_, "Corvane test host");
    // The round trip makes the window exist on the server before its id is handed to another
    // client.
    XSync(d, False);
}

TestWindow::~TestWindow() {
    if (!display_) return;
    if (window_) XDestroyWindow(asDisplay(display_), window_);
    XSync(asDisplay(display_), False);  // what it covered is exposed now
    XCloseDisplay(asDisplay(display_));
}

void TestWindow::map() {
    // mapped_ is set before the wait, so a second call never waits for a MapNotify that will not
    // come again.
    if (mapped_) return;
    mapped_ = true;
    Display* d = asDisplay(display_);
    XSelectInput(d, window_, StructureNotifyMask);
    XMapWindow(d, window_);
    XEvent event;
    // XWindowEvent blocks until the next StructureNotify event for this window; any other
    // structure event before MapNotify is dropped.
    do XWindowEvent(d, window_, StructureNotifyMask, &event);
    while (event.type != MapNotify);
    XSync(d, False);
}

std::vector<std::uintptr_t> TestWindow::children() const {
    Display* d = asDisplay(display_);
    Window root, parent, *list = nullptr;
    unsigned int count = 0;
    std::vector<std::uintptr_t> found;
    // On failure the result is empty; on success each child id is copied before Xlib's list is
    // freed.
    if (XQueryTree(d, window_, &root, &parent, &list, &count)) found.assign(list, list + count);
    if (list) XFree(list);
    return found;
}

std::vector<std::uint32_t> TestWindow::pixels(std::uintptr_t window, int width, int height) const {
    Display* d = asDisplay(display_);
    // Draw requests still queued on this connection reach the server before the image is read.
    XSync(d, False);
    XImage* image = XGetImage(d, Window(window), 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    std::vector<std::uint32_t> out;
    if (!image) return out;
    // The result has width times height entries, row by row: for 4 by 2 the pixel at (x 1, y 1) is
    // entry 5.
    out.reserve(std::size_t(width) * unsigned(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out.push_back(std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return out;
}

void TestWindow::size(std::uintptr_t window, int& width, int& height) const {
    XWindowAttributes attributes{};
    // The sizes are zeroed first, so a failed query leaves 0 by 0.
    width = height = 0;
    if (!XGetWindowAttributes(asDisplay(display_), Window(window), &attributes)) return;
    width = attributes.width;
    height = attributes.height;
}

TestWindow::SizeHints TestWindow::sizeHints(std::uintptr_t window) const {
    XSizeHints hints{};
    long supplied = 0;
    SizeHints result;
    if (!XGetWMNormalHints(asDisplay(display_), Window(window), &hints, &supplied)) return result;
    // Only the limits whose flag the window set are copied; the others stay 0.
    if (hints.flags & PMinSize) {
        result.minWidth = hints.min_width;
        result.minHeight = hints.min_height;
    }
    if (hints.flags & PMaxSize) {
        result.maxWidth = hints.max_width;
        result.maxHeight = hints.max_height;
    }
    return result;
}

void TestWindow::moveTo(int x, int y) {
    Display* d = asDisplay(display_);
    int rootX, rootY;
    Window child;
    // XTest moves the pointer in root coordinates, so the window-relative point is translated
    // first.
    XTranslateCoordinates(d, window_, DefaultRootWindow(d), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(d, DefaultScreen(d), rootX, rootY, CurrentTime);
    XSync(d, False);
}

void TestWindow::button(int number, bool down) {
    XTestFakeButtonEvent(asDisplay(display_), unsigned(number), down, CurrentTime);
    XSync(asDisplay(display_), False);
}

void TestWindow::key(Key key, bool down) {
    Display* d = asDisplay(display_);
    // Each Key maps to its left-side keysym, and to Alt for every other value; the keycode is
    // whatever this server assigns to that keysym.
    const KeySym symbol = key == Key::Shift ? XK_Shift_L : key == Key::Control ? XK_Control_L : XK_Alt_L;
    XTestFakeKeyEvent(d, XKeysymToKeycode(d, symbol), down, CurrentTime);
    XSync(d, False);
}

long TestWindow::serverResources() const {
    Display* d = asDisplay(display_);
    int count = 0;
    XResClient* clients = nullptr;
    long total = 0;
    // XRes can fail on a server without the extension; -1 then tells that apart from a count.
    if (!XResQueryClients(d, &count, &clients)) return -1;
    for (int i = 0; i < count; ++i) {
        int kinds = 0;
        XResType* types = nullptr;
        if (XResQueryClientResources(d, clients[i].resource_base, &kinds, &types))
            for (int k = 0; k < kinds; ++k) total += types[k].count;
        if (types) XFree(types);
    }
    if (clients) XFree(clients);
    return total;
}

int TestWindow::serverClients() const {
    int count = 0;
    XResClient* clients = nullptr;
    // The count includes this connection, so it is at least 1 whenever the query succeeds.
    if (!XResQueryClients(asDisplay(display_), &count, &clients)) return -1;
    if (clients) XFree(clients);
    return count;
}

}  // namespace x11test
