// Corvane itself through Ambrel's host: its preset and bank files have the
// sizes its 18 parameters and 16 programs give, and round-trip bit-exactly.
#include <gtest/gtest.h>

#include "tests/adapter/host/host_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

using ambrel::PluginHost;
using host_test::FakeFilter;
using host_test::MessageRecorder;
using host_test::ScratchFile;

namespace {

// ctest runs the cases side by side: each gets files of its own.
std::string FileName(const char* suffix) {
    // Each case gets its own scratch file, named after the running test, so cases that ctest runs
    // side by side never share a file.
    return std::string("corvane_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + suffix;
}

using Bytes = std::vector<unsigned char>;

class CorvaneFiles : public ::testing::Test {
protected:
    // Members are built in declaration order before this body runs, so the message recorder is
    // already installed and catches any message box that Load shows.
    CorvaneFiles() { host_.Load(path_.c_str()); }

    // Closing before reading back is needed: the host's bytes may still sit in the stream's buffer
    // until fclose.
    Bytes Save(PluginHost& host, void (PluginHost::*save)(std::FILE*)) {
        (host.*save)(file_.Open("wb"));
        file_.Close();
        return file_.Bytes();
    }

    std::string path_ = test_plugins::LoaderPath(CORVANE_PLUGIN_PATH);
    MessageRecorder messages_;
    FakeFilter filter_;
    PluginHost host_{&filter_};
    ScratchFile file_{FileName(".tmp")};
};

std::int32_t ByteSize(const Bytes& file) {
    // Reads bytes 4 to 7 as a big-endian count; file[4] is widened to unsigned first so that
    // shifting it by 24 cannot overflow a signed int. Callers check the file size first, because
    // fewer than 8 bytes would read out of range.
    return static_cast<std::int32_t>((std::uint32_t{file[4]} << 24) | (file[5] << 16) | (file[6] << 8) | file[7]);
}

TEST_F(CorvaneFiles, PresetIs128AndBank2204Bytes) {
    ASSERT_TRUE(host_.IsOpen());
    EXPECT_TRUE(messages_.Messages().empty());
    EXPECT_EQ(host_.GetNumParams(), 18);
    EXPECT_EQ(host_.GetNumPrograms(), 16);
    EXPECT_FALSE(host_.UsesChunks());
    EXPECT_EQ(host_.UniqueId(), vst2::fourCharCode("RX58"));

    const Bytes preset = Save(host_, &PluginHost::SavePreset);
    ASSERT_EQ(preset.size(), 128u);
    // In both files this field counts every byte after the first eight: 128 - 8 = 120 for the
    // preset and 2204 - 8 = 2196 for the bank.
    EXPECT_EQ(ByteSize(preset), 120);
    const Bytes bank = Save(host_, &PluginHost::SaveBank);
    ASSERT_EQ(bank.size(), 2204u);
    EXPECT_EQ(ByteSize(bank), 2196);
}

TEST_F(CorvaneFiles, BankRoundTripsIntoAnotherInstance) {
    host_.SetProgram(6);
    host_.SetParameter(2, 0.5f);
    const Bytes bank = Save(host_, &PluginHost::SaveBank);

    PluginHost other(&filter_);
    other.Load(path_.c_str());
    // A program other than the saved one, to show that LoadBank leaves the current program where
    // it was.
    other.SetProgram(1);
    ScratchFile in(FileName("_in.tmp"));
    in.Write(bank);
    other.LoadBank(in.Open("rb"));
    in.Close();

    EXPECT_TRUE(messages_.Messages().empty());
    EXPECT_EQ(other.GetProgram(), 1);
    // The second instance must write back exactly the bytes it read, and program 6 must still hold
    // the changed parameter.
    EXPECT_EQ(Save(other, &PluginHost::SaveBank), bank);
    other.SetProgram(6);
    EXPECT_EQ(other.GetParameter(2), 0.5f);
}

}  // namespace
