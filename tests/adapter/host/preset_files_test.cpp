// Preset (.fxp) and bank (.fxb) files: the bytes written, round trips in
// parameter and chunk form, files of other hosts, and refused files that
// change nothing.
#include <algorithm>
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "adapter/host/file_extension.h"
#include "tests/adapter/host/host_test_support.h"
#include "tests/support/test_plugins/test_plugin_control.h"

using namespace vst2;
using ambrel::MessageStyle;
using ambrel::PluginHost;
using host_test::FakeFilter;
using host_test::Message;
using host_test::MessageRecorder;
using host_test::ScratchFile;
using test_plugins::CallKind;
using test_plugins::Config;
using test_plugins::TestPlugin;

namespace {

using Bytes = std::vector<unsigned char>;

// The refusal texts are compared verbatim with what the recorder captures. The cases below use
// "#1" for a file without the CcnK mark or shorter than four bytes, and "#2" for a preset that
// fails later, such as a cut file or one marked FPCh.
constexpr const char* kNotPreset1 = "The effect file you tried to load is not a valid VST Preset file (#1).";
constexpr const char* kNotPreset2 = "The effect file you tried to load is not a valid VST Preset file (#2).";
constexpr const char* kOtherPlugin = "The effect file you tried to load is not for this plug-in.";
constexpr const char* kNotBank = "The effect file you tried to load is not a valid VST Bank file.";
// Every built file and every configured test plug-in carries this id. A file whose id differs by
// one bit is answered with kOtherPlugin.
constexpr Int32 kId = fourCharCode("RX58");
// With 18 parameters, a parameter-form preset is 56 header bytes plus 4 * 18 values, which makes
// 128 bytes. A bank of 16 such records after its 156-byte header is 156 + 16 * 128 = 2204 bytes.
constexpr int kParams = 18;
constexpr int kPrograms = 16;

// Each refusal these tests expect has the same caption and the ok-button style; only the text
// varies.
Message Refusal(const char* text) { return {text, "Ostrander Error", MessageStyle::ok}; }

// Files built field by field, independently of the host's writer.
struct Fx {
    // Fields are appended in call order, so a chain of calls reads like the file layout itself.
    Bytes bytes;
    // Exactly four characters are copied and no terminator, so the argument must have at least
    // four characters.
    Fx& Code(const char* code) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>(code[i]));
        return *this;
    }
    // Writes the value big-endian by shifting 24, 16, 8 and then 0 bits. For example, 120 becomes
    // 00 00 00 78.
    Fx& Int(Int32 value) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<unsigned char>(value >> shift));
        return *this;
    }
    // The float's IEEE bits are copied into an Int32 and written big-endian. So 0.5f becomes 3F 00
    // 00 00, which is the value checked at the start of the preset's values.
    Fx& Float(float value) {
        Int32 bits;
        std::memcpy(&bits, &value, 4);
        return Int(bits);
    }
    // The name field is a fixed 28 bytes, zero-filled. At most 27 characters are copied, so the
    // field always ends in a zero.
    Fx& Name(const char* name) {
        char field[28] = {};
        std::memcpy(field, name, std::min(std::strlen(name), sizeof field - 1));
        bytes.insert(bytes.end(), field, field + 28);
        return *this;
    }
    Fx& Zeros(std::size_t count) {
        bytes.insert(bytes.end(), count, 0);
        return *this;
    }
    Fx& Append(const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return *this;
    }
};

// Gives each program and parameter its own value. Dividing by 4096, a power of two, keeps the
// result exact, so equality checks need no tolerance. For example, program 15, parameter 3 gives
// 1504 / 4096 = 0.3671875.
float ValueOf(int program, int param) { return static_cast<float>(program * 100 + param + 1) / 4096.0f; }

// A parameter-form preset; byteSize as this host writes it unless given.
Bytes Preset(const char* name, int program, int params = kParams, const char* fxMagic = "FxCk", Int32 id = kId,
             Int32 byteSize = -1) {
    Fx fx;
    // The size field counts the bytes after itself: 56 + 4 * params in total, minus the 8 bytes of
    // CcnK and the size field, which gives 48 + 4 * params (120 for 18 parameters). The fields
    // then follow in order: form mark, version 1, plug-in id, version 1 and parameter count.
    fx.Code("CcnK").Int(byteSize >= 0 ? byteSize : 48 + 4 * params).Code(fxMagic).Int(1).Int(id).Int(1).Int(params);
    fx.Name(name);
    for (int j = 0; j < params; ++j) fx.Float(ValueOf(program, j));
    return fx.bytes;
}

