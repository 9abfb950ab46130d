// The library's exported entry points: "main" (and "VSTPluginMain" on Linux)
// hand the host a new effect, and the Windows load routine records the
// module handle.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

#include "vst2/vst2.h"

#ifdef _WIN32
// Exported as "main" through the module definition file.
extern "C" vst2::AEffect* VST2_CALL PluginMain(vst2::audioMasterCallback host);
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);
#else
#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))
CORVANE_EXPORT vst2::AEffect* VSTPluginMain(vst2::audioMasterCallback host);
// Older hosts look for "main"; C++ reserves the name, so it is set by label.
CORVANE_EXPORT vst2::AEffect* legacyMain(vst2::audioMasterCallback host) __asm__("main");
#endif
