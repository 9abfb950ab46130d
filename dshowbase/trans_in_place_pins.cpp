/*
 * Implements both pins of the in-place filter: the input pin hands samples and end of stream to
 * the filter, passes flushes and segments through the output pin, and answers allocator questions
 * by asking downstream. The allocator is chosen in two places: upstream's NotifyAllocator records
 * its allocator on the input pin and, if the output is connected, reruns DecideAllocator, which
 * CompleteConnect on the output also runs. DecideAllocator offers upstream's allocator downstream;
 * if that fails, PrepareOwnAllocator sets up one that samples are copied into. Each pin proposes
 * the other pin's current type, so both connections carry one type.
 */
#include "dshowbase/trans_in_place_pins.h"

#include <algorithm>

#include "dshowbase/trans_in_place_filter.h"

namespace dshowbase {
namespace {

// Compares COM identity: two pointers name one object only when both answer IUnknown with the same
// pointer; a null on either side never matches.
bool SameObject(IUnknown* a, IUnknown* b) {
    if (!a || !b) return false;
    ComPtr<IUnknown> identityA, identityB;
    return SUCCEEDED(a->QueryInterface(IID_IUnknown, identityA.PutVoid())) &&
           SUCCEEDED(b->QueryInterface(IID_IUnknown, identityB.PutVoid())) && identityA.Get() == identityB.Get();
}

}  // namespace

TransInPlaceInputPin::TransInPlaceInputPin(CTransInPlaceFilter* owner)
    : CBasePin(owner, L"Input", L"In", PINDIR_INPUT), owner_(owner) {}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::QueryInterface(REFIID iid, void** object) {
    // Only IMemInputPin is added here; every other interface, and a null out pointer, is left to
    // CBasePin.
    if (object && iid == IID_IMemInputPin) return GetInterface(static_cast<IMemInputPin*>(this), object);
    return CBasePin::QueryInterface(iid, object);
}

HRESULT TransInPlaceInputPin::CheckMediaType(const AM_MEDIA_TYPE& type) { return owner_->CheckInputPinType(type); }

HRESULT TransInPlaceInputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CBasePin::SetMediaType(type);
    // The filter's hook hears of a type only after the base pin accepted it.
    return FAILED(hr) ? hr : owner_->SetMediaType(PINDIR_INPUT, &type);
}

void TransInPlaceInputPin::BreakConnect() {
    // Dropping upstream's allocator means a later DecideAllocator cannot choose in-place delivery
    // until upstream names one again.
    allocator_.Reset();
    readOnly_ = false;
}

std::vector<MediaType> TransInPlaceInputPin::ProposedMediaTypes() {
    TransInPlaceOutputPin* out = owner_->OutputPin();
    // With the output unconnected nothing is proposed and the choice is left to upstream.
    if (!out->IsConnected()) return {};
    return {MediaType(out->CurrentMediaType())};
}

