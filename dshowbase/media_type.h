// Media type values: deep copies of AM_MEDIA_TYPE (format block from the task
// allocator, referenced pUnk), comparisons, and an owning holder.
#pragma once
#include <windows.h>

#include "dshowbase/dshow_types.h"

namespace dshowbase {

// Releases the format block and pUnk of `type` and zeroes it.
void FreeMediaType(AM_MEDIA_TYPE& type);
HRESULT CopyMediaType(AM_MEDIA_TYPE& target, const AM_MEDIA_TYPE& source);
// A copy in task memory, as IEnumMediaTypes hands out; null when out of memory.
AM_MEDIA_TYPE* CreateMediaType(const AM_MEDIA_TYPE& source);
void DeleteMediaType(AM_MEDIA_TYPE* type);

bool MediaTypesEqual(const AM_MEDIA_TYPE& a, const AM_MEDIA_TYPE& b);
// True when `type` agrees with every field `pattern` specifies (GUID_NULL
// major, sub or format type leaves that field open).
bool MediaTypeMatches(const AM_MEDIA_TYPE& type, const AM_MEDIA_TYPE& pattern);
bool IsFullySpecified(const AM_MEDIA_TYPE& type);

class MediaType {
public:
    MediaType() = default;
    explicit MediaType(const AM_MEDIA_TYPE& source) { Set(source); }
    MediaType(const MediaType& other) {
        if (other.valid_) Set(other.type_);
    }
    MediaType& operator=(const MediaType& other);
    ~MediaType() { Clear(); }

    HRESULT Set(const AM_MEDIA_TYPE& source);
    void Clear();
    const AM_MEDIA_TYPE& Get() const { return type_; }

private:
    AM_MEDIA_TYPE type_{};
    bool valid_ = false;
};

}  // namespace dshowbase
