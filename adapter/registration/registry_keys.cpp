/*
 * Writes a class's registry keys under HKEY_CLASSES_ROOT and deletes key trees depth first,
 * reporting unexpected open and enumeration failures in a message box.
 */
#include "adapter/registration/registry_keys.h"

#include <cstdio>
#include <cstring>

#include "adapter/registration/messages.h"

namespace ambrel {

void FormatClassKey(const GUID& classId, char (&key)[64]) {
    wchar_t text[40];
    // The braced GUID takes 38 characters plus the terminator, so 40 fits; with "CLSID\" the key
    // needs 45 of its 64 bytes.
    StringFromGUID2(classId, text, 40);
    std::snprintf(key, sizeof key, "CLSID\\%ls", text);
}

namespace {

LONG SetString(HKEY key, const char* valueName, const char* value) {
    return RegSetValueExA(key, valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                          static_cast<DWORD>(std::strlen(value) + 1));
}

}  // namespace

HRESULT RegisterComServer(const GUID& classId, const char* name, const char* serverPath) {
    char keyName[64];
    FormatClassKey(classId, keyName);
    HKEY classKey = nullptr;
    LONG error = RegCreateKeyA(HKEY_CLASSES_ROOT, keyName, &classKey);
    if (error != ERROR_SUCCESS) return HRESULT_FROM_WIN32(error);
    error = SetString(classKey, nullptr, name);
    HKEY serverKey = nullptr;
    if (error == ERROR_SUCCESS) error = RegCreateKeyA(classKey, "InprocServer32", &serverKey);
    if (error == ERROR_SUCCESS) {
        error = SetString(serverKey, nullptr, serverPath);
        if (error == ERROR_SUCCESS) error = SetString(serverKey, "ThreadingModel", "Both");
        RegCloseKey(serverKey);
    }
    // Each key is closed once created, whichever step failed; values written before a failure stay
    // in place.
    RegCloseKey(classKey);
    return error == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(error);
}

bool RemoveKeyTree(HKEY parent, const char* name) {
    if (!name || !*name) return false;
    HKEY key = nullptr;
    LONG error = RegOpenKeyExA(parent, name, 0, MAXIMUM_ALLOWED, &key);
    if (error != ERROR_SUCCESS) {
        // A key that is already absent counts as removed.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_INVALID_HANDLE) {
            ShowMessage(kMessageOpenKeyFailed, kCaptionDebug, MessageStyle::ok);
            return false;
        }
        return true;
    }
    for (;;) {
        char subkey[MAX_PATH];
        DWORD length = sizeof subkey;
        // Always index 0: each pass deletes the first subkey, so the remaining ones shift down.
        error = RegEnumKeyExA(key, 0, subkey, &length, nullptr, nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS) break;
        if (error != ERROR_SUCCESS) {
            ShowMessage(kMessageEnumSubkeyFailed, kCaptionDebug, MessageStyle::ok);
            break;
        }
        // A subkey that cannot go would come back at index 0 for ever.
        if (!RemoveKeyTree(key, subkey)) break;
    }
    RegCloseKey(key);
    // Deletion fails while a subkey survives the loop, so false means the tree is still there.
    return RegDeleteKeyA(parent, name) == ERROR_SUCCESS;
}

}  // namespace ambrel
