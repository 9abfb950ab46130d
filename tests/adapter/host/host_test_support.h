// Fixtures of the plug-in host tests: a filter stand-in that records what the
// host tells it, a recorder of message boxes, and scratch files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "adapter/host/message_box.h"
#include "adapter/host/plugin_host.h"
#include "adapter/host/plugin_host_owner.h"

namespace host_test {

// The filter's side: fixedBlocks, the application's capture callback (events
// recorded as "Begin(3)", "Changed(3,0.5)", "End(3)"), dirty marks and page
// repaints ("erase" / "no erase").
class FakeFilter final : public ambrel::PluginHostOwner, public ambrel::ParameterCapture {
public:
    explicit FakeFilter(bool fixedBlocks = false, bool hasCallback = true)
        : fixedBlocks_(fixedBlocks), hasCallback_(hasCallback) {}

    bool FixedBlocks() const override { return fixedBlocks_; }
    std::int32_t EditorWidth() const override { return 863; }
    std::int32_t EditorHeight() const override { return 85; }
    ambrel::ParameterCapture* UiCallback() override { return hasCallback_ ? this : nullptr; }
    void MarkStateChanged() override { ++dirtyMarks; }
    void RepaintPage(bool erase) override { repaints.push_back(erase ? "erase" : "no erase"); }

    void ParamsBeginCapture(std::int32_t index) override { captures.push_back("Begin(" + std::to_string(index) + ")"); }
    void ParamsChanged(std::int32_t index, float value) override {
        char text[64];
        std::snprintf(text, sizeof text, "Changed(%d,%g)", index, static_cast<double>(value));
        captures.push_back(text);
    }
    void ParamsEndCapture(std::int32_t index) override { captures.push_back("End(" + std::to_string(index) + ")"); }

    std::vector<std::string> captures;
    std::vector<std::string> repaints;
    int dirtyMarks = 0;

private:
    bool fixedBlocks_;
    bool hasCallback_;
};

struct Message {
    std::string text;
    std::string caption;
    ambrel::MessageStyle style;
    bool operator==(const Message&) const = default;
};

// Collects the message boxes shown while it lives.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;
    const std::vector<Message>& Messages() const;

private:
    ambrel::MessageReceiver previous_;
};

// A binary file in the test's working folder, removed at the end.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::vector<unsigned char> Bytes() const;
    void Write(const std::vector<unsigned char>& bytes) const;
    // Opens the file for the host's file operations ("rb" or "wb").
    std::FILE* Open(const char* mode);
    void Close();

private:
    std::string path_;
    std::FILE* open_ = nullptr;
};

}  // namespace host_test
