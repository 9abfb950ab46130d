// The "Program name" dialog (resource 163): renames the plug-in's current
// program. Names are cut to 23 characters; only OK closes the dialog.
#pragma once
#include <windows.h>

namespace ambrel {

class PluginHost;

inline constexpr int kProgramNameDialog = 163;
inline constexpr int kProgramNameEdit = 1002;
inline constexpr int kRenameBufferSize = 80;
inline constexpr int kRenameTextLimit = 24;  // 23 characters and the terminator

// Clears the module-wide rename buffer (done for every new page).
void ClearRenameBuffer();

// Shows the dialog modally, owned by `owner`, with the current program's
// name; afterwards sets that program's name to the dialog's text.
void RenameCurrentProgram(HWND owner, PluginHost& host);

}  // namespace ambrel
