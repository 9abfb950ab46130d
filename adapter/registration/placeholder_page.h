// A property page object that shows nothing yet: it lets the page class be
// created, counted and released until the page with the plug-in's editor
// takes its place. Also the editor panel's window procedure.
#pragma once
#include <windows.h>
#include <ocidl.h>

#include "unknown.h"

namespace ambrel {

// Made by the page factory (display name, outer object, result, editor size).
dshowbase::CUnknown* CreatePropertyPage(const char* name, IUnknown* outer, HRESULT* result, int width, int height);

// Window procedure of the "PanelClass" window class.
LRESULT CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace ambrel
