/*
 * Implements the pin side of IPin, including the connection handshake. Connect on the connecting
 * pin builds a list of candidate types and offers each one in turn to the receiver's
 * ReceiveConnection. Both sides test a type with CheckMediaType, record it with SetMediaType and
 * finish with CompleteConnect, unwinding through DropConnection on failure. Connections change
 * only under the filter's lock and while the filter is stopped. A pin's reference counts go to its
 * filter.
 */
#include "dshowbase/base_pin.h"

#include <cstring>

#include "dshowbase/base_filter.h"
#include "dshowbase/critical_section.h"
#include "dshowbase/enumerators.h"

namespace dshowbase {

CBasePin::CBasePin(CBaseFilter* filter, const wchar_t* name, const wchar_t* id, PIN_DIRECTION direction)
    : filter_(filter), name_(name), id_(id), direction_(direction) {}

HRESULT STDMETHODCALLTYPE CBasePin::QueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // Only IUnknown and IPin are answered; other queries are not passed on to the filter.
    if (iid == IID_IUnknown || iid == IID_IPin) return GetInterface(static_cast<IPin*>(this), object);
    *object = nullptr;
    return E_NOINTERFACE;
}

// The counts belong to the filter, so holding any pin keeps the filter and all of its pins alive.
ULONG STDMETHODCALLTYPE CBasePin::AddRef() { return filter_->AddRef(); }
ULONG STDMETHODCALLTYPE CBasePin::Release() { return filter_->Release(); }

std::vector<MediaType> CBasePin::ConnectionCandidates(IPin* receiver, const AM_MEDIA_TYPE* pattern) {
    // A pattern that names major, sub and format type becomes the only candidate, and both type
    // lists are skipped.
    if (pattern && IsFullySpecified(*pattern)) return {MediaType(*pattern)};
    // The pin's own proposals come first and the receiver's offers follow, so the connecting pin's
    // types are tried before the peer's.
    std::vector<MediaType> candidates = ProposedMediaTypes();
    ComPtr<IEnumMediaTypes> offered;
    if (SUCCEEDED(receiver->EnumMediaTypes(offered.Put())) && offered) {
        AM_MEDIA_TYPE* type = nullptr;
        while (offered->Next(1, &type, nullptr) == S_OK) {
            candidates.emplace_back(*type);
            // MediaType has taken a deep copy, so the enumerator's task-memory type is freed
            // straight away.
            DeleteMediaType(type);
        }
    }
    if (pattern) {
        // A partial pattern filters both lists. For example, a pattern with only majortype set
        // keeps every candidate of that major type, whatever its subtype and format.
        std::erase_if(candidates, [&](const MediaType& t) { return !MediaTypeMatches(t.Get(), *pattern); });
    }
    return candidates;
}

HRESULT STDMETHODCALLTYPE CBasePin::Connect(IPin* receiver, const AM_MEDIA_TYPE* pattern) {
    if (!receiver) return E_POINTER;
    AutoLock lock(filter_->FilterLock());
    if (peer_) return VFW_E_ALREADY_CONNECTED;
    if (filter_->CurrentState() != State_Stopped) return VFW_E_NOT_STOPPED;
    HRESULT result = VFW_E_NO_ACCEPTABLE_TYPES;
    for (const MediaType& candidate : ConnectionCandidates(receiver, pattern)) {
        HRESULT hr = AttemptConnection(receiver, candidate.Get());
        if (SUCCEEDED(hr)) return S_OK;
        // Plain rejections keep the default result, and any other failure replaces it, so the last
        // such error is reported. For example, if one candidate fails with VFW_E_TYPE_NOT_ACCEPTED
        // and the next with E_OUTOFMEMORY, Connect returns E_OUTOFMEMORY. With no candidates at
        // all it returns VFW_E_NO_ACCEPTABLE_TYPES.
        if (hr != VFW_E_TYPE_NOT_ACCEPTED && hr != E_FAIL) result = hr;
    }
    return result;
}

