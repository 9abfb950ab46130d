// The VST 3 binary interface, first layer: the calling convention, the
// scalar types, the result codes (they differ between Windows and the other
// platforms), 16-byte class and interface IDs and FUnknown, the interface
// every other one starts with.
//
// An interface is an abstract class of pure virtual methods in the vtable
// order of the interface, without data and without a virtual destructor (its
// destructor is protected: objects are destroyed by `release`). On Windows
// the layout and the IDs are those of COM.
#pragma once

#include <cstdint>

namespace vst3 {

// Every interface method: __stdcall on 32-bit Windows (`this` on the stack,
// the callee pops), the platform's one convention elsewhere.
#if defined(_WIN32) && !defined(_WIN64)
#define VST3_CALL __stdcall
#else
#define VST3_CALL
#endif

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TBool = std::uint8_t;
using char8 = char;
using char16 = char16_t;
using tresult = std::int32_t;
using TSize = std::int64_t;

// A text of at most 127 UTF-16 units and its terminator.
using String128 = char16[128];

// Result codes: success is 0, and the rest differs by platform.
#ifdef _WIN32
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kNoInterface = static_cast<tresult>(0x80004002u);
inline constexpr tresult kInvalidArgument = static_cast<tresult>(0x80070057u);
inline constexpr tresult kNotImplemented = static_cast<tresult>(0x80004001u);
inline constexpr tresult kInternalError = static_cast<tresult>(0x80004005u);
inline constexpr tresult kNotInitialized = static_cast<tresult>(0x8000FFFFu);
inline constexpr tresult kOutOfMemory = static_cast<tresult>(0x8007000Eu);
#else
inline constexpr tresult kResultOk = 0;
inline constexpr tresult kResultTrue = 0;
inline constexpr tresult kResultFalse = 1;
inline constexpr tresult kNoInterface = -1;
inline constexpr tresult kInvalidArgument = 2;
inline constexpr tresult kNotImplemented = 3;
inline constexpr tresult kInternalError = 4;
inline constexpr tresult kNotInitialized = 5;
inline constexpr tresult kOutOfMemory = 6;
#endif

// A class or interface ID: 16 bytes, written as four 32-bit words. Windows
// lays the first two words out as a GUID's Data1, Data2 and Data3 (little
// endian); elsewhere every word is big-endian. The 32-digit text form
// (%08X of each word) is the same on every platform.
struct Tuid {
    char bytes[16];

    static constexpr Tuid fromWords(uint32 l1, uint32 l2, uint32 l3, uint32 l4) {
        Tuid id{};
        const auto put = [&id](int at, uint32 word, int shift) {
            id.bytes[at] = static_cast<char>((word >> shift) & 0xFF);
        };
#ifdef _WIN32
        put(0, l1, 0), put(1, l1, 8), put(2, l1, 16), put(3, l1, 24);
        put(4, l2, 16), put(5, l2, 24), put(6, l2, 0), put(7, l2, 8);
#else
        put(0, l1, 24), put(1, l1, 16), put(2, l1, 8), put(3, l1, 0);
        put(4, l2, 24), put(5, l2, 16), put(6, l2, 8), put(7, l2, 0);
#endif
        for (int i = 0; i < 4; ++i) put(8 + i, l3, 24 - 8 * i), put(12 + i, l4, 24 - 8 * i);
        return id;
    }

    // The ID of a 32-digit text (either case); all zero for any other text.
    static constexpr Tuid fromText(const char* text) {
        uint32 words[4] = {};
        for (int i = 0; i < 32; ++i) {
            const char c = text[i];
            uint32 digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<uint32>(c - '0');
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<uint32>(c - 'A' + 10);
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<uint32>(c - 'a' + 10);
            else
                return Tuid{};
            words[i / 8] = (words[i / 8] << 4) | digit;
        }
        if (text[32] != '\0') return Tuid{};
        return fromWords(words[0], words[1], words[2], words[3]);
    }

    // The 16 bytes at `other` (an ID as the interface passes it).
    bool matches(const char* other) const {
        if (!other) return false;
        for (int i = 0; i < 16; ++i)
            if (bytes[i] != other[i]) return false;
        return true;
    }
    bool isNull() const {
        for (char b : bytes)
            if (b != 0) return false;
        return true;
    }
};
static_assert(sizeof(Tuid) == 16);

class FUnknown {
public:
    virtual tresult VST3_CALL queryInterface(const char* iid, void** obj) = 0;
    virtual uint32 VST3_CALL addRef() = 0;
    virtual uint32 VST3_CALL release() = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x00000000, 0x00000000, 0xC0000000, 0x00000046);

protected:
    ~FUnknown() = default;
};

}  // namespace vst3
