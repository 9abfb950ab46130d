/*
 * Provides the shared test scaffolding for the filter tests. WaveBlock builds a wave-format block,
 * and TypeOf wraps it in a media type, which SetFormat passes to the filter's input pin.
 * FilterUnderTest builds an AdapterFilter from a plug-in path and its own entry, and holds it
 * through IBaseFilter. TestSample is a bare IMediaSample over a byte vector, whose optional time
 * stamps decide whether the filter times a buffer by its stamps.
 */
#include "tests/adapter/filter/filter_test_support.h"

#include <cstring>

#include "tests/support/dshow/test_process.h"

namespace filtertest {

// A nonzero subTag makes an extensible block with the 22-byte extension, and the tag goes into the
// sub-format's first field. Otherwise the block is a plain WAVEFORMATEX. For example, 2 channels
// of 32 bits at 44100 Hz give a block align of 8 and 352800 bytes per second.
std::vector<BYTE> WaveBlock(WORD tag, WORD channels, WORD bits, DWORD rate, WORD subTag) {
    WAVEFORMATEXTENSIBLE wave{};
    wave.Format.wFormatTag = subTag ? WAVE_FORMAT_EXTENSIBLE : tag;
    wave.Format.nChannels = channels;
    wave.Format.nSamplesPerSec = rate;
    wave.Format.wBitsPerSample = bits;
    wave.Format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    wave.Format.nAvgBytesPerSec = rate * wave.Format.nBlockAlign;
    size_t size = sizeof(WAVEFORMATEX);
    if (subTag) {
        wave.Format.cbSize = 22;
        wave.Samples.wValidBitsPerSample = bits;
        wave.SubFormat = {subTag, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
        size = sizeof wave;
    }
    std::vector<BYTE> block(size);
    std::memcpy(block.data(), &wave, size);
    return block;
}

// pbFormat points into block rather than holding a copy, so block must outlive the returned type.
// The subtype is PCM even for float blocks.
AM_MEDIA_TYPE TypeOf(std::vector<BYTE>& block, const GUID& major) {
    AM_MEDIA_TYPE type{};
    type.majortype = major;
    type.subtype = MEDIASUBTYPE_PCM;
    type.formattype = FORMAT_WaveFormatEx;
    type.cbFormat = static_cast<ULONG>(block.size());
    type.pbFormat = block.data();
    return type;
}

std::string CorvanePath() { return dshowtest::WindowsPath(CORVANE_PLUGIN_PATH); }

// The path string and the entry are members, so the pointers passed to the filter stay valid as
// long as the wrapper lives. held_ keeps one IBaseFilter reference on the filter.
FilterUnderTest::FilterUnderTest(const std::string& pluginPath, int stereoOnly, int fixedBlocks) : path_(pluginPath) {
    dshowtest::ArmWatchdog(60);  // a plug-in or a stream stuck in a test ends the test process
    entry_.filterClassId = ambrel::kBuiltInFilterClassId;
    entry_.pageClassId = ambrel::kBuiltInPageClassId;
    entry_.stereoOnly = stereoOnly;
    entry_.fixedBlocks = fixedBlocks;
    HRESULT result = S_OK;
    filter_ = new ambrel::AdapterFilter("Filter under test", nullptr, &entry_.filterClassId, &entry_.pageClassId,
                                        &result, path_.c_str(), &entry_);
    filter_->NonDelegatingQueryInterface(IID_IBaseFilter, held_.PutVoid());
}

void FilterUnderTest::SetFormat(WORD tag, WORD channels, DWORD rate) {
    // PCM blocks get 16 bits per sample and every other tag gets 32.
    std::vector<BYTE> block = WaveBlock(tag, channels, tag == WAVE_FORMAT_PCM ? 16 : 32, rate);
    AM_MEDIA_TYPE type = TypeOf(block);
    filter_->SetMediaType(PINDIR_INPUT, &type);
}

HRESULT STDMETHODCALLTYPE TestSample::QueryInterface(REFIID iid, void** object) {
    if (iid == IID_IUnknown || iid == IID_IMediaSample) {
        *object = static_cast<IMediaSample*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE TestSample::GetPointer(BYTE** data) {
    *data = bytes_.data();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestSample::GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) {
    // With no stamps set the sample reports VFW_E_SAMPLE_TIME_NOT_SET, and the filter then falls
    // back to its running time.
    if (!hasTime_) return VFW_E_SAMPLE_TIME_NOT_SET;
    *start = timeStart_;
    *stop = timeStop_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE TestSample::GetMediaType(AM_MEDIA_TYPE** type) {
    *type = nullptr;
    return S_FALSE;
}

}  // namespace filtertest
