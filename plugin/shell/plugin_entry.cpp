/*
 * Each exported entry point passes to createCorvane. It refuses a host it cannot use and returns
 * the new effect's AEffect, or null.
 */
#include "plugin/shell/plugin_entry.h"

#include <new>

#include "plugin/shell/corvane_effect.h"
#include "plugin/shell/module_handle.h"

namespace {

vst2::AEffect* createCorvane(vst2::audioMasterCallback host) {
    // A host without a callback, or one answering 0 to the version query,
    // is too old.
    if (!host || host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    try {
        // A failed allocation gives the host null, so no exception crosses the C entry point.
        return (new corvane::CorvaneEffect(host))->getAeffect();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

#ifdef _WIN32
vst2::AEffect* VST2_CALL PluginMain(vst2::audioMasterCallback host) { return createCorvane(host); }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    // Only process attach records the handle; thread and detach notifications leave it unchanged.
    if (reason == DLL_PROCESS_ATTACH) corvane::setModuleHandle(instance);
    return TRUE;
}
#else
vst2::AEffect* VSTPluginMain(vst2::audioMasterCallback host) { return createCorvane(host); }

vst2::AEffect* legacyMain(vst2::audioMasterCallback host) { return createCorvane(host); }
#endif
