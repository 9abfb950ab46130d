// CPersistStream framing: the 24-byte version prefix, the size it adds, the
// dirty flag, and which prefixes Load accepts.
#include "dshowbase/persist_stream.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "dshowbase/com_ptr.h"

namespace {

using dshowbase::ComPtr;

// Writes and reads four bytes of state after the prefix.
class FourBytes final : public dshowbase::CPersistStream {
public:
    // Reference counting is stubbed: the tests keep the object on the stack, so Release never
    // deletes it.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* id) override {
        *id = GUID_NULL;
        return S_OK;
    }
    // With four bytes of state GetSizeMax reports 28, the 24-byte prefix plus these four.
    int SizeMax() override { return 4; }
    HRESULT WriteToStream(IStream* stream) override { return stream->Write(&value, 4, nullptr); }
    // reads tells whether Load got past the prefix to the state.
    HRESULT ReadFromStream(IStream* stream) override {
        ++reads;
        return stream->Read(&value, 4, nullptr);
    }

    DWORD value = 0;
    int reads = 0;
};

// Rewinds after writing so that Load reads from the first byte; without the seek it would start at
// the end.
ComPtr<IStream> MemoryStream(const void* bytes = nullptr, ULONG size = 0) {
    ComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
    if (size) stream->Write(bytes, size, nullptr);
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    return stream;
}

// Reads the whole stream from the start, whatever the current position, using the size Stat
// reports.
std::string Contents(IStream* stream) {
    STATSTG stat{};
    stream->Stat(&stat, STATFLAG_NONAME);
    std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
    LARGE_INTEGER start{};
    stream->Seek(start, STREAM_SEEK_SET, nullptr);
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    return bytes;
}

// Puts a zero byte after each character, giving little-endian UTF-16: twelve characters make the
// 24 bytes of a prefix.
std::string Utf16(const char* text) {
    std::string bytes;
    for (; *text; ++text) bytes += std::string{*text, '\0'};
    return bytes;
}

TEST(CPersistStream, SaveWritesTheVersionPrefixThenTheDataAndSettlesTheDirtyFlag) {
    FourBytes state;
    state.value = 0x44332211;
    EXPECT_EQ(S_OK, state.IsDirty());
    ULARGE_INTEGER size{};
    ASSERT_EQ(S_OK, state.GetSizeMax(&size));
    EXPECT_EQ(28u, size.QuadPart);

    ComPtr<IStream> kept = MemoryStream();
    ASSERT_EQ(S_OK, state.Save(kept.Get(), FALSE));
    EXPECT_EQ(S_OK, state.IsDirty());
    ComPtr<IStream> cleared = MemoryStream();
    ASSERT_EQ(S_OK, state.Save(cleared.Get(), TRUE));
    EXPECT_EQ(S_FALSE, state.IsDirty());
    // Version 0 as eleven digits and a blank, then 0x44332211 written little-endian.
    EXPECT_EQ(Utf16("00000000000 ") + "\x11\x22\x33\x44", Contents(cleared.Get()));
}

TEST(CPersistStream, LoadAcceptsADecimalPrefixEndedByABlankAndRefusesAnythingElse) {
    struct Case {
        const char* prefix;
        HRESULT result;
        LONGLONG version;
    };
    // The number is signed and 64-bit (12345678901 does not fit 32 bits); a tab, carriage return
    // or line feed ends it as a blank does, while a letter, an x among the digits or twelve digits
    // with no blank are refused.
    const Case cases[] = {
        {"00000000000 ", S_OK, 0},
        {"00000000042 ", S_OK, 42},
        {"-0000000007 ", S_OK, -7},
        {"12345678901\t", S_OK, 12345678901LL},
        {"7\r          ", S_OK, 7},
        {"7\n          ", S_OK, 7},
        {"A0000000000 ", VFW_E_INVALID_FILE_FORMAT, 0},
        {"0000000x000 ", VFW_E_INVALID_FILE_FORMAT, 0},
        {"000000000000", VFW_E_INVALID_FILE_FORMAT, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefix);
        std::string bytes = Utf16(c.prefix) + std::string("\x01\x00\x00\x00", 4);
        ComPtr<IStream> stream = MemoryStream(bytes.data(), static_cast<ULONG>(bytes.size()));
        FourBytes state;
        state.SetDirty(false);
        EXPECT_EQ(c.result, state.Load(stream.Get()));
        // A refused prefix must never reach ReadFromStream.
        EXPECT_EQ(c.result == S_OK ? 1 : 0, state.reads);
        if (c.result == S_OK) {
            EXPECT_EQ(c.version, state.LoadedVersion());
            EXPECT_EQ(1u, state.value);
        }
    }
}

TEST(CPersistStream, LoadTakesANulAsTheEndOfTheNumber) {
    // One character and 22 zero bytes fill the 24-byte prefix; the first zero character ends the
    // number 5, and the state read after it is 9.
    std::string bytes = Utf16("5") + std::string(22, '\0') + std::string("\x09\x00\x00\x00", 4);
    ComPtr<IStream> stream = MemoryStream(bytes.data(), static_cast<ULONG>(bytes.size()));
    FourBytes state;
    EXPECT_EQ(S_OK, state.Load(stream.Get()));
    EXPECT_EQ(5, state.LoadedVersion());
    EXPECT_EQ(9u, state.value);
}

TEST(CPersistStream, LoadRefusesAPrefixCutShortByTheEndOfTheStream) {
    // Five characters are ten bytes, short of the 24 the prefix needs.
    std::string bytes = Utf16("00000");
    ComPtr<IStream> stream = MemoryStream(bytes.data(), static_cast<ULONG>(bytes.size()));
    FourBytes state;
    EXPECT_EQ(VFW_E_INVALID_FILE_FORMAT, state.Load(stream.Get()));
    EXPECT_EQ(0, state.reads);
}

}  // namespace
