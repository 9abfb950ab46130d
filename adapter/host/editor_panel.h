// The editor panel strip at the top of the property page (window class
// "PanelClass", registered by the module): it paints through its page and
// turns left clicks into the preset menu, the program menu or the rename.
#pragma once
#include <windows.h>

namespace ambrel {

inline constexpr int kPanelBitmapWidth = 863;

// Horizontal click zones of the strip, both ends included.
struct ClickZone {
    int first;
    int last;
};
inline constexpr ClickZone kPresetMenuZone{311, 331};
inline constexpr ClickZone kProgramMenuZone{351, 514};
inline constexpr ClickZone kRenameZone{535, 573};

// The window procedure of "PanelClass"; the window's user data is its page.
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ambrel
