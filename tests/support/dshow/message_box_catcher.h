// Records the message boxes a test's own thread opens and closes each with
// its default button, so that no test waits for a human.
#pragma once
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

namespace dshowtest {

struct CaughtMessage {
    std::string caption;
    std::string text;
    bool operator==(const CaughtMessage&) const = default;
};

inline void PrintTo(const CaughtMessage& message, std::ostream* out) {
    *out << '"' << message.caption << "\": \"" << message.text << '"';
}

class MessageBoxCatcher {
public:
    MessageBoxCatcher();
    ~MessageBoxCatcher();
    MessageBoxCatcher(const MessageBoxCatcher&) = delete;
    MessageBoxCatcher& operator=(const MessageBoxCatcher&) = delete;

    const std::vector<CaughtMessage>& Messages() const { return messages_; }

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam);

    HHOOK hook_;
    HWND openBox_ = nullptr;  // recorded, not yet destroyed
    std::vector<CaughtMessage> messages_;
};

}  // namespace dshowtest
