// Shows Ambrel's activated property page (panel strip and Corvane's editor)
// on the display for a screenshot: writes the screen position of the page to
// the file given as argument once everything is painted, then keeps the
// window up for a few seconds.
#include <windows.h>

#include <cstdio>

#include "tests/adapter/host/page_frame.h"
#include "tests/support/dshow/ambrel_library.h"
#include "tests/support/dshow/test_process.h"

namespace {

void PumpFor(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        Sleep(10);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s READY_FILE\n", argv[0]);
        return 2;
    }
    dshowtest::ArmWatchdog(60);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    dshowtest::AmbrelLibrary library;
    page_test::PageFrame frame(library);
    if (!frame.Page() || FAILED(frame.Activate())) {
        std::fprintf(stderr, "the page could not be shown\n");
        return 1;
    }
    PumpFor(3000);
    POINT origin{page_test::kPageRect.left, page_test::kPageRect.top};
    ClientToScreen(frame.Parent(), &origin);
    if (std::FILE* ready = std::fopen(argv[1], "w")) {
        std::fprintf(ready, "%ld %ld\n", origin.x, origin.y);
        std::fclose(ready);
    }
    PumpFor(5000);
    frame.Release();
    CoUninitialize();
    return 0;
}
