#include "dshowbase/trans_in_place_filter.h"

#include <cstring>

namespace dshowbase {

CTransInPlaceFilter::CTransInPlaceFilter(const char* name, IUnknown* outer, const CLSID& clsid, HRESULT*)
    : CBaseFilter(name, outer, clsid),
      input(std::make_unique<TransInPlaceInputPin>(this)),
      output(std::make_unique<TransInPlaceOutputPin>(this)) {}

CTransInPlaceFilter::~CTransInPlaceFilter() = default;

CBasePin* CTransInPlaceFilter::GetPin(int index) {
    if (index == 0) return input.get();
    if (index == 1) return output.get();
    return nullptr;
}

HRESULT CTransInPlaceFilter::CheckTransform(const AM_MEDIA_TYPE*, const AM_MEDIA_TYPE*) { return S_OK; }
HRESULT CTransInPlaceFilter::GetMediaType(int, AM_MEDIA_TYPE*) { return E_UNEXPECTED; }
HRESULT CTransInPlaceFilter::SetMediaType(PIN_DIRECTION, const AM_MEDIA_TYPE*) { return S_OK; }
HRESULT CTransInPlaceFilter::StartStreaming() { return S_OK; }
HRESULT CTransInPlaceFilter::StopStreaming() { return S_OK; }

// Both pins carry one type. A type that differs from the other pin's current
// one is acceptable only when the other side could take it as well (the graph
// then reconnects that side).
HRESULT CTransInPlaceFilter::CheckInputPinType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CheckInputType(&type);
    if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    if (output->IsConnected() && !MediaTypesEqual(type, output->CurrentMediaType())) {
        if (output->Peer()->QueryAccept(&type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CTransInPlaceFilter::CheckOutputPinType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CheckInputType(&type);
    if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    if (!input->IsConnected()) return S_OK;
    const AM_MEDIA_TYPE& current = input->CurrentMediaType();
    if (!MediaTypesEqual(type, current) && input->Peer()->QueryAccept(&type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    hr = CheckTransform(&current, &type);
    return hr == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT STDMETHODCALLTYPE CTransInPlaceFilter::Pause() {
    AutoLock lock(filterLock);
    if (state == State_Stopped) {
        if (input->IsConnected() && output->IsConnected()) {
            HRESULT hr = output->Active();
            if (FAILED(hr)) return hr;
            {
                AutoLock streamingLock(receiveLock);
                hr = StartStreaming();
            }
            if (FAILED(hr)) {
                output->Inactive();
                return hr;
            }
            streaming = true;
        } else if (output->IsConnected() && !endOfStreamDelivered) {
            // Nothing will ever arrive: let downstream finish instead of waiting.
            output->DeliverEndOfStream();
            endOfStreamDelivered = true;
        }
    }
    state = State_Paused;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTransInPlaceFilter::Stop() {
    AutoLock lock(filterLock);
    if (state == State_Stopped) return S_OK;
    // Refuse further samples and free a streaming thread waiting for a buffer
    // before waiting for the sample in progress.
    input->Inactive();
    output->Inactive();
    AutoLock streamingLock(receiveLock);
    if (streaming) {
        StopStreaming();
        streaming = false;
    }
    state = State_Stopped;
    endOfStreamDelivered = false;
    return S_OK;
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* sample) {
    if (!sample) return E_POINTER;
    AutoLock lock(receiveLock);
    if (state == State_Stopped) return VFW_E_WRONG_STATE;
    if (input->Flushing()) return S_FALSE;
    if (input->AtEndOfStream()) return VFW_E_SAMPLE_REJECTED_EOS;
    if (!output->IsConnected()) return S_OK;
    ComPtr<IMediaSample> work(sample);
    if (!output->InPlace()) {
        HRESULT hr = CopySample(sample, work.Put());
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = Transform(work.Get());
    if (FAILED(hr)) {
        NotifyEvent(EC_ERRORABORT, hr, 0);
        return hr;
    }
    if (hr == S_FALSE) return S_OK;
    return output->Deliver(work.Get());
}

HRESULT CTransInPlaceFilter::CopySample(IMediaSample* source, IMediaSample** copy) {
    HRESULT hr = output->GetDeliveryBuffer(copy);
    if (FAILED(hr)) return hr;
    IMediaSample* target = *copy;
    long length = source->GetActualDataLength();
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    if (length > target->GetSize() || FAILED(source->GetPointer(&from)) || FAILED(target->GetPointer(&to))) {
        return E_UNEXPECTED;
    }
    std::memcpy(to, from, length);
    target->SetActualDataLength(length);
    REFERENCE_TIME start = 0, stop = 0;
    hr = source->GetTime(&start, &stop);
    if (hr == S_OK) {
        target->SetTime(&start, &stop);
    } else if (hr == VFW_S_NO_STOP_TIME) {
        target->SetTime(&start, nullptr);
    }
    LONGLONG mediaStart = 0, mediaStop = 0;
    if (source->GetMediaTime(&mediaStart, &mediaStop) == S_OK) target->SetMediaTime(&mediaStart, &mediaStop);
    target->SetSyncPoint(source->IsSyncPoint() == S_OK);
    target->SetDiscontinuity(source->IsDiscontinuity() == S_OK);
    target->SetPreroll(source->IsPreroll() == S_OK);
    AM_MEDIA_TYPE* changed = nullptr;
    if (source->GetMediaType(&changed) == S_OK && changed) {
        target->SetMediaType(changed);
        DeleteMediaType(changed);
    }
    return S_OK;
}

HRESULT CTransInPlaceFilter::EndOfStream() {
    AutoLock lock(receiveLock);
    if (input->Flushing()) return S_FALSE;
    input->SetEndOfStream();
    return output->DeliverEndOfStream();
}

}  // namespace dshowbase
