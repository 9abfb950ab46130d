/*
 * Holds the module-wide globals and the entry list, which is rebuilt from the adapter's own path;
 * because BuildPluginEntries clears first, repeated calls leave at most one entry.
 */
#include "adapter/registration/module_state.h"

namespace ambrel {

HINSTANCE moduleInstance = nullptr;
bool registrationInProgress = false;
std::atomic<long> liveObjectCount{0};
HBITMAP panelBitmap = nullptr;
HFONT panelFont = nullptr;

PluginEntryList& PluginEntries() {
    static PluginEntryList list;
    return list;
}

bool GetModulePath(char (&path)[256]) {
    DWORD length = GetModuleFileNameA(moduleInstance, path, sizeof path);
    // 0 is a failed call; 256 means the name was cut short.
    if (length == 0 || length >= sizeof path) {
        path[0] = '\0';
        return false;
    }
    return true;
}

bool BuildPluginEntries() {
    PluginEntries().Clear();
    char path[256];
    PluginEntry entry;
    if (!GetModulePath(path) || !MakeBuiltInEntry(path, entry)) return false;
    PluginEntries().Append(entry);
    return true;
}

}  // namespace ambrel
