/*
 * Renames the host's current program through a modal dialog that shares one module-wide buffer
 * with its dialog procedure. The buffer is cleared and seeded with the current name, and the
 * dialog shows it and copies the edited text back on OK. The buffer's contents then become the
 * program's name.
 */
#include "adapter/host/program_name_dialog.h"

#include <cstring>

#include "adapter/host/editor_frame.h"
#include "adapter/host/plugin_host.h"

namespace ambrel {
namespace {

char renameBuffer[kRenameBufferSize];

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) {
        SendDlgItemMessageA(dialog, kProgramNameEdit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(renameBuffer));
        return TRUE;
    }
    // Esc (IDCANCEL) is ignored: the text is always taken.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // At most kRenameTextLimit - 1 characters come back, so a longer entry is cut to 23
        // characters plus the terminator, although the buffer holds 80 bytes.
        SendDlgItemMessageA(dialog, kProgramNameEdit, WM_GETTEXT, kRenameTextLimit,
                            reinterpret_cast<LPARAM>(renameBuffer));
        InvalidateRect(reinterpret_cast<HWND>(GetWindowLongPtrA(dialog, GWLP_HWNDPARENT)), nullptr, FALSE);
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

void ClearRenameBuffer() { std::memset(renameBuffer, 0, sizeof renameBuffer); }

void RenameCurrentProgram(HWND owner, PluginHost& host) {
    ClearRenameBuffer();
    char name[PluginHost::kProgramNameSize] = {};
    host.GetProgramName(host.GetProgram(), name);
    std::memcpy(renameBuffer, name, sizeof name - 1);
    DialogBoxParamA(CodeModule(), MAKEINTRESOURCEA(kProgramNameDialog), owner, &DialogProc, 0);
    // The buffer is applied however the dialog ended; if it never showed, the seeded name is
    // simply set again.
    host.SetProgramName(host.GetProgram(), renameBuffer);
}

}  // namespace ambrel
