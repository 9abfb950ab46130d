// Module-wide state of the adapter, set up when the module is loaded.
#pragma once
#include <windows.h>

#include <atomic>

#include "adapter/registration/plugin_entry.h"

namespace ambrel {

extern HINSTANCE moduleInstance;
// Set while the module registers or unregisters itself: filters made then
// load no plug-in.
extern bool registrationInProgress;
// Live factories, filters and property pages; the module may unload at 0.
extern std::atomic<long> liveObjectCount;
extern HBITMAP panelBitmap;
extern HFONT panelFont;
inline constexpr char kPanelClassName[] = "PanelClass";

PluginEntryList& PluginEntries();

// The adapter's own path; false when it does not fit 255 characters.
bool GetModulePath(char (&path)[256]);

// Clears the list and appends the built-in entry. False when the entry had
// to be left out (the adapter's path is too long).
bool BuildPluginEntries();

}  // namespace ambrel
