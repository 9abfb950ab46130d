/*
 * Answers modal menus and dialogs on the test's own thread, with no one at the keyboard. A thread
 * CBT hook notes the first dialog that becomes active. A thread timer fires every 30 ms, also
 * inside modal loops, and makes the live driver look for a menu and then handle any noted dialog.
 * The static callbacks find that driver through the file-wide pointer `active`, so only one driver
 * can work at a time. Menu answers and dialog steps are taken from their queues in order, and
 * every menu and dialog seen is recorded.
 */
#include "tests/adapter/host/modal_driver.h"

namespace page_test {
namespace {

// A newer driver takes over this pointer from an older one; each destructor clears it.
ModalDriver* active = nullptr;
constexpr UINT kPollMilliseconds = 30;

std::string ClassOf(HWND window) {
    char name[64] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

// An enumeration callback (stdcall on 32-bit Windows): stops at the first
// visible popup menu and stores it in *result.
BOOL CALLBACK FindVisibleMenu(HWND window, LPARAM result) {
    // Returning TRUE moves on to the next window; FALSE stops the enumeration once a match is
    // stored.
    if (ClassOf(window) != "#32768" || !IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<HWND*>(result) = window;
    return FALSE;
}

// The visible popup menu of this thread: ctest runs other test programs side
// by side, and their menus are on the same desktop.
HWND OwnMenuWindow() {
    HWND found = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), &FindVisibleMenu, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Item text is cut to 127 characters.
std::vector<std::string> MenuItems(HMENU menu) {
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.push_back(text);
    }
    return items;
}

}  // namespace

// The timer is a thread timer: it fires inside the menu's and the dialogs'
// own message loops.
ModalDriver::ModalDriver()
    : hook_(SetWindowsHookExA(WH_CBT, &CbtHook, nullptr, GetCurrentThreadId())),
      timer_(SetTimer(nullptr, 0, kPollMilliseconds, &Poll)) {
    active = this;
}

// `active` is cleared first, so a tick that fires during teardown does nothing.
ModalDriver::~ModalDriver() {
    active = nullptr;
    KillTimer(nullptr, timer_);
    UnhookWindowsHookEx(hook_);
}

LRESULT CALLBACK ModalDriver::CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE && active) {
        auto window = reinterpret_cast<HWND>(wParam);
        // Only one dialog is kept until PollDialog takes it; a second dialog activated before the
        // next tick is not recorded.
        if (ClassOf(window) == "#32770" && !active->pendingDialog_) active->pendingDialog_ = window;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void CALLBACK ModalDriver::Poll(HWND, UINT, UINT_PTR, DWORD) {
    if (!active) return;
    active->PollMenu();
    active->PollDialog();
}

void ModalDriver::PollMenu() {
    HWND menuWindow = OwnMenuWindow();
    if (!menuWindow) {
        handledMenu_ = nullptr;
        return;
    }
    // A menu that was already answered may still be showing when the next tick comes; skipping it
    // means each menu uses up one answer. Once no menu is visible, handledMenu_ is reset so that
    // the next menu is handled.
    if (menuWindow == handledMenu_) return;
    handledMenu_ = menuWindow;
    auto menu = reinterpret_cast<HMENU>(SendMessageA(menuWindow, MN_GETHMENU, 0, 0));
    menus_.push_back(MenuItems(menu));
    // Item 2, for example, posts two down-arrow presses and then return. Posting, not sending,
    // lets the menu's own loop handle the keys in order.
    const int item = menuAnswers_.empty() ? 0 : menuAnswers_.front();
    if (!menuAnswers_.empty()) menuAnswers_.pop_front();
    if (item <= 0) {
        EndMenu();
        return;
    }
    for (int i = 0; i < item; ++i) PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

void ModalDriver::PollDialog() {
    // Cleared before the step runs, so a dialog that the step opens is picked up on a later tick.
    HWND dialog = pendingDialog_;
    if (!dialog) return;
    pendingDialog_ = nullptr;
    char title[128] = {};
    GetWindowTextA(dialog, title, sizeof title);
    dialogs_.push_back(title);
    if (dialogSteps_.empty()) {
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
        return;
    }
    DialogStep step = std::move(dialogSteps_.front());
    dialogSteps_.pop_front();
    step(dialog);
}

void TypeAndConfirm(HWND dialog, int id, const std::string& text) {
    SetDlgItemTextA(dialog, id, text.c_str());
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

std::string ControlText(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

}  // namespace page_test
