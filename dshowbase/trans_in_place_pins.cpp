#include "dshowbase/trans_in_place_pins.h"

#include <algorithm>

#include "dshowbase/trans_in_place_filter.h"

namespace dshowbase {
namespace {

bool SameObject(IUnknown* a, IUnknown* b) {
    if (!a || !b) return false;
    ComPtr<IUnknown> identityA, identityB;
    return SUCCEEDED(a->QueryInterface(IID_IUnknown, identityA.PutVoid())) &&
           SUCCEEDED(b->QueryInterface(IID_IUnknown, identityB.PutVoid())) && identityA.Get() == identityB.Get();
}

}  // namespace

TransInPlaceInputPin::TransInPlaceInputPin(CTransInPlaceFilter* owner)
    : CBasePin(owner, L"Input", L"In", PINDIR_INPUT), owner(owner) {}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::QueryInterface(REFIID iid, void** object) {
    if (object && iid == IID_IMemInputPin) return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::QueryInterface(iid, object);
}

HRESULT TransInPlaceInputPin::CheckMediaType(const AM_MEDIA_TYPE& type) { return owner->CheckInputPinType(type); }

HRESULT TransInPlaceInputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CBasePin::SetMediaType(type);
    return FAILED(hr) ? hr : owner->SetMediaType(PINDIR_INPUT, &type);
}

void TransInPlaceInputPin::BreakConnect() {
    allocator.Reset();
    readOnly = false;
}

std::vector<MediaType> TransInPlaceInputPin::ProposedMediaTypes() {
    TransInPlaceOutputPin* out = owner->OutputPin();
    if (!out->IsConnected()) return {};
    return {MediaType(out->CurrentMediaType())};
}

