/*
 * Manages AM_MEDIA_TYPE values as deep copies: the format block is copied into task memory and
 * pUnk gets its own reference, and freeing undoes both. MediaType wraps one such copy with a
 * validity flag, built on CopyMediaType and FreeMediaType. The matching helpers decide which types
 * a pattern admits during pin connection.
 */
#include "dshowbase/media_type.h"

#include <cstring>

namespace dshowbase {

void FreeMediaType(AM_MEDIA_TYPE& type) {
    if (type.pbFormat) CoTaskMemFree(type.pbFormat);
    if (type.pUnk) type.pUnk->Release();
    type = AM_MEDIA_TYPE{};
}

HRESULT CopyMediaType(AM_MEDIA_TYPE& target, const AM_MEDIA_TYPE& source) {
    // Target is overwritten without being freed, so any type it held must be freed first.
    target = source;
    target.pbFormat = nullptr;
    target.cbFormat = 0;
    if (source.cbFormat && source.pbFormat) {
        target.pbFormat = static_cast<BYTE*>(CoTaskMemAlloc(source.cbFormat));
        if (!target.pbFormat) {
            // On failure target holds neither a format block nor a pUnk, so it owns nothing that
            // needs freeing.
            target.pUnk = nullptr;
            return E_OUTOFMEMORY;
        }
        std::memcpy(target.pbFormat, source.pbFormat, source.cbFormat);
        target.cbFormat = source.cbFormat;
    }
    if (target.pUnk) target.pUnk->AddRef();
    return S_OK;
}

AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE& source) {
    auto* type = static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE)));
    if (type && FAILED(CopyMediaType(*type, source))) {
        CoTaskMemFree(type);
        return nullptr;
    }
    return type;
}

void DeleteMediaType(AM_MEDIA_TYPE* type) {
    if (!type) return;
    FreeMediaType(*type);
    CoTaskMemFree(type);
}

// Format bytes are compared only when cbFormat is nonzero, and then both blocks must be present.
bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b) {
    return a.majortype == b.majortype && a.subtype == b.subtype && a.formattype == b.formattype &&
           a.cbFormat == b.cbFormat &&
           (a.cbFormat == 0 || (a.pbFormat && b.pbFormat && std::memcmp(a.pbFormat, b.pbFormat, a.cbFormat) == 0));
}

bool MediaTypeMatches(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& pattern) {
    if (pattern.majortype != GUID_NULL && pattern.majortype != type.majortype) return false;
    if (pattern.subtype != GUID_NULL && pattern.subtype != type.subtype) return false;
    // An open format type skips the whole format check, cbFormat and bytes included.
    if (pattern.formattype == GUID_NULL) return true;
    return pattern.formattype == type.formattype && pattern.cbFormat == type.cbFormat &&
           (pattern.cbFormat == 0 || std::memcmp(pattern.pbFormat, type.pbFormat, pattern.cbFormat) == 0);
}

bool IsFullySpecified(const AM_MEDIA_TYPE& type) {
    return type.majortype != GUID_NULL && type.subtype != GUID_NULL && type.formattype != GUID_NULL;
}

MediaType& MediaType::operator=(const MediaType& other) {
    if (this != &other) {
        if (other.valid_) {
            Set(other.type_);
        } else {
            Clear();
        }
    }
    return *this;
}

HRESULT MediaType::Set(const AM_MEDIA_TYPE& source) {
    AM_MEDIA_TYPE copy;
    // Copying into a local first keeps the old type if the copy fails, and lets Set take the held
    // type as its source.
    HRESULT hr = CopyMediaType(copy, source);
    if (FAILED(hr)) return hr;
    Clear();
    type_ = copy;
    valid_ = true;
    return S_OK;
}

void MediaType::Clear() {
    // Only a valid type owns its format block and pUnk.
    if (valid_) FreeMediaType(type_);
    valid_ = false;
}

}  // namespace dshowbase
