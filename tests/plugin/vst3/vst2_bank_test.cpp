// The successor path: a host that opens a project saved with the VST 2 build
// hands the VST 3 build that build's saved state, a bank of its 16 programs.
// The banks here are written by Ambrel's own host code for the VST 2 build,
// and the reference is the VST 2 build that loads the same bank through it.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adapter/host/message_box.h"
#include "adapter/host/plugin_host.h"
#include "plugin/engine/parameters.h"
#include "plugin/vst3/parameter_layout.h"
#include "tests/plugin/vst3/vst3_twin.h"

namespace corvane::vst3 {

namespace {

using Bytes = std::vector<unsigned char>;

// The bank is written to an anonymous temporary file. Its size is taken from the position after
// writing, then the file is read back from the start.
Bytes saveBank(ambrel::PluginHost& host) {
    std::FILE* file = std::tmpfile();
    host.SaveBank(file);
    Bytes bytes(static_cast<std::size_t>(std::ftell(file)));
    std::rewind(file);
    // Resizing to what fread returned means a short read gives a shorter vector instead of
    // trailing zeros.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}

// Rewinding after the write makes LoadBank read from the first byte.
void loadBank(ambrel::PluginHost& host, const Bytes& bytes) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    host.LoadBank(file);
    std::fclose(file);
}

// Writes the most significant byte first, as bank fields are stored; for example 9 becomes 00 00
// 00 09.
void putWord(Bytes& bytes, std::size_t at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(word >> (24 - 8 * i));
}

// Gives the float's bits as an integer so putWord can store a value in bank byte order; for
// example 1.25f gives 0x3FA00000.
std::uint32_t floatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

constexpr std::size_t kBankHeader = 156;
// 56 + 4 × 18 = 128 bytes per program, so 16 programs after the 156-byte header make 156 + 2048 =
// 2204 bytes.
constexpr std::size_t kProgramRecord = 56 + 4 * param::kNumParams;
// Offset of program p's value i in a bank.
constexpr std::size_t valueAt(int p, int i) {
    // For example program 1's first value is at 156 + 128 + 56 = 340.
    return kBankHeader + static_cast<std::size_t>(p) * kProgramRecord + 56 + 4 * static_cast<std::size_t>(i);
}

// Puts a 16-byte header in front of the bank: the code "VstW", the size word, a word 1 and the
// bypass word.
Bytes wrapped(const Bytes& bank, std::uint32_t size = 8, std::uint32_t bypass = 0) {
    Bytes bytes(16 + bank.size());
    std::memcpy(bytes.data(), "VstW", 4);
    putWord(bytes, 4, size);
    putWord(bytes, 8, 1);
    putWord(bytes, 12, bypass);
    std::copy(bank.begin(), bank.end(), bytes.begin() + 16);
    return bytes;
}

// The constructor routes Ambrel's messages into a list for the whole test, and the destructor puts
// the previous receiver back.
class Vst2Successor : public ::testing::Test {
protected:
    Vst2Successor() { previousReceiver_ = ambrel::SetMessageReceiver(&recordMessage); }
    ~Vst2Successor() override { ambrel::SetMessageReceiver(previousReceiver_); }

    void SetUp() override {
        ASSERT_TRUE(module.loaded()) << module.error();
        // The list is static, so it is cleared before each test.
        messages().clear();
        source.Load(corvaneModulePath());
        ASSERT_TRUE(source.IsOpen());
        // Edits in a few programs, names included, and a program other than 0 current.
        for (int p : {2, 9, 15}) {
            source.SetProgram(p);
            source.SetParameter(param::kMix, 0.125f * static_cast<float>(p % 8));
            source.SetParameter(param::kDlyTime, 0.3f + 0.01f * static_cast<float>(p));
            source.SetParameter(param::kDlyClk, p == 9 ? 1.0f : 0.0f);
            char name[64] = "edited ";
            name[7] = static_cast<char>('A' + p);
            // For example program 9 is renamed "edited J", since 'A' + 9 is 'J'.
            source.SetProgramName(p, name);
        }
        // The current program is 9, the one edited with its clock switched on.
        source.SetProgram(9);
        bank = saveBank(source);
        ASSERT_EQ(bank.size(), 2204u);
    }

