// Drives the modal user interface a test's own thread opens, so that nothing
// waits for a human: popup menus (their items are recorded, then one is
// chosen or the menu is dismissed) and dialogs (their titles are recorded,
// then a step of the test's own works them).
#pragma once
#include <windows.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace page_test {

class ModalDriver {
public:
    using DialogStep = std::function<void(HWND dialog)>;

    ModalDriver();
    ~ModalDriver();
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    // The next popup menu chooses item `item` (from 1); 0 dismisses it.
    // Without an answer queued, a menu is dismissed.
    void AnswerMenu(int item) { menuAnswers_.push_back(item); }
    // The next dialog is worked by `step` once it is up. Without a step
    // queued, a dialog is sent IDOK.
    void AnswerDialog(DialogStep step) { dialogSteps_.push_back(std::move(step)); }

    const std::vector<std::vector<std::string>>& Menus() const { return menus_; }
    const std::vector<std::string>& Dialogs() const { return dialogs_; }

private:
    static LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam);
    static void CALLBACK Poll(HWND, UINT, UINT_PTR, DWORD);
    void PollMenu();
    void PollDialog();

    HHOOK hook_;
    UINT_PTR timer_;
    HWND pendingDialog_ = nullptr;
    HWND handledMenu_ = nullptr;  // still closing after its answer
    std::deque<int> menuAnswers_;
    std::deque<DialogStep> dialogSteps_;
    std::vector<std::vector<std::string>> menus_;
    std::vector<std::string> dialogs_;
};

// Types `text` into control `id` of `dialog` and presses OK.
void TypeAndConfirm(HWND dialog, int id, const std::string& text);
// The text of control `id` of `dialog`.
std::string ControlText(HWND dialog, int id);

}  // namespace page_test