Bytes Bank(int programs, const char* fxMagic = "FxCh", Int32 version = 1, int params = kParams) {
    Fx fx;
    // 148 is the 156-byte bank header minus 8. Each record is a whole default-size preset of 56 +
    // 4 * params bytes, so 16 records give 2196.
    fx.Code("CcnK").Int(148 + programs * (56 + 4 * params)).Code(fxMagic).Int(version).Int(kId).Int(1).Int(programs);
    fx.Int(version == 2 ? 3 : 0).Zeros(124);  // version 2 keeps the current program here
    // Record i is named "Bank i" and holds ValueOf(i, j), so a test can tell which record landed
    // in which program.
    for (int i = 0; i < programs; ++i) fx.Append(Preset(("Bank " + std::to_string(i)).c_str(), i, params));
    return fx.bytes;
}

Int32 BigEndianAt(const Bytes& bytes, std::size_t at) {
    // Each byte is widened to uint32 before shifting so that a high byte cannot shift into the
    // sign bit. Bytes 4 to 7 of a 128-byte preset read as 120.
    return static_cast<Int32>((std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                              (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3]);
}

class FileTest : public ::testing::Test {
protected:
    // The kind selects the test plug-in: "logging" keeps parameter form and "chunks" uses chunks
    // in these tests. Its counts and id are configured before the host loads it.
    void Open(const char* kind, int params = kParams, int programs = kPrograms) {
        plugin_ = std::make_unique<TestPlugin>(kind);
        Config config;
        config.numParams = params;
        config.numPrograms = programs;
        config.uniqueId = kId;
        plugin_->Configure(config);
        host_ = std::make_unique<PluginHost>(&filter_);
        host_->Load(plugin_->Path().c_str());
        // Load's own calls, dirty marks and repaints are cleared, so each test sees only what it
        // does itself.
        plugin_->ClearCalls();
        filter_.dirtyMarks = 0;
        filter_.repaints.clear();
    }

    Bytes Save(PluginHost& host, void (PluginHost::*save)(std::FILE*)) {
        (host.*save)(file_.Open("wb"));
        file_.Close();
        return file_.Bytes();
    }

    void Load(PluginHost& host, const Bytes& bytes, void (PluginHost::*load)(std::FILE*)) {
        // The bytes go to the scratch file first, and the load reads a fresh read-only stream of
        // them.
        file_.Write(bytes);
        (host.*load)(file_.Open("rb"));
        file_.Close();
    }

    // The plug-in's state as the host sees it: every program's name and values.
    std::vector<std::pair<std::string, std::vector<float>>> State(PluginHost& host) {
        std::vector<std::pair<std::string, std::vector<float>>> state;
        const Int32 current = host.GetProgram();
        // Each program is visited through SetProgram, because parameters are read only from the
        // current program. The current program is restored afterwards, so taking a snapshot leaves
        // the selection as it was.
        for (Int32 i = 0; i < host.GetNumPrograms(); ++i) {
            host.SetProgram(i);
            char name[64];
            host.GetProgramName(i, name);
            std::vector<float> values;
            for (Int32 j = 0; j < host.GetNumParams(); ++j) values.push_back(host.GetParameter(j));
            state.emplace_back(name, values);
        }
        host.SetProgram(current);
        return state;
    }

    void FillDistinctState(PluginHost& host) {
        for (Int32 i = 0; i < host.GetNumPrograms(); ++i) {
            host.SetProgram(i);
            char name[64];
            std::snprintf(name, sizeof name, "Saved %d", static_cast<int>(i));
            host.SetProgramName(i, name);
            // The tiny offset of 1e-7 * j gives values the Preset builder never writes, so a round
            // trip that compares equal really carried these values.
            for (Int32 j = 0; j < host.GetNumParams(); ++j) host.SetParameter(j, ValueOf(i, j) + 1e-7f * j);
        }
    }

    // Calls that would change the plug-in's state.
    int StateCalls() const {
        int count = 0;
        // A bool adds as 0 or 1. Only setParameter and the program, name and chunk setters count;
        // reads such as effGetProgram do not.
        for (const auto& call : plugin_->Calls())
            count += call.kind == CallKind::setParameter ||
                     (call.kind == CallKind::dispatch &&
                      (call.opcode == effSetProgram || call.opcode == effSetProgramName || call.opcode == effSetChunk));
        return count;
    }

    // The plug-in and filter are declared before the host, which keeps a pointer to the filter, so
    // the host is destroyed first.
    std::unique_ptr<TestPlugin> plugin_;
    FakeFilter filter_;
    std::unique_ptr<PluginHost> host_;
    // The file is named after the running test, so cases never share a scratch file.
    ScratchFile file_{std::string("fx_") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".tmp"};
    MessageRecorder messages_;
};

TEST_F(FileTest, ParameterFormPresetAndBankHaveTheirLayout) {
    Open("logging");
    // Program 5 is current, so its name "Prog 5" and the value 0.5 of its parameter 0 head the
    // preset.
    host_->SetProgram(5);
    host_->SetParameter(0, 0.5f);

    const Bytes preset = Save(*host_, &PluginHost::SavePreset);
    ASSERT_EQ(preset.size(), 128u);
    EXPECT_EQ(BigEndianAt(preset, 4), 120);
    EXPECT_EQ(Bytes(preset.begin(), preset.begin() + 56),
              Fx().Code("CcnK").Int(120).Code("FxCk").Int(1).Int(kId).Int(1).Int(kParams).Name("Prog 5").bytes);
    EXPECT_EQ(Bytes(preset.begin() + 56, preset.begin() + 60), (Bytes{0x3F, 0x00, 0x00, 0x00}));

    const Bytes bank = Save(*host_, &PluginHost::SaveBank);
    ASSERT_EQ(bank.size(), 2204u);
    // In a version 1 bank written by this host, the 128 bytes after the program count are all
    // zero.
    EXPECT_EQ(Bytes(bank.begin(), bank.begin() + 156),
              Fx().Code("CcnK").Int(2196).Code("FxCh").Int(1).Int(kId).Int(1).Int(kPrograms).Zeros(128).bytes);
    // Record 5 starts at 156 + 5 * 128 = 796 and matches the preset saved alone. Saving the bank
    // also leaves program 5 current.
    EXPECT_EQ(Bytes(bank.begin() + 156 + 5 * 128, bank.begin() + 156 + 6 * 128), preset);
    EXPECT_EQ(host_->GetProgram(), 5);
}

TEST_F(FileTest, ParameterFormBankRoundTripsBitExactly) {
    Open("logging");
    FillDistinctState(*host_);
    host_->SetProgram(3);
    const Bytes saved = Save(*host_, &PluginHost::SaveBank);

    TestPlugin second("main_only");
    Config config;
    config.numParams = kParams;
    config.numPrograms = kPrograms;
    config.uniqueId = kId;
    second.Configure(config);
    PluginHost other(&filter_);
    other.Load(second.Path().c_str());
    // Program 7 is made current before the load to show that a bank load keeps the current program
    // instead of taking program 3 from the file.
    other.SetProgram(7);
    Load(other, saved, &PluginHost::LoadBank);

    EXPECT_TRUE(messages_.Messages().empty());
    EXPECT_EQ(other.GetProgram(), 7);
    EXPECT_EQ(State(other), State(*host_));
    // Saving the loaded state again reproduces every byte of the first bank.
    EXPECT_EQ(Save(other, &PluginHost::SaveBank), saved);
}

TEST_F(FileTest, PresetLoadsIntoTheCurrentProgram) {
    Open("logging");
    FillDistinctState(*host_);
    host_->SetProgram(2);
    const Bytes saved = Save(*host_, &PluginHost::SavePreset);
    const auto before = State(*host_);

    // The preset came from program 2 but goes into program 9, the current one. Every other program
    // keeps its state.
    host_->SetProgram(9);
    filter_.repaints.clear();
    Load(*host_, saved, &PluginHost::LoadPreset);

    auto expected = before;
    expected[9] = before[2];
    EXPECT_EQ(State(*host_), expected);
    // A preset load starts by repainting without erasing, and it marks the filter dirty.
    EXPECT_EQ(filter_.repaints.front(), "no erase");
    EXPECT_GT(filter_.dirtyMarks, 0);
    EXPECT_EQ(Save(*host_, &PluginHost::SavePreset), saved);
}

TEST_F(FileTest, ChunkFormRoundTripsBitExactly) {
    Open("chunks");
    FillDistinctState(*host_);
    host_->SetProgram(4);
    const Bytes preset = Save(*host_, &PluginHost::SavePreset);
    const Bytes bank = Save(*host_, &PluginHost::SaveBank);
    // The chunk is 100 bytes for 18 parameters. The preset adds the 56-byte header and a 4-byte
    // chunk size, which makes 160 bytes, and its size field reads 152.
    const std::size_t programChunk = 4 + 24 + 4 * kParams;
    ASSERT_EQ(preset.size(), 60 + programChunk);
    EXPECT_EQ(BigEndianAt(preset, 4), static_cast<Int32>(52 + programChunk));
    // The chunk-form preset keeps the FxCk mark; a preset marked FPCh is refused in the next test.
    EXPECT_EQ(Bytes(preset.begin() + 8, preset.begin() + 12), Fx().Code("FxCk").bytes);
    EXPECT_EQ(BigEndianAt(preset, 56), static_cast<Int32>(programChunk));
    // For 16 programs the bank chunk is 4 + 16 * 96 = 1540 bytes. It comes after a 60-byte header
    // whose 28 bytes after the count are zero and whose chunk size sits at offset 56.
    const std::size_t bankChunk = 4 + kPrograms * (24 + 4 * kParams);
    ASSERT_EQ(bank.size(), 60 + bankChunk);
    EXPECT_EQ(Bytes(bank.begin(), bank.begin() + 60), Fx().Code("CcnK")
                                                          .Int(static_cast<Int32>(52 + bankChunk))
                                                          .Code("FxCh")
                                                          .Int(1)
                                                          .Int(kId)
                                                          .Int(1)
                                                          .Int(kPrograms)
                                                          .Zeros(28)
                                                          .Int(static_cast<Int32>(bankChunk))
                                                          .bytes);
    const auto state = State(*host_);

    host_->Load(plugin_->Path().c_str());  // a fresh instance with factory programs
    host_->SetProgram(4);
    // Program 4 is selected before the bank load; the saved bank must still equal the file byte
    // for byte.
    Load(*host_, bank, &PluginHost::LoadBank);
    EXPECT_EQ(Save(*host_, &PluginHost::SaveBank), bank);
    host_->SetProgram(11);
    Load(*host_, preset, &PluginHost::LoadPreset);
    EXPECT_TRUE(messages_.Messages().empty());
    const auto loaded = State(*host_);
    // Program 11 received the preset saved from program 4. Every other program holds the bank's
    // values.
    for (int i = 0; i < kPrograms; ++i)
        EXPECT_EQ(loaded[static_cast<std::size_t>(i)].second, state[static_cast<std::size_t>(i == 11 ? 4 : i)].second);
    // A chunk-form bank refreshes no cached name; a preset refreshes its program's.
    EXPECT_EQ(loaded[3].first, "Prog 3");
    EXPECT_EQ(loaded[11].first, "Saved 4");
}

TEST_F(FileTest, FilesOfOtherFormsAndPluginsAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        Bytes file;
        bool bank;
        const char* message;
    };
    Bytes fpch = Preset("x", 0);
    // The form mark occupies bytes 8 to 11.
    std::memcpy(fpch.data() + 8, "FPCh", 4);
    Bytes notCcnK = Preset("x", 0);
    // A lowercase first letter is enough to break the CcnK mark.
    notCcnK[0] = 'c';
    Bytes otherBank = Bank(2);
    // The plug-in id occupies bytes 16 to 19, and flipping the lowest bit makes it another
    // plug-in's id.
    otherBank[19] ^= 1;
    Bytes bankNotCcnK = Bank(2);
    // Byte 3 is the last letter of CcnK.
    bankNotCcnK[3] = 'k';
    const Case cases[] = {
        {"preset of another plug-in", Preset("x", 0, kParams, "FxCk", fourCharCode("Othr")), false, kOtherPlugin},
        {"chunk-form preset of another host", fpch, false, kNotPreset2},
        {"preset without CcnK", notCcnK, false, kNotPreset1},
        {"bank of another plug-in", otherBank, true, kOtherPlugin},
        {"bank without CcnK", bankNotCcnK, true, kNotBank},
        {"bank given a preset", Preset("x", 0), true, kNotBank},
        {"empty preset", {}, false, kNotPreset1},
        {"empty bank", {}, true, kNotBank},
    };
    Open("logging");
    // Each case gets its own recorder, cleared calls and a reset dirty count. A refused file must
    // show exactly one message, make no plug-in call at all (not even a read) and leave no dirty
    // mark.
    for (const Case& c : cases) {
        MessageRecorder messages;
        plugin_->ClearCalls();
        filter_.dirtyMarks = 0;
        Load(*host_, c.file, c.bank ? &PluginHost::LoadBank : &PluginHost::LoadPreset);
        EXPECT_EQ(messages.Messages(), std::vector<Message>{Refusal(c.message)}) << c.what;
        EXPECT_TRUE(plugin_->Calls().empty()) << c.what;
        EXPECT_EQ(filter_.dirtyMarks, 0) << c.what;
    }
}

