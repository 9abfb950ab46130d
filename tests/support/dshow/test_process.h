// Process-level helpers for tests under wine64: a watchdog that ends a hung
// test, COM for the test thread, and host paths as Windows paths.
#pragma once
#include <windows.h>

#include <string>

namespace dshowtest {

// Ends the process with exit code 3 unless it finished within `seconds`.
void ArmWatchdog(DWORD seconds = 60);

// "/a/b" as the wine drive path "Z:\a\b".
std::string WindowsPath(const std::string& hostPath);
std::wstring WideWindowsPath(const std::string& hostPath);

// COM for the current thread while the value lives.
class ComScope {
public:
    ComScope() { CoInitializeEx(nullptr, COINIT_MULTITHREADED); }
    ~ComScope() { CoUninitialize(); }
    ComScope(const ComScope&) = delete;
    ComScope& operator=(const ComScope&) = delete;
};

}  // namespace dshowtest
