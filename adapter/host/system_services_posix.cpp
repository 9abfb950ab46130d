#include "adapter/host/system_services.h"

#include <atomic>
#include <dlfcn.h>
#include <sched.h>

namespace ambrel::system {

// dlopen would hand out the main program for an empty path.
ModuleHandle OpenModule(const char* path) { return path && *path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr; }

void* FindExport(ModuleHandle module, const char* name) { return module ? dlsym(module, name) : nullptr; }

void ReleaseModule(ModuleHandle module) {
    if (module) dlclose(module);
}

// Without a message loop nothing would fire a timer; identifiers are still
// unique so that the timer list behaves as on Windows.
TimerId StartTimer(unsigned, TimerProc) {
    static std::atomic<TimerId> next{1};
    return next++;
}

void StopTimer(TimerId) {}

void YieldThread() { sched_yield(); }

}  // namespace ambrel::system