TEST_F(FileTest, FilesOfOtherHostsInTheCommonLayoutLoad) {
    Open("logging");
    host_->SetProgram(1);
    // The size field here gives the whole file length, 128, instead of the 120 this host writes.
    // The file still loads.
    const Bytes presetWithTotalLength = Preset("Other host", 6, kParams, "FxCk", kId, 128);
    Load(*host_, presetWithTotalLength, &PluginHost::LoadPreset);
    EXPECT_EQ(host_->GetParameter(17), ValueOf(6, 17));
    char name[64];
    // The preset's name goes into program 1, the current program.
    host_->GetProgramName(1, name);
    EXPECT_STREQ(name, "Other host");

    for (const char* magic : {"FxBk", "FxCh"}) {
        for (Int32 version : {1, 2}) {
            // Reloading gives each mark and version pair a fresh instance with factory programs.
            host_->Load(plugin_->Path().c_str());
            host_->SetProgram(2);
            Load(*host_, Bank(kPrograms, magic, version), &PluginHost::LoadBank);
            EXPECT_TRUE(messages_.Messages().empty()) << magic << version;
            // A version 2 bank carries 3 in its current-program field, yet the current program
            // stays 2.
            EXPECT_EQ(host_->GetProgram(), 2);
            host_->SetProgram(15);
            EXPECT_EQ(host_->GetParameter(3), ValueOf(15, 3)) << magic << version;
            host_->GetProgramName(15, name);
            EXPECT_STREQ(name, "Bank 15");
        }
    }
}

