// A host's top-level window on the test's own X server, on a connection of
// its own: the parent that effEditOpen takes, its children's pixels read back
// from the server, real input through the XTEST extension, and the server's
// count of clients and resources (XRes) to find what a plug-in leaves behind.
#pragma once

#include <cstdint>
#include <vector>

namespace x11test {

enum class Key { Shift, Control, Alt };

class TestWindow {
public:
    // A top-level window at (x, y) of the screen; starts the test's X server
    // (the one without shared memory images unless `sharedMemory`) if needed
    // and points DISPLAY at it. Not mapped yet.
    TestWindow(int x, int y, int width, int height, bool sharedMemory = true);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    bool valid() const { return window_ != 0; }
    // The window id as effEditOpen's pointer argument carries it.
    void* handle() const { return reinterpret_cast<void*>(window_); }
    // Maps the window (once) and waits until the server shows it.
    void map();
    std::vector<std::uintptr_t> children() const;
    // The pixels of `window` (0x00RRGGBB, rows top to bottom) as the server
    // has them now.
    std::vector<std::uint32_t> pixels(std::uintptr_t window, int width, int height) const;
    // Size of `window` (0 by 0 when it is gone).
    void size(std::uintptr_t window, int& width, int& height) const;
    // The smallest and largest size `window` asks a window manager or an
    // embedding container for (0 when it gives none).
    struct SizeHints {
        int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    };
    SizeHints sizeHints(std::uintptr_t window) const;

    // Input as a user gives it, in this window's coordinates; each call waits
    // until the server has handled it.
    void moveTo(int x, int y);
    void button(int number, bool down);
    void key(Key key, bool down);

    // Every client's resources on the server, and the number of clients.
    long serverResources() const;
    int serverClients() const;

private:
    void* display_ = nullptr;
    unsigned long window_ = 0;
    bool mapped_ = false;
};

}  // namespace x11test
