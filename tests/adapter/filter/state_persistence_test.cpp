// The filter's IPersistStream with a real COM stream: Corvane's state is
// exactly 2228 bytes and restores every program, value and the current
// program in a fresh filter; a chunk plug-in round-trips; damaged, truncated
// and failing streams report an error and change nothing.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/adapter/filter/filter_test_support.h"
#include "tests/support/dshow/com_stream.h"
#include "tests/support/test_plugins/test_plugin_control.h"

namespace {

using dshowbase::ComPtr;
using dshowtest::Contents;
using dshowtest::StreamOver;
using filtertest::CorvanePath;
using filtertest::FilterUnderTest;
using Bytes = std::vector<BYTE>;

// The saved text prefix is 24 bytes: twelve wide characters of two bytes each, with no terminator.
constexpr ULONG kPrefix = 24;

// Saves into a fresh, empty stream and returns everything written. clearDirty is passed straight
// to Save.
Bytes Saved(FilterUnderTest& filter, BOOL clearDirty = FALSE) {
    ComPtr<IStream> stream = StreamOver({});
    EXPECT_EQ(S_OK, filter->Save(stream.Get(), clearDirty));
    return Contents(stream.Get());
}

// Loads from a new stream holding exactly these bytes.
HRESULT Load(FilterUnderTest& filter, const Bytes& bytes) { return filter->Load(StreamOver(bytes).Get()); }

// Overwrites four bytes at offset with value in the platform's byte order.
void SetWord(Bytes& bytes, std::size_t offset, std::uint32_t value) { std::memcpy(&bytes[offset], &value, 4); }

// Reads the name from the host's name cache, not from a fresh query of the plug-in.
std::string CachedName(FilterUnderTest& filter, int program) {
    char name[ambrel::PluginHost::kProgramNameSize];
    filter->Host()->GetProgramName(program, name);
    return name;
}

// The current program and every program's name and values, as the plug-in
// and the host's name cache tell them.
struct PluginState {
    int current;
    std::vector<std::string> names;
    std::vector<std::vector<float>> values;
    bool operator==(const PluginState&) const = default;
};

// Reads each program's values by selecting that program, so the current program changes while this
// runs. It is put back at the end, so callers see it unchanged. Names are read before each
// selection.
PluginState StateOf(FilterUnderTest& filter) {
    ambrel::PluginHost& host = *filter->Host();
    PluginState state{host.GetProgram(), {}, {}};
    for (int p = 0; p < host.GetNumPrograms(); ++p) {
        state.names.push_back(CachedName(filter, p));
        host.SetProgram(p);
        state.values.emplace_back();
        for (int j = 0; j < host.GetNumParams(); ++j) state.values.back().push_back(host.GetParameter(j));
    }
    host.SetProgram(state.current);
    return state;
}

// 2228 = 24-byte prefix + 2204-byte entry. The entry size matches 16 programs × (64-byte name + 18
// × 4-byte values) + 28 = 2176 + 28 = 2204. GetSizeMax reports exactly what Save writes for this
// plug-in.
TEST(StatePersistence, CorvanesStateIsTwoThousandTwoHundredTwentyEightBytes) {
    FilterUnderTest filter(CorvanePath());
    ASSERT_TRUE(filter->Host()->IsLoaded());
    ULARGE_INTEGER size{};
    EXPECT_EQ(S_OK, filter->GetSizeMax(&size));
    EXPECT_EQ(2228u, size.QuadPart);
    filter->Host()->SetProgram(5);
    const Bytes bytes = Saved(filter);
    ASSERT_EQ(2228u, bytes.size());
    const wchar_t prefix[] = L"00000000000 ";
    EXPECT_EQ(0, std::memcmp(prefix, bytes.data(), kPrefix));
    std::uint32_t fields[4];
    std::memcpy(fields, bytes.data() + kPrefix, sizeof fields);
    // The entry's fields are read in order: its own size, the chunk flag (0 here, parameter form),
    // the program count 16 and the parameter count 18.
    EXPECT_EQ(2204u, fields[0]);
    EXPECT_EQ(0u, fields[1]);
    EXPECT_EQ(16u, fields[2]);
    EXPECT_EQ(18u, fields[3]);
    std::uint32_t current;
    // The current program is stored 12 bytes before the end. Saving reads it without changing it,
    // as the next check shows.
    std::memcpy(&current, bytes.data() + bytes.size() - 12, 4);
    EXPECT_EQ(5u, current);
    EXPECT_EQ(5, filter->Host()->GetProgram());
}

// Program 3 is renamed and given values, program 9 is changed and the current program is left at
// 5. The fresh filter must differ first, so equality after loading proves the load did the work.
TEST(StatePersistence, AFreshFilterGetsEveryProgramValueAndTheCurrentProgramBack) {
    FilterUnderTest saved(CorvanePath());
    ambrel::PluginHost& host = *saved->Host();
    char name[ambrel::PluginHost::kProgramNameSize] = "Cellar Loop";
    host.SetProgram(3);
    host.SetProgramName(3, name);
    host.SetParameter(0, 0.3125f);
    host.SetParameter(17, 1.0f);
    host.SetProgram(9);
    host.SetParameter(4, 0.0f);
    host.SetProgram(5);
    const PluginState before = StateOf(saved);
    const Bytes bytes = Saved(saved);

    FilterUnderTest restored(CorvanePath());
    ASSERT_NE(before, StateOf(restored));
    // Saving with clearDirty makes the fresh filter clean, so the next check shows that Load
    // itself marks it dirty.
    Saved(restored, TRUE);
    EXPECT_EQ(S_FALSE, restored->IsDirty());
    ASSERT_EQ(S_OK, Load(restored, bytes));
    EXPECT_EQ(S_OK, restored->IsDirty());
    EXPECT_EQ(before, StateOf(restored));
    // Loading also refreshes the host's name cache, not only the plug-in's names.
    EXPECT_EQ("Cellar Loop", CachedName(restored, 3));
    // Re-saving the restored filter must reproduce the loaded bytes exactly.
    EXPECT_EQ(bytes, Saved(restored));
}

TEST(StatePersistence, TheDirtyFlagFollowsSavesAndChanges) {
    FilterUnderTest filter(CorvanePath());
    // A new filter starts dirty, and a save without clearDirty leaves it so.
    EXPECT_EQ(S_OK, filter->IsDirty());  // new
    Saved(filter, FALSE);
    EXPECT_EQ(S_OK, filter->IsDirty());
    Saved(filter, TRUE);
    EXPECT_EQ(S_FALSE, filter->IsDirty());
    filter->SetParam(2, 0.5f);
    EXPECT_EQ(S_OK, filter->IsDirty());
    Saved(filter, TRUE);
    char name[ambrel::PluginHost::kProgramNameSize] = "Renamed";
    // Renaming a program through the host marks the filter dirty, as SetParam does.
    filter->Host()->SetProgramName(0, name);
    EXPECT_EQ(S_OK, filter->IsDirty());
}

TEST(StatePersistence, AChunkPluginRoundTripsItsBank) {
    test_plugins::TestPlugin chunks("chunks");
    FilterUnderTest saved(chunks.Path());
    saved->Host()->SetProgram(2);
    saved->SetParam(1, 0.875f);
    saved->Host()->SetProgram(1);
    const Bytes bytes = Saved(saved);
    void* chunk = nullptr;
    const std::int32_t length = saved->Host()->GetChunk(false, &chunk);
    // 48 = 24-byte prefix + 24 bytes of entry around the chunk: a 12-byte header (size, flag,
    // length) and a 12-byte trailer.
    ASSERT_EQ(static_cast<std::size_t>(length) + 48, bytes.size());
    std::uint32_t flag;
    // The chunk flag sits just after the size field, at prefix + 4.
    std::memcpy(&flag, bytes.data() + kPrefix + 4, 4);
    EXPECT_EQ(1u, flag);

    FilterUnderTest restored(chunks.Path());
    ASSERT_EQ(S_OK, Load(restored, bytes));
    EXPECT_EQ(StateOf(saved), StateOf(restored));
    EXPECT_EQ(bytes, Saved(restored));
}

// The prefix's number is parsed but not used. A sign and a tab separator are accepted. A leading
// letter fails the whole load.
TEST(StatePersistence, TheVersionPrefixIsReadButIgnored) {
    FilterUnderTest saved(CorvanePath());
    saved->Host()->SetProgram(7);
    Bytes bytes = Saved(saved);
    FilterUnderTest restored(CorvanePath());
    const wchar_t other[] = L"-0000004711\t";
    std::memcpy(bytes.data(), other, kPrefix);
    EXPECT_EQ(S_OK, Load(restored, bytes));
    EXPECT_EQ(7, restored->Host()->GetProgram());
    const wchar_t letter[] = L"A0000000000 ";
    std::memcpy(bytes.data(), letter, kPrefix);
    // The program is reset to 0 first, so the check after the refused load shows that program 7
    // from the entry was not applied.
    restored->Host()->SetProgram(0);
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, Load(restored, bytes));
    EXPECT_EQ(0, restored->Host()->GetProgram());
}