// Records with fewer parameters keep the bank within the largest file of the
// plug-in's counts.
TEST_F(FileTest, ExtraProgramsLandInTheLastProgramTheLastOneWinning) {
    // The loaded bank has 18 records of 10 parameters, which is 148 + 18 * 96 = 1876 bytes after
    // the size field, for 16 programs.
    Open("logging");
    host_->SetProgram(4);
    Load(*host_, Bank(kPrograms + 2, "FxCh", 1, 10), &PluginHost::LoadBank);
    EXPECT_EQ(host_->GetProgram(), 4);
    host_->SetProgram(kPrograms - 1);
    // Records 16 and 17 both go into program 15. Record 17 is read last, so its values and name
    // remain.
    EXPECT_EQ(host_->GetParameter(0), ValueOf(kPrograms + 1, 0));
    char name[64];
    host_->GetProgramName(kPrograms - 1, name);
    EXPECT_STREQ(name, "Bank 17");
}

TEST_F(FileTest, PresetWithFewerParametersLeavesTheRestAsTheyWere) {
    Open("logging");
    const auto before = State(*host_);
    // Only the first 10 values go into program 0, the current program; parameters 10 to 17 keep
    // what they had.
    Load(*host_, Preset("Short", 3, 10), &PluginHost::LoadPreset);
    for (int j = 0; j < kParams; ++j)
        EXPECT_EQ(host_->GetParameter(j), j < 10 ? ValueOf(3, j) : before[0].second[static_cast<std::size_t>(j)]);
}

