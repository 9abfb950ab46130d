/*
 * Supports the host tests with two helpers: a message recorder that reroutes the host's message
 * boxes into one process-wide list, and a scratch file that owns a path and at most one open
 * handle to it. The recorder puts its receiver in place when built and puts the earlier receiver
 * back when destroyed. The scratch file is opened again on each use, and it is deleted when the
 * object goes.
 */
#include "tests/adapter/host/host_test_support.h"

namespace host_test {
namespace {

// One list for the whole process; each new recorder clears it, so Messages shows only what arrived
// since then.
std::vector<Message>& Recorded() {
    static std::vector<Message> messages;
    return messages;
}

void Record(const char* text, const char* caption, ambrel::MessageStyle style) {
    Recorded().push_back({text, caption, style});
}

}  // namespace

MessageRecorder::MessageRecorder() : previous_(ambrel::SetMessageReceiver(&Record)) { Recorded().clear(); }

MessageRecorder::~MessageRecorder() { ambrel::SetMessageReceiver(previous_); }

const std::vector<Message>& MessageRecorder::Messages() const { return Recorded(); }

ScratchFile::ScratchFile(const std::string& name) : path_(name) {}

// The handle is closed before the file is removed.
ScratchFile::~ScratchFile() {
    Close();
    std::remove(path_.c_str());
}

// Any earlier handle is closed first, so at most one stays open; returns null if fopen fails.
std::FILE* ScratchFile::Open(const char* mode) {
    Close();
    open_ = std::fopen(path_.c_str(), mode);
    return open_;
}

void ScratchFile::Close() {
    if (open_) std::fclose(open_);
    open_ = nullptr;
}

// Reads through a handle of its own, so data still buffered in the handle from Open is missed
// until Close. A missing file gives an empty vector.
std::vector<unsigned char> ScratchFile::Bytes() const {
    std::vector<unsigned char> bytes;
    if (std::FILE* file = std::fopen(path_.c_str(), "rb")) {
        int c;
        while ((c = std::fgetc(file)) != EOF) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(file);
    }
    return bytes;
}

// Truncates the file; an empty vector leaves an empty file.
void ScratchFile::Write(const std::vector<unsigned char>& bytes) const {
    if (std::FILE* file = std::fopen(path_.c_str(), "wb")) {
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
}

}  // namespace host_test
