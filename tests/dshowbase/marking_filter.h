// An in-place filter for the layer's tests: it inverts every byte of 16-bit
// PCM audio and records which hooks ran, how often and on which thread.
#pragma once
#include <windows.h>

#include <atomic>
#include <mmreg.h>

#include "dshowbase/trans_in_place_filter.h"

namespace dshowtest {

// Counts each hook the base class calls, in atomics, because Transform runs on the graph's
// streaming thread while the test thread reads the counts.
class MarkingFilter final : public dshowbase::CTransInPlaceFilter {
public:
    static constexpr CLSID kClassId = {0x5b1e0b7e, 0x3c2f, 0x4b8e, {0x9d, 0x61, 0x1f, 0x7a, 0x2c, 0x44, 0x90, 0x13}};

    MarkingFilter() : CTransInPlaceFilter("Marking filter", nullptr, kClassId, nullptr) {}

    HRESULT CheckInputType(const AM_MEDIA_TYPE* type) override {
        // The size check comes before the cast, so the WAVEFORMATEX read below never runs past the
        // format block; any other major type is refused.
        if (type->majortype != MEDIATYPE_Audio || type->cbFormat < sizeof(WAVEFORMATEX)) return VFW_E_TYPE_NOT_ACCEPTED;
        auto* wave = reinterpret_cast<const WAVEFORMATEX*>(type->pbFormat);
        // Only 16-bit PCM passes, so a 32-bit float source is refused and SetMediaType is never
        // reached.
        return wave->wFormatTag == WAVE_FORMAT_PCM && wave->wBitsPerSample == 16 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE*) override {
        (direction == PINDIR_INPUT ? inputTypesSet : outputTypesSet)++;
        return S_OK;
    }
    HRESULT StartStreaming() override {
        ++starts;
        return S_OK;
    }
    HRESULT StopStreaming() override {
        ++stops;
        return S_OK;
    }
    // Overwrites the sample's own bytes up to its actual data length; inverting twice gives the
    // input back, so the expected output is simply the input inverted.
    HRESULT Transform(IMediaSample* sample) override {
        streamingThread = GetCurrentThreadId();
        ++transforms;
        BYTE* data = nullptr;
        sample->GetPointer(&data);
        for (long i = 0; i < sample->GetActualDataLength(); ++i) data[i] = static_cast<BYTE>(~data[i]);
        return S_OK;
    }

    std::atomic<int> inputTypesSet{0}, outputTypesSet{0}, starts{0}, stops{0}, transforms{0};
    std::atomic<DWORD> streamingThread{0};
};

}  // namespace dshowtest