TEST_F(FileTest, DamagedRecordsInsideACompleteBankAreReportedOneByOne) {
    Open("logging");
    Bytes bank = Bank(kPrograms);
    // Record 14 starts at 156 + 14 * 128 = 1948; this is where its CcnK mark begins.
    const std::size_t record14 = 156 + 14 * 128;
    bank[record14] = 'X';  // reading goes on four bytes later, inside record 14: record 15 fails as well
    const auto before = State(*host_);

    Load(*host_, bank, &PluginHost::LoadBank);

    // Each of the two failing records shows its own "#1" message, while records before them still
    // load.
    EXPECT_EQ(messages_.Messages(), (std::vector<Message>{Refusal(kNotPreset1), Refusal(kNotPreset1)}));
    const auto after = State(*host_);
    EXPECT_EQ(after[13].first, "Bank 13");
    EXPECT_EQ(after[14], before[14]);
    EXPECT_EQ(after[15], before[15]);

    Bytes lastOfOther = Bank(kPrograms);
    // Flipping a bit of record 15's id, at offset 19 within the record, gives exactly one "not for
    // this plug-in" message.
    lastOfOther[156 + 15 * 128 + 19] ^= 1;
    MessageRecorder messages;
    Load(*host_, lastOfOther, &PluginHost::LoadBank);
    EXPECT_EQ(messages.Messages(), std::vector<Message>{Refusal(kOtherPlugin)});
}

