/*
 * Implements the system seam on Windows with LoadLibraryA, GetProcAddress, windowless SetTimer,
 * KillTimer and Sleep(0). Every timer shares one stored procedure, which OnTimer calls with the
 * identifier the system passes.
 */
#include "adapter/host/system_services.h"

#include <windows.h>

#include <atomic>

namespace ambrel::system {
namespace {

std::atomic<TimerProc> timerProc{nullptr};

VOID CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD) {
    if (TimerProc proc = timerProc.load()) proc(id);
}

}  // namespace

ModuleHandle OpenModule(const char* path) { return reinterpret_cast<ModuleHandle>(LoadLibraryA(path)); }

void* FindExport(ModuleHandle module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void ReleaseModule(ModuleHandle module) {
    if (module) FreeLibrary(static_cast<HMODULE>(module));
}

TimerId StartTimer(unsigned milliseconds, TimerProc proc) {
    // Only one procedure is kept, so the most recent StartTimer's procedure serves every timer
    // still running.
    timerProc.store(proc);
    return SetTimer(nullptr, 0, milliseconds, OnTimer);
}

void StopTimer(TimerId id) { KillTimer(nullptr, id); }

void YieldThread() { Sleep(0); }

}  // namespace ambrel::system