    // The VST 2 build given `bytes` through Ambrel, and the VST 3 build
    // given `state`, hold the same programs, names and values, and sound alike.
    void expectSameAs(ambrel::PluginHost& reference, vst3host::Vst3Plugin& vst3, const std::string& context) {
        // gtest builds the message after << only when the check fails, so front() is reached only
        // when the list is not empty.
        EXPECT_TRUE(messages().empty()) << context << ": " << messages().front();
        const int current = reference.GetProgram();
        EXPECT_EQ(programOf(vst3.controller->getParamNormalized(kProgramId)), current) << context;
        ::vst3::String128 name;
        char expected[64];
        for (int p = 0; p < kNumPrograms; ++p) {
            reference.GetProgramName(p, expected);
            // Program names come from program list 1 of the units interface, one for each of the
            // 16 programs.
            ASSERT_EQ(vst3.units->getProgramName(1, p, name), ::vst3::kResultOk);
            EXPECT_EQ(vst3host::narrow(name), expected) << context << ", program " << p;
        }
        // The first pass switches both to the current program, the second to the program five on,
        // wrapping at 16 (9 gives 14).
        for (int p : {current, (current + 5) % kNumPrograms, current}) {
            if (p != current || p == reference.GetProgram()) {
                reference.SetProgram(p);
                vst3.automate(kProgramId, programValue(p));
                vst3.process(nullptr, nullptr, 0);
            }
            // Compared exactly: the reference's float widened to double must equal the
            // controller's value.
            for (int i = 0; i < param::kNumParams; ++i)
                EXPECT_EQ(vst3.controller->getParamNormalized(static_cast<::vst3::ParamID>(i)),
                          static_cast<double>(reference.GetParameter(i)))
                    << context << ", program " << p << ", " << kParameters[static_cast<std::size_t>(i)].name;
        }
        // Both sound alike from here (the VST 2 host gives no time information).
        reference.SetStreamFormat(0, 44100, 512);
        reference.Resume();
        // With no process context sent, the VST 3 build gets no time information either, like the
        // VST 2 reference.
        vst3.sendContext = false;
        vst3.start();
        // out2 starts as a copy of the input because Ambrel processes its buffers in place; out3
        // is only written.
        StereoBuffer input = echoTestSignal(512 * 40), out2 = input, out3(input.frames());
        for (int at = 0; at < input.frames(); at += 512) {
            float* in[2] = {input.left.data() + at, input.right.data() + at};
            float* o2[2] = {out2.left.data() + at, out2.right.data() + at};  // Ambrel works in place
            float* o3[2] = {out3.left.data() + at, out3.right.data() + at};
            reference.Process(o2, o2, 512, nullptr);
            vst3.process(in, o3, 512);
        }
        // Equality is exact, sample for sample, over all 40 blocks.
        EXPECT_EQ(out2.left, out3.left) << context;
        EXPECT_EQ(out2.right, out3.right) << context;
    }

    // A function-local static lets the plain function recordMessage reach the list without
    // capturing anything.
    static std::vector<std::string>& messages() {
        static std::vector<std::string> shown;
        return shown;
    }
    static void recordMessage(const char* text, const char*, ambrel::MessageStyle) { messages().push_back(text); }

