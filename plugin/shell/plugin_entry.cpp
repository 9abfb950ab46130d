// The library's entry points: "main" (and "VSTPluginMain" on Linux) hand the
// host a new effect, and the Windows load routine records the module handle.
#include <new>

#include "plugin/shell/corvane_effect.h"
#include "plugin/shell/module_handle.h"

namespace {

vst2::AEffect* createCorvane(vst2::audioMasterCallback host) {
    // A host without a callback, or one answering 0 to the version query,
    // is too old.
    if (!host || host(nullptr, vst2::audioMasterVersion, 0, 0, nullptr, 0.0f) == 0) return nullptr;
    try {
        return (new corvane::CorvaneEffect(host))->getAeffect();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

// Exported as "main" through the module definition file.
extern "C" vst2::AEffect* VST2_CALL PluginMain(vst2::audioMasterCallback host) { return createCorvane(host); }

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) corvane::setModuleHandle(instance);
    return TRUE;
}
#else
#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))

CORVANE_EXPORT vst2::AEffect* VSTPluginMain(vst2::audioMasterCallback host) { return createCorvane(host); }

// Older hosts look for "main"; C++ reserves the name, so it is set by label.
CORVANE_EXPORT vst2::AEffect* legacyMain(vst2::audioMasterCallback host) __asm__("main");
vst2::AEffect* legacyMain(vst2::audioMasterCallback host) { return createCorvane(host); }
#endif
