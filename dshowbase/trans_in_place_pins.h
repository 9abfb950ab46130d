// The two pins of a CTransInPlaceFilter. The input pin takes samples and
// stream notifications and hands them to the filter; the output pin delivers
// downstream and negotiates the allocator so that samples are changed in the
// buffers upstream filled whenever downstream accepts them.
#pragma once
#include <windows.h>

#include <atomic>

#include "dshowbase/base_pin.h"
#include "dshowbase/dshow_types.h"
#include "dshowbase/seeking_pass_through.h"

namespace dshowbase {

class CTransInPlaceFilter;

class TransInPlaceInputPin final : public CBasePin, public IMemInputPin {
public:
    explicit TransInPlaceInputPin(CTransInPlaceFilter* owner);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return CBasePin::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return CBasePin::Release(); }

    HRESULT STDMETHODCALLTYPE EndOfStream() override;
    HRESULT STDMETHODCALLTYPE BeginFlush() override;
    HRESULT STDMETHODCALLTYPE EndFlush() override;
    HRESULT STDMETHODCALLTYPE NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    // IMemInputPin
    HRESULT STDMETHODCALLTYPE GetAllocator(IMemAllocator** allocator) override;
    HRESULT STDMETHODCALLTYPE NotifyAllocator(IMemAllocator* allocator, BOOL readOnly) override;
    HRESULT STDMETHODCALLTYPE GetAllocatorRequirements(ALLOCATOR_PROPERTIES* properties) override;
    HRESULT STDMETHODCALLTYPE Receive(IMediaSample* sample) override;
    HRESULT STDMETHODCALLTYPE ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    HRESULT STDMETHODCALLTYPE ReceiveCanBlock() override;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE& type) override;
    void BreakConnect() override;
    std::vector<MediaType> ProposedMediaTypes() override;
    HRESULT Inactive() override;

    // The allocator upstream chose, and whether its samples are read-only.
    IMemAllocator* Allocator() const { return allocator_.Get(); }
    bool ReadOnly() const { return readOnly_; }
    // Samples are refused while flushing and after end of stream.
    bool Flushing() const { return flushing_; }
    bool AtEndOfStream() const { return endOfStream_; }
    void SetEndOfStream() { endOfStream_ = true; }

private:
    CTransInPlaceFilter* const owner_;
    ComPtr<IMemAllocator> allocator_;
    bool readOnly_ = false;
    std::atomic<bool> flushing_{false};
    std::atomic<bool> endOfStream_{false};
};

class TransInPlaceOutputPin final : public CBasePin {
public:
    explicit TransInPlaceOutputPin(CTransInPlaceFilter* owner);

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;

    HRESULT CheckMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT SetMediaType(const AM_MEDIA_TYPE& type) override;
    HRESULT CompleteConnect(IPin* receiver) override;
    void BreakConnect() override;
    std::vector<MediaType> ProposedMediaTypes() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Offers upstream's allocator downstream; falls back to an allocator of
    // this pin, into whose buffers samples are then copied.
    HRESULT DecideAllocator();
    // True when received samples go downstream themselves, false when they
    // are copied into a buffer of this pin's allocator first.
    bool InPlace() const { return inPlace_; }
    HRESULT GetDeliveryBuffer(IMediaSample** sample);
    // The downstream pin's IMemInputPin while connected.
    IMemInputPin* Receiver() const { return receiver_.Get(); }

    HRESULT Deliver(IMediaSample* sample);
    HRESULT DeliverEndOfStream();
    HRESULT DeliverBeginFlush();
    HRESULT DeliverEndFlush();
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);

private:
    HRESULT PrepareOwnAllocator();

    CTransInPlaceFilter* const owner_;
    SeekingPassThrough seeking_;
    ComPtr<IMemInputPin> receiver_;
    ComPtr<IMemAllocator> ownAllocator_;
    bool inPlace_ = false;
};

}  // namespace dshowbase
