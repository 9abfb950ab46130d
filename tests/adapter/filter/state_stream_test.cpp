// The saved-state layout, written from and applied to a real PluginHost with
// the project's test plug-ins: byte layout in both forms, round trips, and
// damaged entries that are refused whole before anything is applied.
#include "adapter/filter/state_stream.h"

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "adapter/host/plugin_host.h"
#include "tests/support/test_plugins/test_plugin_control.h"

namespace {

using ambrel::PluginHost;
using ambrel::StateEntry;
using ambrel::StateReadStatus;
using Bytes = std::vector<std::uint8_t>;

// Reads four bytes at offset in the platform's byte order.
std::uint32_t Word(const Bytes& bytes, std::size_t offset) {
    std::uint32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

void SetWord(Bytes& bytes, std::size_t offset, std::uint32_t value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

std::string CachedName(PluginHost& host, int program) {
    char name[PluginHost::kProgramNameSize];
    host.GetProgramName(program, name);
    return name;
}

// Writes one entry with StateSizeMax as the limit. The bytes start at the entry's size field; the
// 24-byte text prefix of the filter's stream is not part of them.
Bytes Save(PluginHost& host) {
    Bytes bytes;
    ambrel::WriteStateEntry(host, ambrel::StateSizeMax(host), bytes);
    return bytes;
}

// Parses an entry from memory, with the buffer's size as the length of the data.
StateReadStatus Read(const Bytes& bytes, StateEntry& entry) {
    return ambrel::ReadStateStream(bytes.data(), bytes.size(), entry);
}

class StateStream : public ::testing::Test {
protected:
    // Four programs of three parameters (the test plug-ins' default).
    void Open(PluginHost& host, const char* kind) { host.Load(test_plugins::PluginPath(kind).c_str()); }

    // The control object for the logging plug-in is kept for the whole test, so its call record
    // can be cleared and read.
    test_plugins::TestPlugin logging_{"logging"};
    PluginHost saved_{nullptr};
    PluginHost restored_{nullptr};
};

TEST_F(StateStream, ParameterFormLaysOutEveryProgramAndKeepsTheCurrentOne) {
    Open(saved_, "logging");
    char renamed[PluginHost::kProgramNameSize] = "Renamed";
    saved_.SetProgramName(0, renamed);
    saved_.SetProgram(2);
    const Bytes bytes = Save(saved_);

    // 4 programs × (64-byte name + 3 × 4-byte values) + 28 = 304 + 28 = 332 bytes. That is a
    // 16-byte header (size, chunk flag, program count, parameter count), the records and a 12-byte
    // trailer.
    ASSERT_EQ(4u * (64 + 4 * 3) + 28, bytes.size());
    EXPECT_EQ(bytes.size(), Word(bytes, 0));  // size field: from itself to the end
    EXPECT_EQ(0u, Word(bytes, 4));            // no chunks
    EXPECT_EQ(4u, Word(bytes, 8));
    EXPECT_EQ(3u, Word(bytes, 12));
    for (int p = 0; p < 4; ++p) {
        // Record p starts at 16 + p × 76.
        const std::size_t record = 16 + p * (64 + 12);
        const std::string name = p == 0 ? "Renamed" : "Prog " + std::to_string(p);
        // Names are stored zero-padded to the full 64 bytes.
        Bytes expectedName(64, 0);
        std::memcpy(expectedName.data(), name.data(), name.size());
        EXPECT_EQ(expectedName, Bytes(bytes.begin() + record, bytes.begin() + record + 64)) << p;
        for (int j = 0; j < 3; ++j) {
            float value;
            std::memcpy(&value, bytes.data() + record + 64 + 4 * j, 4);
            // The logging plug-in's initial value for program p and parameter j is ((p × 7 + j ×
            // 3) mod 100) / 100. For example, program 2, parameter 1 gives 17 / 100.
            EXPECT_EQ(static_cast<float>((p * 7 + j * 3) % 100) / 100.0f, value);
        }
    }
    // The trailer holds the current program at 12 bytes before the end, then a zero word.
    EXPECT_EQ(2u, Word(bytes, bytes.size() - 12));
    EXPECT_EQ(0u, Word(bytes, bytes.size() - 8));
    EXPECT_EQ(2, saved_.GetProgram());
}

TEST_F(StateStream, ParameterFormRoundTripsNamesValuesAndCurrentProgram) {
    Open(saved_, "logging");
    Open(restored_, "logging");
    char renamed[PluginHost::kProgramNameSize] = "Tape Room";
    saved_.SetProgram(1);
    saved_.SetProgramName(1, renamed);
    saved_.SetParameter(2, 0.125f);
    saved_.SetProgram(3);
    StateEntry entry;
    ASSERT_EQ(StateReadStatus::ok, Read(Save(saved_), entry));

    // The call record is cleared so the check below sees only the calls made by ApplyStateEntry.
    logging_.ClearCalls();
    ambrel::ApplyStateEntry(entry, restored_);
    EXPECT_EQ(3, restored_.GetProgram());
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(CachedName(saved_, p), CachedName(restored_, p));
        saved_.SetProgram(p);
        restored_.SetProgram(p);
        for (int j = 0; j < 3; ++j) EXPECT_EQ(saved_.GetParameter(j), restored_.GetParameter(j)) << p << "/" << j;
    }
    // Each name reached the plug-in while its program was selected.
    std::vector<vst2::Int32> namedAfterSelecting;
    // Tracks the program most recently selected with effSetProgram, -1 before any selection.
    vst2::IntPtr selected = -1;
    for (const test_plugins::Call& call : logging_.Calls()) {
        if (call.kind != test_plugins::CallKind::dispatch) continue;
        if (call.opcode == vst2::effSetProgram) selected = call.value;
        if (call.opcode == vst2::effSetProgramName && call.index == selected) namedAfterSelecting.push_back(call.index);
    }
    // Each program 0 to 3 was renamed only while it was the selected one, and in that order.
    EXPECT_EQ((std::vector<vst2::Int32>{0, 1, 2, 3}), namedAfterSelecting);
}

TEST_F(StateStream, ChunkFormCarriesTheBankChunkAndRoundTrips) {
    test_plugins::TestPlugin chunks("chunks");
    Open(saved_, "chunks");
    Open(restored_, "chunks");
    saved_.SetProgram(1);
    saved_.SetParameter(0, 0.875f);
    const Bytes bytes = Save(saved_);
    // The chunks plug-in's chunk is a 4-byte word plus, for each of 4 programs, a name of
    // kVstMaxProgNameLen bytes and three floats.
    const std::uint32_t chunkLength = 4 + 4 * (vst2::kVstMaxProgNameLen + 4 * 3);  // the plug-in's own layout
    // In chunk form the entry is the chunk plus 24 bytes: a 12-byte header (size, flag 1, chunk
    // length) and a 12-byte trailer.
    ASSERT_EQ(chunkLength + 24, bytes.size());
    EXPECT_EQ(chunkLength + 24, Word(bytes, 0));
    EXPECT_EQ(1u, Word(bytes, 4));
    EXPECT_EQ(chunkLength, Word(bytes, 8));

    StateEntry entry;
    ASSERT_EQ(StateReadStatus::ok, Read(bytes, entry));
    ambrel::ApplyStateEntry(entry, restored_);
    EXPECT_EQ(1, restored_.GetProgram());
    EXPECT_EQ(0.875f, restored_.GetParameter(0));
    // Re-saving after applying must reproduce the entry byte for byte.
    EXPECT_EQ(bytes, Save(restored_));
}

TEST_F(StateStream, AFullSixtyFourByteNameReachesThePluginCutToSixtyThree) {
    Open(saved_, "logging");
    Open(restored_, "logging");
    Bytes bytes = Save(saved_);
    // Program 0's name field (offset 16) is filled with 64 'A' bytes and no zero terminator.
    std::memset(bytes.data() + 16, 'A', 64);
    StateEntry entry;
    ASSERT_EQ(StateReadStatus::ok, Read(bytes, entry));
    ambrel::ApplyStateEntry(entry, restored_);
    EXPECT_EQ(std::string(63, 'A'), CachedName(restored_, 0));
}

TEST_F(StateStream, EveryTruncationOfAValidEntryIsRefused) {
    Open(saved_, "logging");
    test_plugins::TestPlugin chunks("chunks");
    PluginHost chunked(nullptr);
    Open(chunked, "chunks");
    // Both forms are checked at every length from 0 to one byte short, and each must be invalid,
    // so no prefix of an entry parses as a whole one.
    for (const Bytes& whole : {Save(saved_), Save(chunked)}) {
        for (std::size_t length = 0; length < whole.size(); ++length) {
            StateEntry entry;
            EXPECT_EQ(StateReadStatus::invalid, ambrel::ReadStateStream(whole.data(), length, entry)) << length;
        }
    }
}

// Counts with the top bit set read as negative. Huge counts and chunk lengths must be refused from
// the data length alone, quickly and without reserving room for what they claim.
TEST_F(StateStream, ImpossibleCountsAreRefusedWithoutReservingTheirSize) {
    Open(saved_, "logging");
    const Bytes valid = Save(saved_);
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
        bool chunkForm;
    } const cases[] = {
        {"program count 2^31-1", 8, 0x7fffffffu, false},
        {"parameter count 2^31-1", 12, 0x7fffffffu, false},
        {"negative program count", 8, 0x80000000u, false},
        {"negative parameter count", 12, 0xffffffffu, false},
        {"a million programs of a thousand values", 8, 1000000u, false},
        {"chunk of 4 GiB", 8, 0xffffffffu, true},
        {"chunk of 200 MiB", 8, 200u << 20, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = valid;
        if (c.chunkForm) SetWord(bytes, 4, 1);
        // The million-program case also sets 1000 parameters per program, so the claimed size is a
        // billion values.
        if (std::string(c.name).find("thousand") != std::string::npos) SetWord(bytes, 12, 1000);
        SetWord(bytes, c.offset, c.value);
        const auto start = std::chrono::steady_clock::now();
        StateEntry entry;
        EXPECT_EQ(StateReadStatus::invalid, Read(bytes, entry));
        // Reading stops where the data does: no pass over gigabytes.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        // Whatever was reserved must stay within the valid entry's size plus 1 MiB.
        EXPECT_LE(entry.records.capacity() + entry.chunk.capacity(), valid.size() + (1u << 20));
    }
}

TEST_F(StateStream, StreamErrorsAreToldApartFromShortData) {
    struct FailingSource final : ambrel::StateSource {
        // A source whose every read fails must give streamError, as distinct from invalid, which
        // means short data.
        bool Read(void*, std::uint32_t, std::uint32_t&) override { return false; }
    } failing;
    StateEntry entry;
    EXPECT_EQ(StateReadStatus::streamError, ambrel::ReadStateEntry(failing, entry));
}

TEST_F(StateStream, GarbageNeverReadsOutsideTheData) {
    std::mt19937 random(20261211);
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes(random() % 200);
        for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(random());
        // Small counts now and then, so some entries get past the header.
        if (bytes.size() >= 16 && round % 2) {
            SetWord(bytes, 4, round % 4 == 1);
            SetWord(bytes, 8, random() % 3);
            SetWord(bytes, 12, random() % 4);
        }
        StateEntry entry;
        const StateReadStatus status = Read(bytes, entry);
        if (status == StateReadStatus::ok) {
            // An accepted entry's header and body plus its 12-byte trailer must fit within the
            // bytes given, so a successful read never claims more than it had.
            const std::size_t body = entry.chunkForm ? 12 + entry.chunk.size() : 16 + entry.records.size();
            EXPECT_LE(body + 12, bytes.size());
        }
    }
}

}  // namespace
