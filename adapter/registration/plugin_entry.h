// What Ambrel serves for one hosted plug-in: the filter and property page
// classes, names, the plug-in's path and the filter's options.
#pragma once
#include <windows.h>

#include <cstdint>
#include <list>

namespace ambrel {

struct PluginEntry {
    GUID filterClassId;
    GUID pageClassId;
    char displayName[260];
    char pluginPath[260];
    int32_t registerEntry;
    int32_t editorWidth;
    int32_t editorHeight;
    int32_t stereoOnly;
    int32_t prefixNames;
    int32_t fixedBlocks;
};

// Filters and factories keep pointers into the list: entries never move
// while the module is loaded.
class PluginEntryList {
public:
    void Clear() { entries_.clear(); }
    void Append(const PluginEntry& entry) { entries_.push_back(entry); }
    bool Empty() const { return entries_.empty(); }
    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

private:
    std::list<PluginEntry> entries_;
};

// {A1C46C99-3F88-4648-87D1-3A4AF2B09ADA}
inline constexpr GUID kBuiltInFilterClassId = {
    0xa1c46c99, 0x3f88, 0x4648, {0x87, 0xd1, 0x3a, 0x4a, 0xf2, 0xb0, 0x9a, 0xda}};
// {A94A47C1-B1D2-40AC-A37C-2ED351722221}
inline constexpr GUID kBuiltInPageClassId = {
    0xa94a47c1, 0xb1d2, 0x40ac, {0xa3, 0x7c, 0x2e, 0xd3, 0x51, 0x72, 0x22, 0x21}};
inline constexpr char kBuiltInDisplayName[] = "Pellion Corvane";
inline constexpr char kBuiltInPluginFile[] = "Pellion Corvane.dll";

// The built-in entry for an adapter at `modulePath`: the plug-in lies in the
// same folder. False, and the entry unusable, when the folder is too long
// for the plug-in path.
bool MakeBuiltInEntry(const char* modulePath, PluginEntry& entry);

// The name the entry's filter is registered under ("VST " when prefixNames
// is set, then the display name), zero-padded. False when the name with the
// page's "_P" would not fit.
bool FormatRegisteredName(const PluginEntry& entry, char (&name)[64]);

}  // namespace ambrel
