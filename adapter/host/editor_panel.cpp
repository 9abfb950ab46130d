#include "adapter/host/editor_panel.h"

#include <new>

#include "adapter/host/plugin_host.h"
#include "adapter/host/plugin_property_page.h"
#include "adapter/host/popup_menus.h"
#include "adapter/host/program_name_dialog.h"

namespace ambrel {
namespace {

bool Inside(const ClickZone& zone, int x) { return x >= zone.first && x <= zone.last; }

// The program menu and the rename work on the attached filter's plug-in:
// without one there is nothing to show.
void Click(HWND window, PluginPropertyPage* page, int x) {
    if (!page) return;
    PluginHost* host = page->Host();
    if (Inside(kPresetMenuZone, x)) {
        if (page->HasFilter()) RunPresetMenu(window, *page);
    } else if (Inside(kProgramMenuZone, x)) {
        if (host) RunProgramMenu(window, *host);
    } else if (Inside(kRenameZone, x)) {
        if (host) RenameCurrentProgram(window, *host);
    }
}

}  // namespace

LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* page = reinterpret_cast<PluginPropertyPage*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_SETFOCUS:
        return 0;
    case WM_PAINT:
        if (page) {
            page->Draw();
            ValidateRect(window, nullptr);
        }
        break;
    case WM_LBUTTONUP:
        // Without memory for a menu's texts the click does nothing.
        try {
            Click(window, page, static_cast<short>(LOWORD(lParam)));
        } catch (const std::bad_alloc&) {
        }
        InvalidateRect(window, nullptr, FALSE);
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace ambrel
