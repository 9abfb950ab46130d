/*
 * Accepts only 16-bit PCM or 32-bit float audio with one or two channels, and keeps the negotiated
 * wave format from SetMediaType. Transform holds stateLock_ and sends each buffer through
 * ProcessFloat or ProcessPcm into ProcessFrames. ProcessFrames splits the samples into the two
 * float work buffers, lets the host process them and joins the result back into the same memory.
 * Float buffers first get their due automation events. The other members answer interface queries,
 * property-page requests and the host's questions about block mode, editor size and repainting.
 */
#include "adapter/filter/adapter_filter.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "adapter/filter/filter_setup.h"
#include "adapter/filter/sample_conversion.h"
#include "adapter/registration/module_state.h"

namespace ambrel {

using dshowbase::AutoLock;

// The copy is capped at sizeof(WAVEFORMATEX), so a 16-byte PCM block fills everything up to
// wBitsPerSample and leaves cbSize at 0.
bool ReadWaveFormat(const AM_MEDIA_TYPE& type, WAVEFORMATEX& result) {
    // The fields up to wBitsPerSample; cbSize may be missing from a PCM block.
    constexpr ULONG kMinimumBlock = offsetof(WAVEFORMATEX, cbSize);
    if (!type.pbFormat || type.cbFormat < kMinimumBlock) return false;
    // Zeroing first makes every field past a short block read as 0 and not as stale data.
    result = WAVEFORMATEX{};
    std::memcpy(&result, type.pbFormat, std::min<ULONG>(type.cbFormat, sizeof result));
    // Without a full WAVEFORMATEXTENSIBLE the tag stays WAVE_FORMAT_EXTENSIBLE, and CheckInputType
    // then refuses it.
    if (result.wFormatTag == WAVE_FORMAT_EXTENSIBLE && type.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE)) {
        const GUID& sub = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat)->SubFormat;
        // Sub-formats that stand for a plain tag: {tag-0000-0010-8000-00AA00389B71}.
        static constexpr BYTE kTagGuidTail[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        // Data1 must fit in a WORD before it can become the tag.
        if (sub.Data1 <= 0xFFFF && sub.Data2 == 0 && sub.Data3 == 0x10 &&
            std::memcmp(sub.Data4, kTagGuidTail, sizeof kTagGuidTail) == 0) {
            result.wFormatTag = static_cast<WORD>(sub.Data1);
        }
    }
    // An unknown tag still returns true; callers judge the tag themselves.
    return true;
}

AdapterFilter::AdapterFilter(const char* name, IUnknown* outer, const CLSID* clsid, const CLSID* pageClsid,
                             HRESULT* result, const char* pluginPath, PluginEntry* entry)
    : CTransInPlaceFilter(name, outer, *clsid, result), clsid_(clsid), pageClsid_(pageClsid), entry_(entry) {
    // While registration runs, host_ stays null, so every later use of host_ checks it first.
    if (!registrationInProgress) {
        host_ = std::make_unique<PluginHost>(static_cast<PluginHostOwner*>(this));
        host_->Load(pluginPath);
    }
    // With nothrow, a failed allocation leaves bufferFrames_ at 0, and GrowBuffers allocates again
    // on the first buffer.
    bufferL_.reset(new (std::nothrow) float[kInitialBufferFrames]());
    bufferR_.reset(new (std::nothrow) float[kInitialBufferFrames]());
    bufferFrames_ = bufferL_ && bufferR_ ? kInitialBufferFrames : 0;
    SetDirty(true);
    ++liveObjectCount;  // last: a constructor that throws leaves no object behind
}

AdapterFilter::~AdapterFilter() {
    if (host_) {
        // Unload runs before the host object is destroyed.
        host_->Unload();
        host_.reset();
    }
    // Drops the reference that SetUICallback took.
    if (uiCallback_) uiCallback_->Release();
    --liveObjectCount;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::NonDelegatingQueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IFilterPageLink) return dshowbase::GetInterface(static_cast<IFilterPageLink*>(this), object);
    if (iid == IID_ISpecifyPropertyPages) {
        return dshowbase::GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
    }
    if (iid == IID_IPersistStream) return dshowbase::GetInterface(static_cast<IPersistStream*>(this), object);
    if (iid == IID_IMediaParams) return dshowbase::GetInterface(static_cast<IMediaParams*>(this), object);
    if (iid == IID_IMediaParamInfo) return dshowbase::GetInterface(static_cast<IMediaParamInfo*>(this), object);
    if (iid == IID_IMediaParamsSetUICallback) {
        return dshowbase::GetInterface(static_cast<IMediaParamsSetUICallback*>(this), object);
    }
    if (iid == IID_IMediaParamsCapture) {
        return dshowbase::GetInterface(static_cast<IMediaParamsCapture*>(this), object);
    }
    // Any interface not matched above goes to the base filter.
    return CTransInPlaceFilter::NonDelegatingQueryInterface(iid, object);
}

