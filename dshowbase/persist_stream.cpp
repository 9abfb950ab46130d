/*
 * Writes and reads the version prefix around the derived class's stream data, and keeps the dirty
 * flag. Save writes the prefix and then calls WriteToStream. Load parses the prefix into
 * loadedVersion_ and then calls ReadFromStream, which picks up right after the prefix.
 */
#include "dshowbase/persist_stream.h"

#include <cstdio>

namespace dshowbase {

bool ParseVersionPrefix(const wchar_t* text, ULONG length, LONGLONG& version) {
    ULONG i = 0;
    bool negative = i < length && text[i] == L'-';
    if (negative) ++i;
    LONGLONG value = 0;
    for (; i < length; ++i) {
        wchar_t c = text[i];
        // The number must end within length: "00000000007 " yields 7, a blank first character
        // yields 0, and twelve digits with no terminator return false.
        if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\0') {
            version = negative ? -value : value;
            return true;
        }
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + (c - L'0');
    }
    return false;
}

HRESULT STDMETHODCALLTYPE CPersistStream::IsDirty() { return dirty_ ? S_OK : S_FALSE; }

HRESULT STDMETHODCALLTYPE CPersistStream::Load(IStream* stream) {
    if (!stream) return E_POINTER;
    wchar_t prefix[kPrefixBytes / sizeof(wchar_t)] = {};
    ULONG got = 0;
    HRESULT hr = stream->Read(prefix, kPrefixBytes, &got);
    if (FAILED(hr)) return hr;
    // A short read parses only the characters received, and fails unless a terminator was among
    // them.
    if (!ParseVersionPrefix(prefix, got / sizeof(wchar_t), loadedVersion_)) return VFW_E_INVALID_FILE_FORMAT;
    return ReadFromStream(stream);
}

HRESULT STDMETHODCALLTYPE CPersistStream::Save(IStream* stream, BOOL clearDirty) {
    if (!stream) return E_POINTER;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%011d ", static_cast<int>(GetSoftwareVersion()));
    wchar_t prefix[kPrefixBytes / sizeof(wchar_t)];
    // Only the first 12 characters are copied, so the NUL that snprintf adds is dropped; version 5
    // gives "00000000005 ".
    for (ULONG i = 0; i < kPrefixBytes / sizeof(wchar_t); ++i) prefix[i] = static_cast<wchar_t>(digits[i]);
    HRESULT hr = stream->Write(prefix, kPrefixBytes, nullptr);
    if (FAILED(hr)) return hr;
    hr = WriteToStream(stream);
    if (FAILED(hr)) return hr;
    // The flag changes only after both writes have succeeded.
    dirty_ = !clearDirty;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CPersistStream::GetSizeMax(ULARGE_INTEGER* size) {
    if (!size) return E_POINTER;
    size->QuadPart = static_cast<ULONGLONG>(SizeMax()) + kPrefixBytes;
    return S_OK;
}

}  // namespace dshowbase
