// A filter with one input and one output pin of the same media type that
// changes each sample in place and sends it on. Derived filters supply the
// hooks: type checks, the agreed type, streaming start and stop, and the
// transform of one sample.
#pragma once
#include <windows.h>

#include <memory>

#include "dshowbase/base_filter.h"
#include "dshowbase/dshow_types.h"
#include "dshowbase/trans_in_place_pins.h"

namespace dshowbase {

class CTransInPlaceFilter : public CBaseFilter {
public:
    CTransInPlaceFilter(const char* name, IUnknown* outer, const CLSID& clsid, HRESULT* result);
    ~CTransInPlaceFilter() override;

    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;

    // Hooks. CheckInputType is asked for every type either pin is offered.
    virtual HRESULT CheckInputType(const AM_MEDIA_TYPE* type) = 0;
    virtual HRESULT CheckTransform(const AM_MEDIA_TYPE* input, const AM_MEDIA_TYPE* output);
    // Types the output pin proposes while its input is unconnected.
    virtual HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type);
    // Called with the agreed type when either pin's connection type is fixed.
    virtual HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type);
    // Called leaving and entering the stopped state with both pins connected,
    // under the filter and receive locks.
    virtual HRESULT StartStreaming();
    virtual HRESULT StopStreaming();
    // Called for every sample on the streaming thread under the receive lock.
    // S_FALSE drops the sample; a failure aborts the stream.
    virtual HRESULT Transform(IMediaSample* sample) = 0;

    int GetPinCount() override { return 2; }
    CBasePin* GetPin(int index) override;
    TransInPlaceInputPin* InputPin() const { return input_.get(); }
    TransInPlaceOutputPin* OutputPin() const { return output_.get(); }

    // From the pins.
    HRESULT CheckInputPinType(const AM_MEDIA_TYPE& type);
    HRESULT CheckOutputPinType(const AM_MEDIA_TYPE& type);
    HRESULT Receive(IMediaSample* sample);
    HRESULT EndOfStream();

protected:
    CritSec receiveLock_;  // held while a sample or end of stream is processed

private:
    HRESULT CopySample(IMediaSample* source, IMediaSample** copy);

    std::unique_ptr<TransInPlaceInputPin> input_;
    std::unique_ptr<TransInPlaceOutputPin> output_;
    bool streaming_ = false;
    bool endOfStreamDelivered_ = false;
};

}  // namespace dshowbase
