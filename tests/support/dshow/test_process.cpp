/*
 * Provides a watchdog thread that ends a hung test process and converts host paths into wine drive
 * paths.
 */
#include "tests/support/dshow/test_process.h"

#include <cstdio>

namespace dshowtest {
namespace {

// A thread start routine: WINAPI, which is stdcall on 32-bit Windows.
DWORD WINAPI EndProcessAfter(void* seconds) {
    // The number of seconds travels through the thread parameter as a pointer-sized integer.
    Sleep(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(seconds)) * 1000);
    std::fprintf(stderr, "watchdog: test ran too long\n");
    std::fflush(stderr);
    // ExitProcess ends the process even while other threads are hung.
    ExitProcess(3);
}

}  // namespace

void ArmWatchdog(DWORD seconds) {
    // Being static, the handle makes only the first call start a thread; later calls return and
    // keep the first timeout.
    static HANDLE thread = nullptr;
    if (thread) return;
    thread =
        CreateThread(nullptr, 0, &EndProcessAfter, reinterpret_cast<void*>(static_cast<UINT_PTR>(seconds)), 0, nullptr);
}

std::string WindowsPath(const std::string& hostPath) {
    std::string path = "Z:" + hostPath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
}

std::wstring WideWindowsPath(const std::string& hostPath) {
    std::string narrow = WindowsPath(hostPath);
    // Each byte is widened on its own, so only ASCII paths come through unchanged.
    return std::wstring(narrow.begin(), narrow.end());
}

}  // namespace dshowtest
