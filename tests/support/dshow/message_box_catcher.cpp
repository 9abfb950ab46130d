#include "tests/support/dshow/message_box_catcher.h"

namespace dshowtest {
namespace {

thread_local MessageBoxCatcher* activeCatcher = nullptr;

// The static control that holds a message box's text.
constexpr int kMessageTextId = 0xFFFF;

}  // namespace

MessageBoxCatcher::MessageBoxCatcher() {
    activeCatcher = this;
    hook_ = SetWindowsHookExA(WH_CBT, Hook, nullptr, GetCurrentThreadId());
}

MessageBoxCatcher::~MessageBoxCatcher() {
    UnhookWindowsHookEx(hook_);
    activeCatcher = nullptr;
}

LRESULT CALLBACK MessageBoxCatcher::Hook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_DESTROYWND && activeCatcher && reinterpret_cast<HWND>(wParam) == activeCatcher->openBox_)
        activeCatcher->openBox_ = nullptr;
    // A box can be activated again before it closes (another program's window
    // took the focus in between): it is recorded once.
    if (code == HCBT_ACTIVATE && activeCatcher && reinterpret_cast<HWND>(wParam) != activeCatcher->openBox_) {
        HWND box = reinterpret_cast<HWND>(wParam);
        char className[32] = {};
        GetClassNameA(box, className, sizeof className);
        // Closing a box can activate a window of another process (all share one
        // desktop): only this thread's boxes are ours.
        if (std::string(className) == "#32770" && GetWindowThreadProcessId(box, nullptr) == GetCurrentThreadId()) {
            char caption[256] = {};
            char text[1024] = {};
            GetWindowTextA(box, caption, sizeof caption);
            GetDlgItemTextA(box, kMessageTextId, text, sizeof text);
            activeCatcher->messages_.push_back({caption, text});
            activeCatcher->openBox_ = box;
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        }
    }
    return CallNextHookEx(activeCatcher ? activeCatcher->hook_ : nullptr, code, wParam, lParam);
}

}  // namespace dshowtest
