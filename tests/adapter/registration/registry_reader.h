// Reading back what registration wrote.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace registrytest {

inline bool KeyExists(HKEY root, const std::string& path) {
    HKEY key;
    // The key is opened for reading only and closed at once; only whether it opens matters.
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

// A REG_SZ value; the default value for an empty name.
inline std::optional<std::string> ReadString(HKEY root, const std::string& path, const char* name = "") {
    // Values longer than the 1024-byte buffer fail the read and give nullopt, the same as a
    // missing value.
    char text[1024];
    DWORD size = sizeof text;
    DWORD type = 0;
    // RRF_RT_ANY accepts every type, so the REG_SZ check afterwards turns any non-string value
    // into nullopt.
    if (RegGetValueA(root, path.c_str(), *name ? name : nullptr, RRF_RT_ANY, &type, text, &size) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return std::nullopt;
    }
    return std::string(text);
}

inline std::vector<BYTE> ReadBinary(HKEY root, const std::string& path, const char* name) {
    // Values over 4096 bytes, missing values and values of other types all come back empty.
    std::vector<BYTE> data(4096);
    DWORD size = static_cast<DWORD>(data.size());
    if (RegGetValueA(root, path.c_str(), name, RRF_RT_REG_BINARY, nullptr, data.data(), &size) != ERROR_SUCCESS) {
        return {};
    }
    // Shrinks to the byte count RegGetValueA reported writing.
    data.resize(size);
    return data;
}

// Names of the subkeys, or of the values when `values` is set.
inline std::vector<std::string> Names(HKEY root, const std::string& path, bool values) {
    std::vector<std::string> names;
    HKEY key;
    if (RegOpenKeyExA(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return names;
    char name[256];
    // Enumeration stops at the first error: the end of the list, or a name too long for the
    // buffer.
    for (DWORD i = 0;; ++i) {
        // Reset on every pass because each call overwrites the length.
        DWORD length = sizeof name;
        LONG error = values ? RegEnumValueA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr)
                            : RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (error != ERROR_SUCCESS) break;
        names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
}

inline std::string ClassKey(const GUID& classId) {
    wchar_t text[40];
    // The braced form is 38 characters plus a terminator, so it fits in 40.
    StringFromGUID2(classId, text, 40);
    // This 6-character prefix is the one InstanceKey strips with substr(6).
    std::string key = "CLSID\\";
    // Narrowing each wide character is enough, since the text holds only hex digits, hyphens and
    // braces.
    for (const wchar_t* c = text; *c; ++c) key += static_cast<char>(*c);
    return key;
}

}  // namespace registrytest