HRESULT TransInPlaceInputPin::Inactive() {
    flushing = false;
    endOfStream = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::EndOfStream() { return owner->EndOfStream(); }

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::BeginFlush() {
    AutoLock lock(owner->FilterLock());
    flushing = true;
    endOfStream = false;
    return owner->OutputPin()->DeliverBeginFlush();
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::EndFlush() {
    AutoLock lock(owner->FilterLock());
    HRESULT hr = owner->OutputPin()->DeliverEndFlush();
    flushing = false;
    endOfStream = false;
    return hr;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return owner->OutputPin()->DeliverNewSegment(start, stop, rate);
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::GetAllocator(IMemAllocator** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    // Upstream writing straight into downstream's buffers keeps the whole
    // chain in place; without a downstream pin upstream brings its own.
    ComPtr<IMemInputPin> downstream = owner->OutputPin()->Receiver();
    return downstream ? downstream->GetAllocator(result) : VFW_E_NO_ALLOCATOR;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::NotifyAllocator(IMemAllocator* chosen, BOOL chosenReadOnly) {
    if (!chosen) return E_POINTER;
    AutoLock lock(owner->FilterLock());
    allocator = chosen;
    readOnly = chosenReadOnly != FALSE;
    if (owner->OutputPin()->IsConnected()) owner->OutputPin()->DecideAllocator();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) {
    if (!properties) return E_POINTER;
    ComPtr<IMemInputPin> downstream = owner->OutputPin()->Receiver();
    return downstream ? downstream->GetAllocatorRequirements(properties) : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::Receive(IMediaSample* sample) { return owner->Receive(sample); }

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
    if (!samples || !processed) return E_POINTER;
    HRESULT hr = S_OK;
    *processed = 0;
    while (*processed < count) {
        hr = Receive(samples[*processed]);
        if (hr != S_OK) break;
        ++*processed;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::ReceiveCanBlock() {
    ComPtr<IMemInputPin> downstream = owner->OutputPin()->Receiver();
    return downstream ? downstream->ReceiveCanBlock() : S_FALSE;
}

TransInPlaceOutputPin::TransInPlaceOutputPin(CTransInPlaceFilter* owner)
    : CBasePin(owner, L"Output", L"Out", PINDIR_OUTPUT), owner(owner), seeking(this, owner->InputPin()) {}

HRESULT STDMETHODCALLTYPE TransInPlaceOutputPin::QueryInterface(REFIID iid, void** object) {
    if (object && iid == IID_IMediaSeeking) return GetInterface(&seeking, object);
    return CBasePin::QueryInterface(iid, object);
}

HRESULT TransInPlaceOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type) { return owner->CheckOutputPinType(type); }

HRESULT TransInPlaceOutputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CBasePin::SetMediaType(type);
    return FAILED(hr) ? hr : owner->SetMediaType(PINDIR_OUTPUT, &type);
}

std::vector<MediaType> TransInPlaceOutputPin::ProposedMediaTypes() {
    TransInPlaceInputPin* in = owner->InputPin();
    if (in->IsConnected()) return {MediaType(in->CurrentMediaType())};
    std::vector<MediaType> types;
    AM_MEDIA_TYPE type{};
    for (int position = 0; owner->GetMediaType(position, &type) == S_OK; ++position) {
        types.emplace_back(type);
        FreeMediaType(type);
    }
    return types;
}

HRESULT TransInPlaceOutputPin::CompleteConnect(IPin* peer) {
    HRESULT hr = peer->QueryInterface(IID_IMemInputPin, receiver.PutVoid());
    if (FAILED(hr)) return VFW_E_NO_TRANSPORT;
    return DecideAllocator();
}

void TransInPlaceOutputPin::BreakConnect() {
    receiver.Reset();
    ownAllocator.Reset();
    inPlace = false;
}

HRESULT TransInPlaceOutputPin::DecideAllocator() {
    TransInPlaceInputPin* in = owner->InputPin();
    IMemAllocator* upstream = in->Allocator();
    if (upstream && !in->ReadOnly() && SUCCEEDED(receiver->NotifyAllocator(upstream, FALSE))) {
        ownAllocator.Reset();
        inPlace = true;
        return S_OK;
    }
    inPlace = false;
    return PrepareOwnAllocator();
}

HRESULT TransInPlaceOutputPin::PrepareOwnAllocator() {
    // Downstream may offer back the allocator it was handed before, which is
    // upstream's: copies into the buffers being copied from would wait for ever.
    IMemAllocator* source = owner->InputPin()->Allocator();
    ComPtr<IMemAllocator> allocator;
    if (FAILED(receiver->GetAllocator(allocator.Put())) || !allocator || SameObject(allocator.Get(), source)) {
        HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                      allocator.PutVoid());
        if (FAILED(hr)) return hr;
    }
    // Copies must hold whatever upstream's buffers hold and satisfy downstream.
    ALLOCATOR_PROPERTIES wanted{};
    receiver->GetAllocatorRequirements(&wanted);
    ALLOCATOR_PROPERTIES upstream{};
    if (source) source->GetProperties(&upstream);
    wanted.cBuffers = std::max({wanted.cBuffers, upstream.cBuffers, 1L});
    wanted.cbBuffer = std::max({wanted.cbBuffer, upstream.cbBuffer + upstream.cbPrefix, 1L});
    wanted.cbAlign = std::max({wanted.cbAlign, upstream.cbAlign, 1L});
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&wanted, &actual);
    if (SUCCEEDED(hr)) hr = receiver->NotifyAllocator(allocator.Get(), FALSE);
    if (FAILED(hr)) return hr;
    ownAllocator = allocator;
    return S_OK;
}

HRESULT TransInPlaceOutputPin::Active() { return ownAllocator ? ownAllocator->Commit() : S_OK; }

HRESULT TransInPlaceOutputPin::Inactive() { return ownAllocator ? ownAllocator->Decommit() : S_OK; }

HRESULT TransInPlaceOutputPin::GetDeliveryBuffer(IMediaSample** sample) {
    if (!ownAllocator) return VFW_E_NO_ALLOCATOR;
    return ownAllocator->GetBuffer(sample, nullptr, nullptr, 0);
}

HRESULT TransInPlaceOutputPin::Deliver(IMediaSample* sample) {
    return receiver ? receiver->Receive(sample) : VFW_E_NOT_CONNECTED;
}

HRESULT TransInPlaceOutputPin::DeliverEndOfStream() {
    IPin* peer = Peer();
    return peer ? peer->EndOfStream() : S_OK;
}

HRESULT TransInPlaceOutputPin::DeliverBeginFlush() {
    IPin* peer = Peer();
    return peer ? peer->BeginFlush() : S_OK;
}

HRESULT TransInPlaceOutputPin::DeliverEndFlush() {
    IPin* peer = Peer();
    return peer ? peer->EndFlush() : S_OK;
}

HRESULT TransInPlaceOutputPin::DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    IPin* peer = Peer();
    return peer ? peer->NewSegment(start, stop, rate) : S_OK;
}

}  // namespace dshowbase