dshowbase::FilterSetup* AdapterFilter::GetSetupData() { return &adapterFilterSetup; }

HRESULT AdapterFilter::CheckInputType(const AM_MEDIA_TYPE* type) {
    WAVEFORMATEX wave;
    // A null type, a non-audio type or a missing format block is refused before the tag is read.
    if (!type || type->majortype != MEDIATYPE_Audio || !ReadWaveFormat(*type, wave)) return VFW_E_TYPE_NOT_ACCEPTED;
    if (wave.wFormatTag != WAVE_FORMAT_PCM && wave.wFormatTag != WAVE_FORMAT_IEEE_FLOAT) return VFW_E_TYPE_NOT_ACCEPTED;
    if (wave.wFormatTag == WAVE_FORMAT_PCM && wave.wBitsPerSample != 16) return VFW_E_TYPE_NOT_ACCEPTED;
    // Samples are read as 32-bit floats: any other width would turn into noise.
    if (wave.wFormatTag == WAVE_FORMAT_IEEE_FLOAT && wave.wBitsPerSample != 32) return VFW_E_TYPE_NOT_ACCEPTED;
    if (wave.nChannels != 1 && wave.nChannels != 2) return VFW_E_TYPE_NOT_ACCEPTED;
    // Entries marked stereoOnly refuse mono even though mono passes the general check above.
    if (entry_->stereoOnly && wave.nChannels != 2) return VFW_E_TYPE_NOT_ACCEPTED;
    return S_OK;
}

// Accepts every input/output pair, so CheckInputType is the only format gate.
HRESULT AdapterFilter::CheckTransform(const AM_MEDIA_TYPE*, const AM_MEDIA_TYPE*) { return S_OK; }

// The filter proposes no media types of its own, whatever the position.
HRESULT AdapterFilter::GetMediaType(int, AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

HRESULT AdapterFilter::StartStreaming() {
    AutoLock lock(stateLock_);
    if (host_) host_->Resume();
    // Rewinding lets queued events apply again from the first one, and the running time for
    // unstamped buffers restarts at 0.
    automation_.Rewind();
    return S_OK;
}

HRESULT AdapterFilter::StopStreaming() {
    AutoLock lock(stateLock_);
    // Only suspends the host; queued automation stays.
    if (host_) host_->Suspend();
    return S_OK;
}

HRESULT AdapterFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) {
    if (!type) return S_OK;
    ReadWaveFormat(*type, format_);
    if (host_) {
        // Fixed-block entries get 64-frame blocks and all others 4096.
        host_->SetStreamFormat(1, static_cast<std::int32_t>(format_.nSamplesPerSec),
                               entry_->fixedBlocks ? kFixedBlockSize : kBlockSize);
    }
    CTransInPlaceFilter::SetMediaType(direction, type);
    // When the output side changes to a type that differs from the input's current type, the input
    // pin is reconnected so both sides agree.
    if (InputPin()->IsConnected() && OutputPin()->IsConnected()) {
        FILTER_INFO info{};
        if (SUCCEEDED(QueryFilterInfo(&info)) && info.pGraph) {
            if (direction == PINDIR_OUTPUT && !dshowbase::MediaTypesEqual(*type, InputPin()->CurrentMediaType())) {
                info.pGraph->Reconnect(InputPin());
            }
            // Releases the graph reference that QueryFilterInfo returned.
            info.pGraph->Release();
        }
    }
    return S_OK;
}

// Both work buffers hold at least `frames`; new ones start cleared, so no
// stale memory can reach the plug-in or the output. False when memory for a
// larger buffer cannot be had (the old buffers stay).
bool AdapterFilter::GrowBuffers(std::int32_t frames) {
    // Buffers never shrink: a smaller request keeps the larger ones.
    if (frames <= bufferFrames_) return true;
    std::unique_ptr<float[]> left(new (std::nothrow) float[static_cast<std::size_t>(frames)]());
    std::unique_ptr<float[]> right(new (std::nothrow) float[static_cast<std::size_t>(frames)]());
    // On failure the old buffers and bufferFrames_ stay as they were.
    if (!left || !right) return false;
    bufferL_ = std::move(left);
    bufferR_ = std::move(right);
    bufferFrames_ = frames;
    return true;
}

