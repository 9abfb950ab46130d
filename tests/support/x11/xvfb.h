// A private X server for a test program: Xvfb started once per process on
// a display number it picks itself (-displayfd), so that test programs and
// other users of the machine never collide; DISPLAY points at it. The server
// ends with the program (also when the program dies).
#pragma once

#include <string>

namespace x11test {

// Starts the server on first use and sets DISPLAY; the display name, or an
// empty string (with a failure recorded in the running test) when Xvfb
// cannot start. Without `sharedMemory` it is a second server that offers no
// shared memory images (MIT-SHM).
std::string ownDisplay(bool sharedMemory = true);

// Unsets DISPLAY for its lifetime.
class WithoutDisplay {
public:
    WithoutDisplay();
    ~WithoutDisplay();
    WithoutDisplay(const WithoutDisplay&) = delete;
    WithoutDisplay& operator=(const WithoutDisplay&) = delete;

private:
    std::string saved_;
    bool had_;
};

}  // namespace x11test
