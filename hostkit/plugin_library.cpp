/*
 * Opens a plug-in module with the platform loader, keeps the handle until destruction and looks up
 * exported symbols in it.
 */
#include "hostkit/plugin_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace hostkit {

PluginLibrary::PluginLibrary(const std::string& path) {
#ifdef _WIN32
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!handle_) error_ = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
#else
    // All symbols are resolved at once, so missing ones fail here instead of on first call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = dlerror();
#endif
}

PluginLibrary::~PluginLibrary() {
    if (!handle_) return;
#ifdef _WIN32
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

void* PluginLibrary::symbol(const char* name) const {
    if (!handle_) return nullptr;
#ifdef _WIN32
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    return dlsym(handle_, name);
#endif
}

// The first name in the list that resolves wins; null when none does or nothing is loaded.
vst2::PluginEntryProc PluginLibrary::entryPoint(std::initializer_list<const char*> names) const {
    for (const char* name : names)
        if (void* p = symbol(name)) return reinterpret_cast<vst2::PluginEntryProc>(p);
    return nullptr;
}

}  // namespace hostkit