// Every cut of a valid file is refused with its message and changes nothing.
TEST_F(FileTest, TruncatedFilesAreRefusedAndChangeNothing) {
    for (const char* kind : {"logging", "chunks"}) {
        Open(kind);
        FillDistinctState(*host_);
        const Bytes preset = Save(*host_, &PluginHost::SavePreset);
        const Bytes bank = Save(*host_, &PluginHost::SaveBank);
        // The length runs over every prefix shorter than the bank, and every prefix shorter than
        // the preset is also tried as a preset. Lengths at or past a whole file are skipped.
        for (std::size_t length = 0; length < bank.size(); ++length) {
            for (bool isBank : {false, true}) {
                const Bytes& whole = isBank ? bank : preset;
                if (length >= whole.size()) continue;
                MessageRecorder messages;
                plugin_->ClearCalls();
                Load(*host_, Bytes(whole.begin(), whole.begin() + static_cast<long>(length)),
                     isBank ? &PluginHost::LoadBank : &PluginHost::LoadPreset);
                // A cut bank is always refused with kNotBank. A cut preset is refused with "#1"
                // while its CcnK mark is incomplete and with "#2" after that.
                const char* expected = isBank ? kNotBank : length < 4 ? kNotPreset1 : kNotPreset2;
                // ASSERT ends the test at the first failing length instead of reporting thousands.
                ASSERT_EQ(messages.Messages(), std::vector<Message>{Refusal(expected)}) << kind << " " << length;
                // Reads by the host are allowed here; only calls that would change state must be
                // absent.
                ASSERT_EQ(StateCalls(), 0) << kind << " " << length;
            }
        }
    }
}

