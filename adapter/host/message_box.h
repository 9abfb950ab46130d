// User-facing failure messages: a message box without owner on Windows. Every
// message passes through ShowMessage, whose receiver tests can replace to
// read texts and captions without a human at the screen.
#pragma once

namespace ambrel {

enum class MessageStyle { ok, systemModal };  // MB_OK, MB_OK | MB_SYSTEMMODAL

using MessageReceiver = void (*)(const char* text, const char* caption, MessageStyle style);

void ShowMessage(const char* text, const char* caption, MessageStyle style);

// Installs a receiver (null restores the message box); returns the previous one.
MessageReceiver SetMessageReceiver(MessageReceiver receiver);

}  // namespace ambrel