// valid_ is saved from a different filter with program 1 renamed and parameter 3 changed, so any
// part of it that gets applied shows up in the target. The target sits at program 4 and is saved
// clean, so IsDirty also catches a partial apply.
class DamagedStreams : public ::testing::Test {
protected:
    void SetUp() override {
        FilterUnderTest other(CorvanePath());
        char name[ambrel::PluginHost::kProgramNameSize] = "Other";
        other->Host()->SetProgramName(1, name);
        other->Host()->SetParameter(3, 0.5f);
        valid_ = Saved(other);
        // target_ is a member, so it is already built when SetUp runs.
        target_->Host()->SetProgram(4);
        before_ = StateOf(target_);
        Saved(target_, TRUE);
    }
    // The load failed with `expected` and left the target exactly as it was.
    void ExpectRefused(const Bytes& bytes, HRESULT expected) {
        // A refused load must also leave the dirty flag clear, so nothing was marked as changed.
        EXPECT_EQ(expected, Load(target_, bytes));
        EXPECT_EQ(S_FALSE, target_->IsDirty());
        EXPECT_EQ(before_, StateOf(target_));
    }

    FilterUnderTest target_{CorvanePath()};
    Bytes valid_;
    PluginState before_;
};

TEST_F(DamagedStreams, ATruncatedEntryChangesNothing) {
    // Lengths step by one byte through the prefix, the entry header and the start of the first
    // record (up to prefix + 48), then by 97 bytes through the rest. The loop covers every cut
    // near the header and a spread of cuts across the records.
    for (std::size_t length = kPrefix; length < valid_.size(); length += length < kPrefix + 48 ? 1 : 97) {
        SCOPED_TRACE(length);
        ExpectRefused(Bytes(valid_.begin(), valid_.begin() + length), VFW_E_INVALID_FILE_FORMAT);
    }
    // Removing only the last byte must also be refused, so the trailer is required whole.
    ExpectRefused(Bytes(valid_.begin(), valid_.end() - 1), VFW_E_INVALID_FILE_FORMAT);
}

