/*
 * Builds popup menus at the mouse cursor and acts on what is picked. TrackItemMenu numbers the
 * given strings from 1 and returns the picked number. RunPresetMenu maps four fixed items to the
 * property page's file actions, and RunProgramMenu lists the host's program names and makes the
 * picked one current.
 */
#include "adapter/host/popup_menus.h"

#include <cstring>

#include "adapter/host/plugin_host.h"
#include "adapter/host/plugin_property_page.h"

namespace ambrel {

int TrackItemMenu(HWND owner, const std::vector<std::string>& items) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    for (UINT i = 0; i < items.size(); ++i) {
        MENUITEMINFOA item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_DATA | MIIM_TYPE;
        item.fType = MFT_STRING;
        // Numbering starts at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu
        // is dismissed, so an item numbered 0 could not be told apart from no choice.
        item.wID = i + 1;
        item.dwItemData = i + 1;
        item.dwTypeData = const_cast<char*>(items[i].c_str());
        InsertMenuItemA(menu, i, TRUE, &item);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    const int chosen =
        static_cast<int>(TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_RETURNCMD, cursor.x, cursor.y, 0, owner, nullptr));
    DestroyMenu(menu);
    return chosen;
}

void RunPresetMenu(HWND owner, PluginPropertyPage& page) {
    switch (TrackItemMenu(owner, {"Load Preset...", "Save Preset...", "Load Bank...", "Save Bank..."})) {
    case 1:
        page.LoadPresetFile();
        break;
    case 2:
        page.SavePresetFile();
        break;
    case 3:
        page.LoadBankFile();
        break;
    case 4:
        page.SaveBankFile();
        break;
    default:
        break;
    }
}

void RunProgramMenu(HWND owner, PluginHost& host) {
    std::vector<std::string> names;
    for (std::int32_t i = 0; i < host.GetNumPrograms(); ++i) {
        char name[PluginHost::kProgramNameSize] = {};
        host.GetProgramName(i, name);
        // The length is capped one byte short of the zero-filled buffer, so the name ends inside
        // the array even when the host writes no terminator.
        names.emplace_back(name, strnlen(name, sizeof name - 1));
    }
    // Menu number 3 selects program index 2, while 0 from a dismissed menu changes nothing.
    if (const int chosen = TrackItemMenu(owner, names); chosen > 0) host.SetProgram(chosen - 1);
}

}  // namespace ambrel