HRESULT CBasePin::AttemptConnection(IPin* receiver, const AM_MEDIA_TYPE& type) {
    if (CheckMediaType(type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    // peer_ is set before ReceiveConnection so that this pin already reports the receiver as
    // connected if the receiver calls back into it.
    peer_ = receiver;
    HRESULT hr = receiver->ReceiveConnection(this, &type);
    if (FAILED(hr)) {
        DropConnection();
        return hr;
    }
    hr = SetMediaType(type);
    if (SUCCEEDED(hr)) hr = CompleteConnect(receiver);
    if (FAILED(hr)) {
        // The receiver has already accepted, so it is disconnected too before this side's state is
        // cleared.
        receiver->Disconnect();
        DropConnection();
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE CBasePin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
    if (!connector || !type) return E_POINTER;
    AutoLock lock(filter_->FilterLock());
    if (peer_) return VFW_E_ALREADY_CONNECTED;
    if (filter_->CurrentState() != State_Stopped) return VFW_E_NOT_STOPPED;
    PIN_DIRECTION other;
    // Direction is checked only on the receiving side. Connect relies on this check, so two pins
    // of the same direction fail here.
    if (FAILED(connector->QueryDirection(&other)) || other == direction_) return VFW_E_INVALID_DIRECTION;
    if (CheckMediaType(*type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    peer_ = connector;
    HRESULT hr = SetMediaType(*type);
    if (SUCCEEDED(hr)) hr = CompleteConnect(connector);
    if (FAILED(hr)) DropConnection();
    return hr;
}

void CBasePin::DropConnection() {
    // BreakConnect runs while peer_ and the media type are still set, so a derived class can still
    // see the connection it is tearing down.
    BreakConnect();
    peer_.Reset();
    mediaType_.Clear();
}

HRESULT STDMETHODCALLTYPE CBasePin::Disconnect() {
    AutoLock lock(filter_->FilterLock());
    if (filter_->CurrentState() != State_Stopped) return VFW_E_NOT_STOPPED;
    // Only this side is cleared; the peer keeps its connection until it is disconnected
    // separately.
    if (!peer_) return S_FALSE;
    DropConnection();
    return S_OK;
}

HRESULT CBasePin::SetMediaType(const AM_MEDIA_TYPE& type) { return mediaType_.Set(type); }

// Without the filter lock: seeking passed upstream asks for the peer from
// the streaming thread, which may hold the receive lock while the application
// thread, holding the filter lock, waits for it to stop. The peer changes
// only in the stopped state.
HRESULT STDMETHODCALLTYPE CBasePin::ConnectedTo(IPin** pin) {
    if (!pin) return E_POINTER;
    *pin = peer_.Get();
    if (!*pin) return VFW_E_NOT_CONNECTED;
    (*pin)->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::ConnectionMediaType(AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    AutoLock lock(filter_->FilterLock());
    if (!peer_) {
        *type = AM_MEDIA_TYPE{};
        return VFW_E_NOT_CONNECTED;
    }
    // The copy is deep: the caller must free its format block and pUnk, for example with
    // FreeMediaType.
    return CopyMediaType(*type, mediaType_.Get());
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryPinInfo(PIN_INFO* info) {
    if (!info) return E_POINTER;
    info->pFilter = filter_;
    // The caller owns this reference on the filter and must release it.
    filter_->AddRef();
    info->dir = direction_;
    lstrcpynW(info->achName, name_.c_str(), MAX_PIN_NAME);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryDirection(PIN_DIRECTION* result) {
    if (!result) return E_POINTER;
    *result = direction_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryId(LPWSTR* result) {
    if (!result) return E_POINTER;
    // The size includes the terminator: an id of "In" gives (2 + 1) * 2 = 6 bytes. The caller
    // frees the string with CoTaskMemFree.
    size_t bytes = (id_.size() + 1) * sizeof(wchar_t);
    *result = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*result) return E_OUTOFMEMORY;
    std::memcpy(*result, id_.c_str(), bytes);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryAccept(const AM_MEDIA_TYPE* type) {
    if (!type) return E_POINTER;
    // Any result other than S_OK from CheckMediaType, errors included, is reported as S_FALSE.
    return CheckMediaType(*type) == S_OK ? S_OK : S_FALSE;
}

HRESULT STDMETHODCALLTYPE CBasePin::EnumMediaTypes(IEnumMediaTypes** types) {
    // Each call takes a fresh snapshot of ProposedMediaTypes.
    return MakeEnumerator<MediaTypeEnumerator>(ProposedMediaTypes(), types);
}

HRESULT STDMETHODCALLTYPE CBasePin::QueryInternalConnections(IPin**, ULONG*) { return E_NOTIMPL; }

}  // namespace dshowbase
