/*
 * Reads and writes the remembered folder as a REG_SZ value under the key that OpenBankPathKey
 * opens. Both functions give up quietly when the key cannot be opened: reading then leaves an
 * empty text and remembering changes nothing.
 */
#include "adapter/host/bank_path.h"

#include <windows.h>

#include <cstring>
#include <string>

namespace ambrel {
namespace {

HKEY OpenBankPathKey() {
    HKEY key = nullptr;
    // One full-access opening serves both reading and writing, so without write rights even
    // reading finds no folder.
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kBankPathKey, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return nullptr;
    return key;
}

}  // namespace

void ReadBankPath(char (&folder)[kBankPathSize]) {
    std::memset(folder, 0, sizeof folder);
    HKEY key = OpenBankPathKey();
    if (!key) return;
    DWORD type = 0;
    // A stored value longer than the buffer fails with ERROR_MORE_DATA and is cleared below.
    DWORD size = sizeof folder;
    const LONG result = RegQueryValueExA(key, kBankPathValue, nullptr, &type, reinterpret_cast<BYTE*>(folder), &size);
    RegCloseKey(key);
    // Anything but a text that fits is no folder.
    if (result != ERROR_SUCCESS || type != REG_SZ)
        std::memset(folder, 0, sizeof folder);
    else
        folder[kBankPathSize - 1] = '\0';
}

void RememberFolderOf(const char* filePath) {
    const char* cut = std::strrchr(filePath, '\\');
    if (!cut) return;
    // "C:\Banks\a.fxb" keeps "C:\Banks"; a path with no backslash is not remembered.
    const std::string folder(filePath, cut);
    HKEY key = OpenBankPathKey();
    if (!key) return;
    RegSetValueExA(key, kBankPathValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                   static_cast<DWORD>(folder.size() + 1));
    RegCloseKey(key);
}

}  // namespace ambrel
