// The few system services PluginHost needs, behind a thin seam: library
// loading, the idle timer and yielding the processor. Windows uses
// LoadLibraryA, SetTimer and Sleep(0); the native build uses dlopen and has
// no timer of its own (tests fire the timer procedure themselves).
#pragma once

#include <cstdint>

namespace ambrel::system {

using ModuleHandle = void*;
using TimerId = std::uintptr_t;
using TimerProc = void (*)(TimerId id);

ModuleHandle OpenModule(const char* path);  // null when the library cannot be loaded
void* FindExport(ModuleHandle module, const char* name);
void ReleaseModule(ModuleHandle module);

// A thread timer without window, identifier chosen by the system; every
// expiry calls `proc` with that identifier on the creating thread.
TimerId StartTimer(unsigned milliseconds, TimerProc proc);
void StopTimer(TimerId id);

void YieldThread();

}  // namespace ambrel::system