TEST_F(DamagedStreams, ImpossibleCountsAndLengthsChangeNothing) {
    struct Case {
        const char* name;
        std::size_t offset;
        std::uint32_t value;
    } const cases[] = {
        {"more programs than stored", kPrefix + 8, 17},       {"more parameters than stored", kPrefix + 12, 19},
        {"2^31-1 programs", kPrefix + 8, 0x7fffffff},         {"negative parameter count", kPrefix + 12, 0xfffffffe},
        {"chunk form, 4 GiB chunk", kPrefix + 8, 0xffffffff}, {"chunk form, 100 MiB chunk", kPrefix + 8, 100u << 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = valid_;
        // The chunk cases set the flag first, so the value written next is read as a chunk length.
        if (std::strstr(c.name, "chunk form")) SetWord(bytes, kPrefix + 4, 1);
        SetWord(bytes, c.offset, c.value);
        ExpectRefused(bytes, VFW_E_INVALID_FILE_FORMAT);
    }
}

TEST_F(DamagedStreams, GarbageAfterAValidPrefixChangesNothingUnlessItIsAWholeEntry) {
    std::mt19937 random(1211);
    for (int round = 0; round < 200; ++round) {
        Bytes bytes(valid_.begin(), valid_.begin() + kPrefix);
        // The tail after the prefix is 0 to 119 random bytes. The chunk flag alternates between
        // the two forms when the tail is long enough to hold it.
        bytes.resize(kPrefix + random() % 120);
        for (std::size_t i = kPrefix; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(random());
        if (bytes.size() >= kPrefix + 8) SetWord(bytes, kPrefix + 4, round % 2);  // both forms
        if (Load(target_, bytes) == S_OK) {
            // Whatever it was, it held a whole entry: start again from a clean state.
            target_->Host()->SetProgram(4);
            continue;
        }
        // A failed load must leave the target exactly as it was before.
        ASSERT_EQ(before_, StateOf(target_)) << round;
    }
}

// A stream that fails every read after `readable` bytes, or every write.
class FailingStream final : public IStream {
public:
    FailingStream(const Bytes& bytes, ULONG readable) : inner_(StreamOver(bytes)), readable_(readable) {}
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Read(void* data, ULONG size, ULONG* read) override {
        // A read that would go past the remaining budget fails whole rather than returning a short
        // count, so the filter sees a stream error.
        if (size > readable_) return STG_E_READFAULT;
        readable_ -= size;
        return inner_->Read(data, size, read);
    }
    HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_MEDIUMFULL; }
    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Revert() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Stat(STATSTG*, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

private:
    ComPtr<IStream> inner_;
    ULONG readable_;
};

TEST_F(DamagedStreams, StreamErrorsAreReturnedAndChangeNothing) {
    // With a budget of 0, the first read fails. 30 fails inside the entry header, 1000 inside the
    // records, and 2215 of the 2228 bytes fails 13 bytes before the end.
    for (ULONG readable : {0ul, 30ul, 1000ul, 2215ul}) {
        SCOPED_TRACE(readable);
        FailingStream stream(valid_, readable);
        // The stream's own error code comes back unchanged, not as VFW_E_INVALID_FILE_FORMAT.
        EXPECT_EQ(STG_E_READFAULT, target_->Load(&stream));
        EXPECT_EQ(before_, StateOf(target_));
    }
    FailingStream full(valid_, 0);
    EXPECT_EQ(STG_E_MEDIUMFULL, target_->Save(&full, TRUE));
    // The target is made dirty so the second failed save, with clearDirty TRUE, shows that a
    // failure does not clear the flag.
    target_->SetParam(0, 0.5f);
    EXPECT_EQ(STG_E_MEDIUMFULL, target_->Save(&full, TRUE));
    EXPECT_EQ(S_OK, target_->IsDirty());  // a failed save leaves the state unsaved
}

}  // namespace
