/*
 * Runs the filter side of an in-place transform: the pins hand type checks, samples and end of
 * stream to this class, which matches types against the other pin, drives streaming across Pause
 * and Stop, and processes each sample. filterLock_ guards state changes and receiveLock_ guards a
 * sample or end of stream in progress; Stop takes the filter lock before the receive lock. A
 * sample is changed in upstream's buffer when the output pin negotiated in-place delivery, and
 * otherwise in a copy made in a buffer of the output pin's allocator.
 */
#include "dshowbase/trans_in_place_filter.h"

#include <cstring>

namespace dshowbase {

// The result parameter is ignored. The output pin's constructor reads InputPin(), so input_ must
// be declared, and therefore built, before output_.
CTransInPlaceFilter::CTransInPlaceFilter(const char* name, IUnknown* outer, const CLSID& clsid, HRESULT*)
    : CBaseFilter(name, outer, clsid),
      input_(std::make_unique<TransInPlaceInputPin>(this)),
      output_(std::make_unique<TransInPlaceOutputPin>(this)) {}

CTransInPlaceFilter::~CTransInPlaceFilter() = default;

// Index 0 is the input pin and 1 the output pin, matching GetPinCount's 2; any other index,
// negative ones included, yields null.
CBasePin* CTransInPlaceFilter::GetPin(int index) {
    if (index == 0) return input_.get();
    if (index == 1) return output_.get();
    return nullptr;
}

HRESULT CTransInPlaceFilter::CheckTransform(const AM_MEDIA_TYPE*, const AM_MEDIA_TYPE*) { return S_OK; }
// E_UNEXPECTED ends the output pin's type enumeration at position 0, so by default nothing is
// proposed.
HRESULT CTransInPlaceFilter::GetMediaType(int, AM_MEDIA_TYPE*) { return E_UNEXPECTED; }
HRESULT CTransInPlaceFilter::SetMediaType(PIN_DIRECTION, const AM_MEDIA_TYPE*) { return S_OK; }
HRESULT CTransInPlaceFilter::StartStreaming() { return S_OK; }
HRESULT CTransInPlaceFilter::StopStreaming() { return S_OK; }

// Both pins carry one type. A type that differs from the other pin's current
// one is acceptable only when the other side could take it as well (the graph
// then reconnects that side).
HRESULT CTransInPlaceFilter::CheckInputPinType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CheckInputType(&type);
    // Only S_OK accepts: S_FALSE or any other success code from the hook is a refusal, and
    // failures pass through unchanged.
    if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    // Example: output connected with type A and input offered B; B is accepted only if the
    // downstream peer's QueryAccept(B) returns S_OK.
    if (output_->IsConnected() && !MediaTypesEqual(type, output_->CurrentMediaType())) {
        if (output_->Peer()->QueryAccept(&type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    }
    return S_OK;
}

HRESULT CTransInPlaceFilter::CheckOutputPinType(const AM_MEDIA_TYPE& type) {
    HRESULT hr = CheckInputType(&type);
    if (hr != S_OK) return FAILED(hr) ? hr : VFW_E_TYPE_NOT_ACCEPTED;
    // With no input connection there is nothing to match, so the hook's answer alone decides.
    if (!input_->IsConnected()) return S_OK;
    const AM_MEDIA_TYPE& current = input_->CurrentMediaType();
    if (!MediaTypesEqual(type, current) && input_->Peer()->QueryAccept(&type) != S_OK) return VFW_E_TYPE_NOT_ACCEPTED;
    // CheckTransform gets the input's current type as input and the offered type as output; any
    // answer other than S_OK refuses.
    hr = CheckTransform(&current, &type);
    return hr == S_OK ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT STDMETHODCALLTYPE CTransInPlaceFilter::Pause() {
    AutoLock lock(filterLock_);
    // Only the move out of Stopped does work; Pause from Paused or Running just sets the state.
    if (state_ == State_Stopped) {
        if (input_->IsConnected() && output_->IsConnected()) {
            // The copy allocator is committed before streaming starts and decommitted again if
            // StartStreaming fails.
            HRESULT hr = output_->Active();
            if (FAILED(hr)) return hr;
            {
                // Under the receive lock StartStreaming cannot overlap Receive or EndOfStream.
                AutoLock streamingLock(receiveLock_);
                hr = StartStreaming();
            }
            if (FAILED(hr)) {
                output_->Inactive();
                return hr;
            }
            // streaming_ records that StopStreaming is owed; Stop calls it only then.
            streaming_ = true;
        } else if (output_->IsConnected() && !endOfStreamDelivered_) {
            // Nothing will ever arrive: let downstream finish instead of waiting.
            output_->DeliverEndOfStream();
            endOfStreamDelivered_ = true;
        }
    }
    state_ = State_Paused;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTransInPlaceFilter::Stop() {
    AutoLock lock(filterLock_);
    // Stopping twice does nothing.
    if (state_ == State_Stopped) return S_OK;
    // Refuse further samples and free a streaming thread waiting for a buffer
    // before waiting for the sample in progress.
    input_->Inactive();
    output_->Inactive();
    // Taking the receive lock waits for a Receive or EndOfStream already running, so StopStreaming
    // never runs during a transform.
    AutoLock streamingLock(receiveLock_);
    if (streaming_) {
        StopStreaming();
        streaming_ = false;
    }
    state_ = State_Stopped;
    // Cleared so that the next Pause with an unconnected input sends end of stream again.
    endOfStreamDelivered_ = false;
    return S_OK;
}

HRESULT CTransInPlaceFilter::Receive(IMediaSample* sample) {
    if (!sample) return E_POINTER;
    AutoLock lock(receiveLock_);
    // Checked in order: stopped is an error, flushing drops the sample with S_FALSE, after end of
    // stream it is rejected, and with no output connection it is taken and discarded.
    if (state_ == State_Stopped) return VFW_E_WRONG_STATE;
    if (input_->Flushing()) return S_FALSE;
    if (input_->AtEndOfStream()) return VFW_E_SAMPLE_REJECTED_EOS;
    if (!output_->IsConnected()) return S_OK;
    ComPtr<IMediaSample> work(sample);
    // When not in place, work is replaced by a copy from the output allocator, so Transform
    // changes and Deliver sends the buffer that goes downstream.
    if (!output_->InPlace()) {
        HRESULT hr = CopySample(sample, work.Put());
        if (FAILED(hr)) return hr;
    }
    HRESULT hr = Transform(work.Get());
    if (FAILED(hr)) {
        // A failed transform is also reported to the graph as EC_ERRORABORT.
        NotifyEvent(EC_ERRORABORT, hr, 0);
        return hr;
    }
    // S_FALSE drops the sample but tells upstream all is well, so the stream goes on.
    if (hr == S_FALSE) return S_OK;
    return output_->Deliver(work.Get());
}

HRESULT CTransInPlaceFilter::CopySample(IMediaSample* source, IMediaSample** copy) {
    HRESULT hr = output_->GetDeliveryBuffer(copy);
    if (FAILED(hr)) return hr;
    IMediaSample* target = *copy;
    long length = source->GetActualDataLength();
    BYTE* from = nullptr;
    BYTE* to = nullptr;
    // Example: 5000 bytes into a 4096-byte buffer gives E_UNEXPECTED, as does either pointer being
    // unavailable.
    if (length > target->GetSize() || FAILED(source->GetPointer(&from)) || FAILED(target->GetPointer(&to))) {
        return E_UNEXPECTED;
    }
    std::memcpy(to, from, length);
    target->SetActualDataLength(length);
    REFERENCE_TIME start = 0, stop = 0;
    hr = source->GetTime(&start, &stop);
    // VFW_S_NO_STOP_TIME carries only a start time; any other result leaves the copy without
    // times.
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
    // A type change on the incoming sample travels with the copy; the type the sample handed out
    // is freed here.
    if (source->GetMediaType(&changed) == S_OK && changed) {
        target->SetMediaType(changed);
        DeleteMediaType(changed);
    }
    return S_OK;
}

HRESULT CTransInPlaceFilter::EndOfStream() {
    AutoLock lock(receiveLock_);
    // End of stream while flushing is dropped; otherwise the input is marked so later samples are
    // rejected, and end of stream goes downstream under the receive lock, after any sample in
    // progress.
    if (input_->Flushing()) return S_FALSE;
    input_->SetEndOfStream();
    return output_->DeliverEndOfStream();
}

}  // namespace dshowbase