// Converts `frames` of `samples` into the work buffers, lets the plug-in
// process them in place and converts the result back.
template <class Sample>
void AdapterFilter::ProcessFrames(Sample* samples, std::int32_t frames, ToChannels<Sample> split,
                                  FromChannels<Sample> join) {
    // If the buffers cannot grow, the samples pass through untouched.
    if (!GrowBuffers(frames)) return;
    split(samples, bufferL_.get(), bufferR_.get(), frames);
    float* channels[2] = {bufferL_.get(), bufferR_.get()};
    // The same arrays serve as input and output, so the plug-in processes them in place.
    if (host_) host_->Process(channels, channels, frames, &events_);
    join(bufferL_.get(), bufferR_.get(), samples, frames);
}

HRESULT AdapterFilter::Transform(IMediaSample* sample) {
    AutoLock lock(stateLock_);
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)) || !data) return S_OK;
    // The byte count is kept between 0 and the buffer size: an actual length of 5000 in a
    // 4096-byte buffer gives 4096, and a negative one gives 0.
    const long bytes = std::clamp<long>(sample->GetActualDataLength(), 0, std::max<long>(sample->GetSize(), 0));
    if (format_.wFormatTag == WAVE_FORMAT_IEEE_FLOAT) {
        // Events are applied before processing so that parameter jumps due within this buffer take
        // effect for it.
        ApplyDueEvents(sample, bytes);
        ProcessFloat(data, bytes);
    } else {
        ProcessPcm(data, bytes);
    }
    return S_OK;
}

void AdapterFilter::ProcessFloat(BYTE* data, std::int32_t bytes) {
    auto* samples = reinterpret_cast<float*>(data);
    if (format_.nChannels == 2) {
        // A stereo float frame is 8 bytes, so 4096 bytes give 512 frames. A trailing partial frame
        // is left unchanged.
        ProcessFrames(samples, bytes / 8, &SplitFloatStereo, &JoinFloatStereo);
    } else if (format_.nChannels == 1) {
        ProcessFrames(samples, bytes / 4, &SpreadFloatMono, &MixFloatMono);
    }
}

void AdapterFilter::ProcessPcm(BYTE* data, std::int32_t bytes) {
    auto* samples = reinterpret_cast<std::int16_t*>(data);
    if (format_.nChannels == 2) {
        // A 16-bit stereo frame is 4 bytes (4096 bytes give 1024 frames), and a mono frame is 2
        // bytes.
        ProcessFrames(samples, bytes / 4, &SplitPcmStereo, &JoinPcmStereo);
    } else {
        ProcessFrames(samples, bytes / 2, &SpreadPcmMono, &MixPcmMono);
    }
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetClassID(CLSID* classId) {
    if (!classId) return E_POINTER;
    // Copies the class identifier passed at construction.
    std::memcpy(classId, clsid_, sizeof(CLSID));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetPages(CAUUID* pages) {
    if (!pages) return E_POINTER;
    pages->cElems = 1;
    // The caller owns this block and frees it with CoTaskMemFree.
    pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
    if (!pages->pElems) return E_OUTOFMEMORY;
    std::memcpy(pages->pElems, pageClsid_, sizeof(GUID));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::AttachPage(FilterPage* page, AdapterFilter** filter) {
    // Stored without a reference; a null page detaches it.
    attachedPage_ = page;
    if (filter) *filter = this;
    return S_OK;
}

bool AdapterFilter::FixedBlocks() const { return entry_->fixedBlocks != 0; }

std::int32_t AdapterFilter::EditorWidth() const { return entry_->editorWidth; }

std::int32_t AdapterFilter::EditorHeight() const { return entry_->editorHeight; }

void AdapterFilter::MarkStateChanged() { SetDirty(true); }

void AdapterFilter::RepaintPage(bool erase) {
    if (!attachedPage_) return;
    // Does nothing while no page, or no page window, exists.
    if (HWND window = attachedPage_->PageWindow()) InvalidateRect(window, nullptr, erase ? TRUE : FALSE);
}

}  // namespace ambrel
