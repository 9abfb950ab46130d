// The editor panel's popup menus: the preset menu (load and save preset and
// bank files) and the menu of the plug-in's programs.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace ambrel {

class PluginHost;
class PluginPropertyPage;

// Shows `items` as a popup menu at the cursor, owned by `owner`; answers the
// chosen item's number (from 1), or 0 when the menu was dismissed.
int TrackItemMenu(HWND owner, const std::vector<std::string>& items);

// "Load Preset...", "Save Preset...", "Load Bank...", "Save Bank...".
void RunPresetMenu(HWND owner, PluginPropertyPage& page);
// One item per program, by its cached name; the chosen one becomes current.
void RunProgramMenu(HWND owner, PluginHost& host);

}  // namespace ambrel
