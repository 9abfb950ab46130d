// A pin of a CBaseFilter: connection (type agreement from either side),
// identity and the IPin queries. A pin lives as long as its filter, and its
// references are the filter's.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "dshowbase/com_ptr.h"
#include "dshowbase/dshow_types.h"
#include "dshowbase/media_type.h"

namespace dshowbase {

class CBaseFilter;

class CBasePin : public IPin {
public:
    CBasePin(CBaseFilter* filter, const wchar_t* name, const wchar_t* id, PIN_DIRECTION direction);
    CBasePin(const CBasePin&) = delete;
    CBasePin& operator=(const CBasePin&) = delete;
    virtual ~CBasePin() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    HRESULT STDMETHODCALLTYPE Connect(IPin* receiver, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE Disconnect() override;
    HRESULT STDMETHODCALLTYPE ConnectedTo(IPin** pin) override;
    HRESULT STDMETHODCALLTYPE ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE QueryPinInfo(PIN_INFO* info) override;
    HRESULT STDMETHODCALLTYPE QueryDirection(PIN_DIRECTION* direction) override;
    HRESULT STDMETHODCALLTYPE QueryId(LPWSTR* id) override;
    HRESULT STDMETHODCALLTYPE QueryAccept(const AM_MEDIA_TYPE* type) override;
    HRESULT STDMETHODCALLTYPE EnumMediaTypes(IEnumMediaTypes** types) override;
    HRESULT STDMETHODCALLTYPE QueryInternalConnections(IPin** pins, ULONG* count) override;
    // Streaming notifications; only input pins accept them.
    HRESULT STDMETHODCALLTYPE EndOfStream() override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE BeginFlush() override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE EndFlush() override { return E_UNEXPECTED; }
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return E_UNEXPECTED; }

    // S_OK when the pin can connect with `type`.
    virtual HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) = 0;
    // Records the agreed type; pins pass it on to their filter.
    virtual HRESULT SetMediaType(const AM_MEDIA_TYPE& type);
    // Last step of a connection, after the type is set (allocators, ...).
    virtual HRESULT CompleteConnect(IPin*) { return S_OK; }
    virtual void BreakConnect() {}
    // The types EnumMediaTypes offers.
    virtual std::vector<MediaType> ProposedMediaTypes() { return {}; }
    // Leaving and entering the stopped state.
    virtual HRESULT Active() { return S_OK; }
    virtual HRESULT Inactive() { return S_OK; }

    bool IsConnected() const { return static_cast<bool>(peer_); }
    IPin* Peer() const { return peer_.Get(); }
    const AM_MEDIA_TYPE& CurrentMediaType() const { return mediaType_.Get(); }
    const std::wstring& Id() const { return id_; }

protected:
    CBaseFilter* const filter_;

private:
    HRESULT AttemptConnection(IPin* receiver, const AM_MEDIA_TYPE& type);
    std::vector<MediaType> ConnectionCandidates(IPin* receiver, const AM_MEDIA_TYPE* pattern);
    void DropConnection();

    const std::wstring name_;
    const std::wstring id_;
    const PIN_DIRECTION direction_;
    ComPtr<IPin> peer_;
    MediaType mediaType_;
};

}  // namespace dshowbase