TEST_F(FileTest, ChunkSizesBeyondTheFileAreRefused) {
    Open("chunks");
    Bytes preset = Save(*host_, &PluginHost::SavePreset);
    // The chunk size at offset 56 is set to -1, to the largest Int32, and to one more than the
    // preset.size() - 60 chunk bytes that follow it.
    for (Int32 size : {-1, 0x7FFFFFFF, static_cast<Int32>(preset.size() - 59)}) {
        Bytes damaged = preset;
        for (int i = 0; i < 4; ++i)
            damaged[56 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(size >> (24 - 8 * i));
        MessageRecorder messages;
        plugin_->ClearCalls();
        Load(*host_, damaged, &PluginHost::LoadPreset);
        EXPECT_EQ(messages.Messages(), std::vector<Message>{Refusal(kNotPreset2)}) << size;
        EXPECT_EQ(StateCalls(), 0) << size;
    }
}

// The largest file of the plug-in follows from its counts (parameter form) or
// its chunk (chunk form); a longer file is refused after at most one byte
// more has been read, whatever its length.
TEST_F(FileTest, FilesLongerThanThePluginsLargestAreRefusedUnread) {
    for (const char* kind : {"logging", "chunks"}) {
        Open(kind);
        const Bytes preset = Save(*host_, &PluginHost::SavePreset);
        const Bytes bank = Save(*host_, &PluginHost::SaveBank);
        const struct {
            Bytes file;
            bool bank;
            const char* message;
            std::size_t largest;
        } cases[] = {
            {preset, false, nullptr, preset.size()},
            {bank, true, nullptr, bank.size()},
            {Fx().Append(preset).Zeros(1).bytes, false, kNotPreset2, preset.size()},
            {Fx().Append(bank).Zeros(1).bytes, true, kNotBank, bank.size()},
            {Fx().Append(preset).Zeros(4 << 20).bytes, false, kNotPreset2, preset.size()},
            {Fx().Append(bank).Zeros(4 << 20).bytes, true, kNotBank, bank.size()},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(kind) + (c.bank ? " bank of " : " preset of ") + std::to_string(c.file.size()));
            MessageRecorder messages;
            plugin_->ClearCalls();
            file_.Write(c.file);
            // The stream is opened here rather than through Load, so its position can be checked
            // before it is closed.
            std::FILE* stream = file_.Open("rb");
            (host_.get()->*(c.bank ? &PluginHost::LoadBank : &PluginHost::LoadPreset))(stream);
            // The read position may be at most one byte past the plug-in's largest file, however
            // long the file is.
            EXPECT_LE(static_cast<std::size_t>(std::ftell(stream)), c.largest + 1);
            file_.Close();
            if (c.message) {
                EXPECT_EQ(messages.Messages(), std::vector<Message>{Refusal(c.message)});
                EXPECT_EQ(StateCalls(), 0);
            } else {
                EXPECT_TRUE(messages.Messages().empty());
            }
        }
    }
}

// Random damage never crashes; a file refused as a whole leaves the plug-in untouched.
TEST_F(FileTest, DamagedFilesNeverCrash) {
    Open("logging");
    const Bytes bank = Bank(kPrograms);
    // The fixed seed makes every run damage the same bytes.
    std::mt19937 random(42);
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = bank;
        // The cut length runs from 0 up to the whole bank. Then up to four random bytes are
        // overwritten, and none when the cut left nothing.
        damaged.resize(std::uniform_int_distribution<std::size_t>(0, bank.size())(random));
        for (int flips = 0; flips < 4 && !damaged.empty(); ++flips)
            damaged[std::uniform_int_distribution<std::size_t>(0, damaged.size() - 1)(random)] =
                static_cast<unsigned char>(random());
        MessageRecorder messages;
        plugin_->ClearCalls();
        // Odd rounds load the damaged bytes as a bank and even rounds as a preset.
        Load(*host_, damaged, round % 2 ? &PluginHost::LoadBank : &PluginHost::LoadPreset);
        const auto& shown = messages.Messages();
        // Only a bank refused as a whole must leave the plug-in untouched. Refusals of single
        // records may still let other records change programs.
        if (round % 2 && shown.size() == 1 && shown[0].text == kNotBank) {
            EXPECT_EQ(StateCalls(), 0) << round;
        }
    }
}

TEST_F(FileTest, WithoutAStreamNothingHappens) {
    Open("logging");
    // A null stream makes every file call return without calling the plug-in or showing a message.
    host_->SavePreset(nullptr);
    host_->SaveBank(nullptr);
    host_->LoadPreset(nullptr);
    host_->LoadBank(nullptr);
    EXPECT_TRUE(plugin_->Calls().empty());
    EXPECT_TRUE(messages_.Messages().empty());
}

TEST(SaveFileName, GetsItsExtensionOnlyWhenMissing) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\presets\\Echo", "C:\\presets\\Echo.fxp"},
        {"Echo.fxp", "Echo.fxp"},
        {"Echo.FXP", "Echo.FXP"},
        {"Echo.Fxp", "Echo.Fxp"},
        {"Echo.fxb", "Echo.fxb.fxp"},
        {"fxp", "fxp.fxp"},
        {"", ".fxp"},
    };
    for (const auto& [given, expected] : cases) {
        char name[260];
        std::strcpy(name, given);
        ambrel::AppendExtension(name, sizeof name, ".fxp");
        EXPECT_STREQ(name, expected) << given;
    }
    // "abcdefg" already fills the 8-byte buffer, leaving no room for four more characters, so the
    // name is left as it is.
    char full[8] = "abcdefg";
    ambrel::AppendExtension(full, sizeof full, ".fxb");
    EXPECT_STREQ(full, "abcdefg");
}

}  // namespace