    vst3host::Vst3Module module{vst3host::corvaneBundlePath()};
    ambrel::PluginHost source{nullptr};
    Bytes bank;

private:
    ambrel::MessageReceiver previousReceiver_;
};

TEST_F(Vst2Successor, ABankTheVst2BuildSavedIsRestoredAsTheVst2BuildRestoresIt) {
    ambrel::PluginHost reference(nullptr);
    reference.Load(corvaneModulePath());
    loadBank(reference, bank);
    vst3host::Vst3Plugin vst3(module);
    ::vst3::tresult followed = ::vst3::kResultFalse;
    EXPECT_EQ(vst3.setState(bank, &followed), ::vst3::kResultOk);
    EXPECT_EQ(followed, ::vst3::kResultOk);
    expectSameAs(reference, vst3, "Ambrel's bank");
}

// A host's own form: the parameter bank code "FxBk", version 2 with the
// current program, behind the wrapper's header.
TEST_F(Vst2Successor, AWrappedVersion2BankSelectsItsCurrentProgram) {
    Bytes hostBank = bank;
    // In the copy, the bank code becomes "FxBk", the version becomes 2 and the current-program
    // word at 28 becomes 9.
    std::memcpy(&hostBank[8], "FxBk", 4);
    putWord(hostBank, 12, 2);
    putWord(hostBank, 28, 9);
    ambrel::PluginHost reference(nullptr);
    reference.Load(corvaneModulePath());
    // The reference loads the unchanged bank and then selects 9, the program the rewritten bank
    // names as current.
    loadBank(reference, bank);
    reference.SetProgram(9);
    vst3host::Vst3Plugin vst3(module);
    EXPECT_EQ(vst3.setState(wrapped(hostBank)), ::vst3::kResultOk);
    expectSameAs(reference, vst3, "wrapped version 2 bank");
}

// Each case breaks one field of the valid bank, or its wrapper, and every one must leave the
// instance exactly as it was.
TEST_F(Vst2Successor, MalformedBanksAreRefusedWithNothingChanged) {
    const auto with = [&](std::size_t at, std::uint32_t word) {
        Bytes bytes = bank;
        putWord(bytes, at, word);
        return bytes;
    };
    const auto code = [&](std::size_t at, const char* text) {
        Bytes bytes = bank;
        std::memcpy(&bytes[at], text, 4);
        return bytes;
    };
    // wrapperAlone keeps only the 16-byte header with no bank behind it.
    Bytes shorter = bank, longer = bank, wrapperAlone = wrapped(bank);
    shorter.pop_back();
    longer.push_back(0);
    wrapperAlone.resize(16);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"short", shorter},
        {"long", longer},
        {"byteSize", with(4, 2195)},
        {"chunk bank", code(8, "FBCh")},
        {"version 3", with(12, 3)},
        {"another plug-in", code(16, "RX59")},
        {"15 programs", with(24, 15)},
        {"current program 16", with(28, 16)},
        {"program without CcnK", code(kBankHeader, "CcnX")},
        {"program's byteSize", with(kBankHeader + 4, 124)},
        {"chunk program", code(kBankHeader + 8, "FPCh")},
        {"program of another plug-in", code(kBankHeader + 5 * kProgramRecord + 16, "RX57")},
        {"17 parameters", with(kBankHeader + 24, 17)},
        {"value not a number", with(valueAt(3, param::kFbck), floatBits(std::numeric_limits<float>::quiet_NaN()))},
        {"value above 1", with(valueAt(15, param::kMix), floatBits(1.25f))},
        {"value below 0", with(valueAt(0, param::kDen), floatBits(-0.5f))},
        {"wrapper's bypass", wrapped(bank, 8, 2)},
        {"wrapper's size", wrapped(bank, 4)},
        {"wrapper alone", wrapperAlone},
    };
    // A program other than the bank's 9, and a changed value, make any partial restore visible.
    vst3host::Vst3Plugin vst3(module);
    vst3.automate(kProgramId, programValue(7));
    vst3.automate(param::kOutput, 0.3);
    vst3.process(nullptr, nullptr, 0);
    const Bytes before = vst3.state();
    ::vst3::String128 name;
    for (const auto& c : cases) {
        ::vst3::tresult followed = ::vst3::kResultOk;
        EXPECT_EQ(vst3.setState(c.bytes, &followed), ::vst3::kResultFalse) << c.what;
        EXPECT_EQ(followed, ::vst3::kResultFalse) << c.what;
        EXPECT_EQ(vst3.state(), before) << c.what;
        // The expected value is 0.3 rounded to float precision, which is how the controller gives
        // the value back.
        EXPECT_EQ(vst3.controller->getParamNormalized(param::kOutput), static_cast<double>(0.3f)) << c.what;
        ASSERT_EQ(vst3.units->getProgramName(1, 9, name), ::vst3::kResultOk);
        // An accepted bank would rename program 9 to "edited J", so the old name shows that no
        // program name was taken.
        EXPECT_EQ(vst3host::narrow(name), "deep flanger") << c.what;
    }
}

}  // namespace

}  // namespace corvane::vst3
