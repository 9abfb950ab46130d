#include "dshowbase/base_pin.h"

#include <cstring>

#include "dshowbase/base_filter.h"
#include "dshowbase/critical_section.h"
#include "dshowbase/enumerators.h"

namespace dshowbase {

CBasePin::CBasePin(CBaseFilter* filter, const wchar_t* name, const wchar_t* id, PIN_DIRECTION direction)
    : filter(filter), name(name), id(id), direction(direction) {}

HRESULT STDMETHODCALLTYPE CBasePin::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IPin) return GetInterface(static_cast<IPin*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CBasePin::AddRef() { return filter->AddRef(); }
ULONG STDMETHODCALLTYPE CBasePin::Release() { return filter->Release(); }

std::vector<MediaType> CBasePin::ConnectionCandidates(IPin* receiver, const AM_MEDIA_TYPE* pattern) {
    if (pattern && IsFullySpecified(*pattern)) return {MediaType(*pattern)};
    std::vector<MediaType> candidates = ProposedMediaTypes();
    ComPtr<IEnumMediaTypes> offered;
    if (SUCCEEDED(receiver->EnumMediaTypes(offered.Put())) && offered) {
        AM_MEDIA_TYPE* type = nullptr;
        while (offered->Next(1, &type, nullptr) == S_OK) {
            candidates.emplace_back(*type);
            DeleteMediaType(type);
        }
    }
    if (pattern) {
        std::erase_if(candidates, [&](const MediaType& t) { return !MediaTypeMatches(t.Get(), *pattern); });
    }
    return candidates;
}

HRESULT STDMETHODCALLTYPE CBasePin::Connect(IPin* receiver, const AM_MEDIA_TYPE* pattern) {
    if (!receiver) return E_POINTER;
    AutoLock lock(filter->FilterLock());
    if (peer) return VFW_E_ALREADY_CONNECTED;
    if (filter->CurrentState() != State_Stopped) return VFW_E_NOT_STOPPED;
    HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
    for (const MediaType& candidate : ConnectionCandidates(receiver, pattern)) {
        HRESULT hr = AttemptConnection(receiver, candidate.Get());
        if (SUCCEEDED(hr)) return S_OK;
        if (hr != VFW_E_TYPE_NOT_ACCEPTED && hr != E_FAIL) result = hr;
    }
    return result;
}

HRESULT CBasePin::AttemptConnection(IPin* receiver, const AM_MEDIA_TYPE& type) {
    if (CheckMediaType(type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    peer = receiver;
    HRESULT hr = receiver->ReceiveConnection(this, &type);
    if (FAILED(hr)) {
        DropConnection();
        return hr;
    }
    hr = SetMediaType(type);
    if (SUCCEEDED(hr)) hr = CompleteConnect(receiver);
    if (FAILED(hr)) {
        receiver->Disconnect();
        DropConnection();
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
    if (!connector || !type) return E_POINTER;
    AutoLock lock(filter->FilterLock());
    if (peer) return VFW_E_ALREADY_CONNECTED;
    if (filter->CurrentState() != State_Stopped) return VFW_E_NOT_STOPPED;
    PIN_DIRECTION other;
    if (FAILED(connector->QueryDirection(&other)) || other == direction) return VFW_E_INVALID_DIRECTION;
    if (CheckMediaType(*type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    peer = connector;
    HRESULT hr = SetMediaType(*type);
    if (SUCCEEDED(hr)) hr = CompleteConnect(connector);
    if (FAILED(hr)) DropConnection();
    return hr;
}

void CBasePin::DropConnection() {
    BreakConnect();
    peer.Reset();
    mediaType.Clear();
}

HRESULT STDMETHODCALLTYPE CBasePin::Disconnect() {
    AutoLock lock(filter->FilterLock());
    if (filter->CurrentState() != State_Stopped) return VFW_E_NOT_STOPPED;
    if (!peer) return S_FALSE;
    DropConnection();
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const AM_MEDIA_TYPE& type) { return mediaType.Set(type); }

// Without the filter lock: seeking passed upstream asks for the peer from
// the streaming thread, which may hold the receive lock while the application
// thread, holding the filter lock, waits for it to stop. The peer changes
// only in the stopped state.
HRESULT STDMETHODCALLTYPE CBasePin::ConnectedTo(IPin** pin) {
    if (!pin) return E_POINTER;
    *pin = peer.Get();
    if (!*pin) return VFW_E_NOT_CONNECTED;
    (*pin)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    AutoLock lock(filter->FilterLock());
    if (!peer) {
        *type = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    return CopyMediaType(*type, mediaType.Get());
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryPinInfo(PIN_INFO* info) {
    if (!info) return E_POINTER;
    info->pFilter = filter;
    filter->AddRef();
    info->dir = direction;
    lstrcpynW(info->achName, name.c_str(), MAX_PIN_NAME);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryDirection(PIN_DIRECTION* result) {
    if (!result) return E_POINTER;
    *result = direction;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryId(LPWSTR* result) {
    if (!result) return E_POINTER;
    size_t bytes = (id.size() + 1) * sizeof(wchar_t);
    *result = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*result) return E_OUTOFMEMORY;
    std::memcpy(*result, id.c_str(), bytes);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    return CheckMediaType(*type) == S_OK ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
    return MakeEnumerator<MediaTypeEnumerator>(ProposedMediaTypes(), types);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

}  // namespace dshowbase
