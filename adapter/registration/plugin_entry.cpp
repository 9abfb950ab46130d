/*
 * Fills in the built-in entry and formats the name an entry is registered under, both refusing
 * values that would overflow their fixed buffers.
 */
#include "adapter/registration/plugin_entry.h"

#include <cstring>

namespace ambrel {

bool MakeBuiltInEntry(const char* modulePath, PluginEntry& entry) {
    entry = PluginEntry{};
    entry.filterClassId = kBuiltInFilterClassId;
    entry.pageClassId = kBuiltInPageClassId;
    std::strcpy(entry.displayName, kBuiltInDisplayName);
    entry.registerEntry = 1;
    entry.editorWidth = 863;
    entry.editorHeight = 85;

    const char* lastSlash = std::strrchr(modulePath, '\\');
    // The folder keeps its trailing backslash; with no backslash the plug-in path is the bare file
    // name.
    size_t folderLength = lastSlash ? static_cast<size_t>(lastSlash - modulePath) + 1 : 0;
    // sizeof counts the terminator, so the copy below includes it: a 240-character folder plus the
    // 20-byte file name exactly fills 260.
    if (folderLength + sizeof kBuiltInPluginFile > sizeof entry.pluginPath) return false;
    std::memcpy(entry.pluginPath, modulePath, folderLength);
    std::memcpy(entry.pluginPath + folderLength, kBuiltInPluginFile, sizeof kBuiltInPluginFile);
    return true;
}

bool FormatRegisteredName(const PluginEntry& entry, char (&name)[64]) {
    static constexpr char kPrefix[] = "VST ";
    static constexpr size_t kPageSuffixLength = 2;  // "_P"
    std::memset(name, 0, sizeof name);
    size_t prefixLength = entry.prefixNames ? sizeof kPrefix - 1 : 0;
    size_t nameLength = strnlen(entry.displayName, sizeof entry.displayName);
    // The two bytes for "_P" and one for the terminator are counted here even though only the
    // prefix and name are copied.
    if (prefixLength + nameLength + kPageSuffixLength >= sizeof name) return false;
    std::memcpy(name, kPrefix, prefixLength);
    std::memcpy(name + prefixLength, entry.displayName, nameLength);
    return true;
}

}  // namespace ambrel
