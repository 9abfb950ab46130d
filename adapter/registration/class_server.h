// What the COM exports do, over a given entry list: hand out class factories,
// register and unregister the entries' classes.
#pragma once
#include <windows.h>

#include "adapter/registration/plugin_entry.h"

namespace ambrel {

// The factory of the entry whose filter or page class is `classId`.
HRESULT GetClassObject(PluginEntryList& entries, REFCLSID classId, REFIID iid, void** object);

// For each entry to register: the COM keys of its filter and page, then the
// filter's own DirectShow registration. `serverPath` is the adapter's path.
void RegisterEntries(PluginEntryList& entries, const char* serverPath);

// For every entry: the filter's DirectShow unregistration, then its keys.
void UnregisterEntries(PluginEntryList& entries);

}  // namespace ambrel
