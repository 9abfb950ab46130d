/*
 * Shows a box with no owner window and only an OK button.
 */
#include "messages.h"

#include <windows.h>

namespace ambrel {

void ShowMessage(const char* text, const char* caption) { MessageBoxA(nullptr, text, caption, MB_OK); }

}  // namespace ambrel
