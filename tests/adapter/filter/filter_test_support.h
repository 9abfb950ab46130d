// Fixtures of the filter tests: Ambrel's filter made in-process for a given
// plug-in, wave media types, and a media sample over the test's own bytes.
#pragma once
#include <windows.h>

#include <mmreg.h>
#include <string>
#include <strmif.h>
#include <vector>

#include "adapter/filter/adapter_filter.h"
#include "adapter/registration/plugin_entry.h"
#include "dshowbase/com_ptr.h"

namespace filtertest {

using dshowbase::ComPtr;

// A wave format block; extensible with the given sub-format tag when `subTag` is set.
std::vector<BYTE> WaveBlock(WORD tag, WORD channels, WORD bits, DWORD rate = 44100, WORD subTag = 0);
// An audio media type over `block` (which must outlive it).
AM_MEDIA_TYPE TypeOf(std::vector<BYTE>& block, const GUID& major = MEDIATYPE_Audio);

// Path of the built Corvane module as the loader takes it.
std::string CorvanePath();

// An AdapterFilter made directly (not through the DLL) for the plug-in at
// `pluginPath` (empty: no plug-in), held through its IBaseFilter. Making one
// arms the test process's watchdog.
class FilterUnderTest {
public:
    explicit FilterUnderTest(const std::string& pluginPath, int stereoOnly = 0, int fixedBlocks = 0);
    ambrel::AdapterFilter* operator->() const { return filter_; }
    ambrel::AdapterFilter& operator*() const { return *filter_; }
    IBaseFilter* Base() const { return held_.Get(); }
    template <class Interface>
    ComPtr<Interface> Query(REFIID iid) const {
        ComPtr<Interface> result;
        held_->QueryInterface(iid, result.PutVoid());
        return result;
    }
    // Fixes the stream format as a connection would (SetMediaType on the input).
    void SetFormat(WORD tag, WORD channels, DWORD rate = 44100);

private:
    ambrel::PluginEntry entry_{};
    std::string path_;
    ambrel::AdapterFilter* filter_;
    ComPtr<IBaseFilter> held_;
};

// A media sample over bytes of the test's own, with optional time stamps.
class TestSample final : public IMediaSample {
public:
    explicit TestSample(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {}
    void SetTimes(REFERENCE_TIME start, REFERENCE_TIME stop) {
        timeStart_ = start;
        timeStop_ = stop;
        hasTime_ = true;
    }
    std::vector<BYTE>& Bytes() { return bytes_; }
    // The length of the data in the buffer; all of its bytes unless set.
    void SetDataLength(LONG length) { dataLength_ = length; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetPointer(BYTE** data) override;
    LONG STDMETHODCALLTYPE GetSize() override { return static_cast<LONG>(bytes_.size()); }
    HRESULT STDMETHODCALLTYPE GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override;
    HRESULT STDMETHODCALLTYPE SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsSyncPoint() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetSyncPoint(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsPreroll() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetPreroll(BOOL) override { return E_NOTIMPL; }
    LONG STDMETHODCALLTYPE GetActualDataLength() override {
        return dataLength_ >= 0 ? dataLength_ : static_cast<LONG>(bytes_.size());
    }
    HRESULT STDMETHODCALLTYPE SetActualDataLength(LONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMediaType(AM_MEDIA_TYPE** type) override;
    HRESULT STDMETHODCALLTYPE SetMediaType(AM_MEDIA_TYPE*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE IsDiscontinuity() override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE SetDiscontinuity(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMediaTime(LONGLONG*, LONGLONG*) override { return VFW_E_MEDIA_TIME_NOT_SET; }
    HRESULT STDMETHODCALLTYPE SetMediaTime(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }

private:
    std::vector<BYTE> bytes_;
    LONG dataLength_ = -1;
    bool hasTime_ = false;
    REFERENCE_TIME timeStart_ = 0;
    REFERENCE_TIME timeStop_ = 0;
};

// Typed views of sample bytes.
template <class T>
std::vector<BYTE> AsBytes(const std::vector<T>& values) {
    const auto* first = reinterpret_cast<const BYTE*>(values.data());
    return {first, first + values.size() * sizeof(T)};
}
template <class T>
std::vector<T> FromBytes(const std::vector<BYTE>& bytes) {
    std::vector<T> values(bytes.size() / sizeof(T));
    if (!values.empty()) memcpy(values.data(), bytes.data(), values.size() * sizeof(T));
    return values;
}

}  // namespace filtertest
