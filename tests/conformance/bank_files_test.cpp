// Corvane's bank through Ambrel's own preset code: saved and reloaded ten
// times, the bytes never change.
#include <cstdio>
#include <string>
#include <vector>

#include "adapter/host/message_box.h"
#include "adapter/host/plugin_host.h"
#include "tests/support/corvane/corvane_fixture.h"

namespace {

// Text of every message box raised during the test, so a refused load can be reported by its first
// message.
std::vector<std::string> messages;

void recordMessage(const char* text, const char*, ambrel::MessageStyle) { messages.push_back(text); }

// Saves into a temporary file and takes the size from ftell, which still points at the end of what
// SaveBank wrote; it then rewinds and reads that many bytes, shrinking the result if fewer come
// back.
std::vector<unsigned char> saveBank(ambrel::PluginHost& host) {
    std::FILE* file = std::tmpfile();
    host.SaveBank(file);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    bytes.resize(read);
    return bytes;
}

// The rewind after writing is needed so LoadBank reads the bank from its first byte rather than
// from the end.
void loadBank(ambrel::PluginHost& host, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    host.LoadBank(file);
    std::fclose(file);
}

TEST(BankFilesTest, SavedAndReloadedTenTimesGivesIdenticalBytes) {
    messages.clear();
    // The previous receiver is put back only after the inner scope has destroyed the host, so
    // messages from closing it are recorded too.
    const ambrel::MessageReceiver previous = ambrel::SetMessageReceiver(&recordMessage);
    {
        ambrel::PluginHost host(nullptr);
        host.Load(corvaneModulePath());
        ASSERT_TRUE(host.IsOpen()) << (messages.empty() ? "" : messages.front());
        // Edits in a few programs, names included, and a program other than 0 current.
        for (int p : {2, 9, 15}) {
            host.SetProgram(p);
            host.SetParameter(2, 0.125f * static_cast<float>(p % 8));
            host.SetParameter(3, 0.3f);
            char name[64] = "edited ";
            // This overwrites the terminator after "edited " with a letter; the rest of the array
            // is already zero. So program 2 becomes "edited C", 9 "edited J" and 15 "edited P".
            name[7] = static_cast<char>('A' + p);
            host.SetProgramName(p, name);
        }
        host.SetProgram(9);
        const std::vector<unsigned char> first = saveBank(host);
        // The bank's size is fixed, so a change in its layout shows here before the round trips
        // run.
        ASSERT_EQ(first.size(), 2204u);
        for (int round = 0; round < 10; ++round) {
            loadBank(host, first);
            ASSERT_EQ(saveBank(host), first) << "round " << round;
            EXPECT_EQ(host.GetProgram(), 9);
        }
    }
    ambrel::SetMessageReceiver(previous);
    // The streamed message is evaluated only when the expectation fails, that is when messages has
    // at least one entry.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

}  // namespace
