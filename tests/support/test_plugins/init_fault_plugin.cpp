// A library whose initialisation faults: DllMain writes to an unmapped
// address when the library is attached to the process.
#include <windows.h>

#include "tests/support/test_plugins/fault_now.h"
#include "tests/support/test_plugins/plugin_entry.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) test_plugins::FaultNow();
    return TRUE;
}

vst2::AEffect* VST2_CALL PluginEntry(vst2::audioMasterCallback) { return nullptr; }
