// The registry side of the COM server: a class's keys under
// HKEY_CLASSES_ROOT\CLSID, and removal of a key with everything below it.
#pragma once
#include <windows.h>

namespace ambrel {

// "CLSID\{...}" for `classId`.
void FormatClassKey(const GUID& classId, char (&key)[64]);

// Writes HKCR\CLSID\{classId} = name, its InprocServer32 = serverPath and
// ThreadingModel "Both". The first failing registry call ends it with a
// Win32-facility HRESULT.
HRESULT RegisterComServer(const GUID& classId, const char* name, const char* serverPath);

// Removes parent\name and all its subkeys. An empty name is refused. False
// when the key is still there afterwards.
bool RemoveKeyTree(HKEY parent, const char* name);

}  // namespace ambrel
