/*
 * Routes user messages to a replaceable receiver held atomically, falling back to a Windows
 * message box or, elsewhere, a "caption: text" line on standard error.
 */
#include "adapter/host/message_box.h"

#include <atomic>

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace ambrel {
namespace {

void SystemMessageBox(const char* text, const char* caption, MessageStyle style) {
#ifdef _WIN32
    MessageBoxA(nullptr, text, caption, MB_OK | (style == MessageStyle::systemModal ? MB_SYSTEMMODAL : 0));
#else
    (void)style;
    std::fprintf(stderr, "%s: %s\n", caption, text);
#endif
}

std::atomic<MessageReceiver> receiver{nullptr};

}  // namespace

void ShowMessage(const char* text, const char* caption, MessageStyle style) {
    // Loaded once, so the call uses a single receiver even if another thread swaps it meanwhile.
    MessageReceiver current = receiver.load();
    (current ? current : SystemMessageBox)(text, caption, style);
}

// exchange hands back the previous receiver, which a test can reinstall afterwards.
MessageReceiver SetMessageReceiver(MessageReceiver next) { return receiver.exchange(next); }

}  // namespace ambrel