HRESULT TransInPlaceInputPin::Inactive() {
    // Clearing both marks lets the next run accept samples again.
    flushing_ = false;
    endOfStream_ = false;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::EndOfStream() { return owner_->EndOfStream(); }

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::BeginFlush() {
    AutoLock lock(owner_->FilterLock());
    // Set before the flush goes downstream, so Receive drops samples from here on; EndFlush clears
    // it only after downstream's flush has ended.
    flushing_ = true;
    endOfStream_ = false;
    return owner_->OutputPin()->DeliverBeginFlush();
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::EndFlush() {
    AutoLock lock(owner_->FilterLock());
    HRESULT hr = owner_->OutputPin()->DeliverEndFlush();
    flushing_ = false;
    endOfStream_ = false;
    return hr;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) {
    return owner_->OutputPin()->DeliverNewSegment(start, stop, rate);
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::GetAllocator(IMemAllocator** result) {
    if (!result) return E_POINTER;
    *result = nullptr;
    // Upstream writing straight into downstream's buffers keeps the whole
    // chain in place; without a downstream pin upstream brings its own.
    ComPtr<IMemInputPin> downstream = owner_->OutputPin()->Receiver();
    return downstream ? downstream->GetAllocator(result) : VFW_E_NO_ALLOCATOR;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::NotifyAllocator(IMemAllocator* chosen, BOOL chosenReadOnly) {
    if (!chosen) return E_POINTER;
    AutoLock lock(owner_->FilterLock());
    allocator_ = chosen;
    // A read-only allocator rules out in-place delivery in DecideAllocator.
    readOnly_ = chosenReadOnly != FALSE;
    // A new upstream allocator while downstream is connected decides again whether the chain can
    // stay in place.
    if (owner_->OutputPin()->IsConnected()) owner_->OutputPin()->DecideAllocator();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) {
    if (!properties) return E_POINTER;
    // Upstream sizes its buffers for downstream's needs, since in-place samples end up there.
    ComPtr<IMemInputPin> downstream = owner_->OutputPin()->Receiver();
    return downstream ? downstream->GetAllocatorRequirements(properties) : E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::Receive(IMediaSample* sample) { return owner_->Receive(sample); }

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
    if (!samples || !processed) return E_POINTER;
    HRESULT hr = S_OK;
    *processed = 0;
    // Stops at the first sample not answered S_OK and returns that answer; processed counts the
    // samples taken before it. Example: three samples with the second refused give processed 1.
    while (*processed < count) {
        hr = Receive(samples[*processed]);
        if (hr != S_OK) break;
        ++*processed;
    }
    return hr;
}

HRESULT STDMETHODCALLTYPE TransInPlaceInputPin::ReceiveCanBlock() {
    ComPtr<IMemInputPin> downstream = owner_->OutputPin()->Receiver();
    // Without downstream nothing can block here, so the answer is S_FALSE.
    return downstream ? downstream->ReceiveCanBlock() : S_FALSE;
}

TransInPlaceOutputPin::TransInPlaceOutputPin(CTransInPlaceFilter* owner)
    : CBasePin(owner, L"Output", L"Out", PINDIR_OUTPUT), owner_(owner), seeking_(this, owner->InputPin()) {}

HRESULT STDMETHODCALLTYPE TransInPlaceOutputPin::QueryInterface(REFIID iid, void** object) {
    // IMediaSeeking comes from the member pass-through, whose reference counting goes to this pin.
    if (object && iid == IID_IMediaSeeking) return GetInterface(&seeking_, object);
    return CBasePin::QueryInterface(iid, object);
}

HRESULT TransInPlaceOutputPin::CheckMediaType(const AM_MEDIA_TYPE& type) { return owner_->CheckOutputPinType(type); }

HRESULT TransInPlaceOutputPin::SetMediaType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CBasePin::SetMediaType(type);
    return FAILED(hr) ? hr : owner_->SetMediaType(PINDIR_OUTPUT, &type);
}

std::vector<MediaType> TransInPlaceOutputPin::ProposedMediaTypes() {
    TransInPlaceInputPin* in = owner_->InputPin();
    // A connected input's type is the only proposal; otherwise the filter's GetMediaType is asked
    // from position 0 until it returns anything but S_OK, and each filled type is freed after its
    // entry is made.
    if (in->IsConnected()) return {MediaType(in->CurrentMediaType())};
    std::vector<MediaType> types;
    AM_MEDIA_TYPE type{};
    for (int position = 0; owner_->GetMediaType(position, &type) == S_OK; ++position) {
        types.emplace_back(type);
        FreeMediaType(type);
    }
    return types;
}

HRESULT TransInPlaceOutputPin::CompleteConnect(IPin* peer) {
    HRESULT hr = peer->QueryInterface(IID_IMemInputPin, receiver_.PutVoid());
    // A downstream pin without IMemInputPin cannot take samples.
    if (FAILED(hr)) return VFW_E_NO_TRANSPORT;
    return DecideAllocator();
}

void TransInPlaceOutputPin::BreakConnect() {
    receiver_.Reset();
    ownAllocator_.Reset();
    // After a disconnect, samples are treated as copies until the next negotiation.
    inPlace_ = false;
}

HRESULT TransInPlaceOutputPin::DecideAllocator() {
    TransInPlaceInputPin* in = owner_->InputPin();
    IMemAllocator* upstream = in->Allocator();
    // In place needs three things: upstream has named an allocator, its buffers are writable, and
    // downstream accepts that same allocator.
    if (upstream && !in->ReadOnly() && SUCCEEDED(receiver_->NotifyAllocator(upstream, FALSE))) {
        ownAllocator_.Reset();
        inPlace_ = true;
        return S_OK;
    }
    inPlace_ = false;
    return PrepareOwnAllocator();
}

HRESULT TransInPlaceOutputPin::PrepareOwnAllocator() {
    // Downstream may offer back the allocator it was handed before, which is
    // upstream's: copies into the buffers being copied from would wait for ever.
    IMemAllocator* source = owner_->InputPin()->Allocator();
    ComPtr<IMemAllocator> allocator;
    // A failing, empty or upstream-owned answer from downstream is replaced by a fresh in-process
    // memory allocator.
    if (FAILED(receiver_->GetAllocator(allocator.Put())) || !allocator || SameObject(allocator.Get(), source)) {
        HRESULT hr = CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                                      allocator.PutVoid());
        if (FAILED(hr)) return hr;
    }
    // Copies must hold whatever upstream's buffers hold and satisfy downstream.
    ALLOCATOR_PROPERTIES wanted{};
    receiver_->GetAllocatorRequirements(&wanted);
    ALLOCATOR_PROPERTIES upstream{};
    if (source) source->GetProperties(&upstream);
    // Each property takes the largest of downstream's request, upstream's value and 1. Example:
    // downstream asks 2 buffers of 4096 and upstream has 4 of 8000 with prefix 16, giving 4
    // buffers of 8016 bytes.
    wanted.cBuffers = std::max({wanted.cBuffers, upstream.cBuffers, 1L});
    wanted.cbBuffer = std::max({wanted.cbBuffer, upstream.cbBuffer + upstream.cbPrefix, 1L});
    wanted.cbAlign = std::max({wanted.cbAlign, upstream.cbAlign, 1L});
    ALLOCATOR_PROPERTIES actual{};
    HRESULT hr = allocator->SetProperties(&wanted, &actual);
    // Downstream hears of the allocator only after its properties are set; ownAllocator_ changes
    // only on full success.
    if (SUCCEEDED(hr)) hr = receiver_->NotifyAllocator(allocator.Get(), FALSE);
    if (FAILED(hr)) return hr;
    ownAllocator_ = allocator;
    return S_OK;
}

// Only a copy allocator is committed or decommitted; in place, this pin commits nothing.
HRESULT TransInPlaceOutputPin::Active() { return ownAllocator_ ? ownAllocator_->Commit() : S_OK; }

HRESULT TransInPlaceOutputPin::Inactive() { return ownAllocator_ ? ownAllocator_->Decommit() : S_OK; }

HRESULT TransInPlaceOutputPin::GetDeliveryBuffer(IMediaSample** sample) {
    // Buffers come only from the copy allocator, which exists only when copying.
    if (!ownAllocator_) return VFW_E_NO_ALLOCATOR;
    return ownAllocator_->GetBuffer(sample, nullptr, nullptr, 0);
}

HRESULT TransInPlaceOutputPin::Deliver(IMediaSample* sample) {
    // Downstream's answer to Receive becomes the answer of the filter's Receive.
    return receiver_ ? receiver_->Receive(sample) : VFW_E_NOT_CONNECTED;
}

HRESULT TransInPlaceOutputPin::DeliverEndOfStream() {
    IPin* peer = Peer();
    // With no peer, each Deliver method quietly succeeds.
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
