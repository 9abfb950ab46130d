// AdapterFilter's parameter automation: every plug-in parameter is one float
// parameter from 0 to 1 in reference time. Values set directly reach the
// plug-in at once; envelopes become timed jumps applied before the float
// buffer that reaches them. Moves made in the plug-in's editor go to the
// application's UI callback as capture gestures.
#include <algorithm>
#include <cstring>
#include <new>

#include "adapter/filter/adapter_filter.h"
#include "adapter/host/parameter_text.h"

namespace ambrel {
namespace {

using dshowbase::AutoLock;

constexpr int kTextBytes = 32;       // the plug-in's name and label texts, NUL included
constexpr int kParamTextChars = 64;  // GetParamText's block: 128 bytes

// A parameter text from the plug-in as UTF-16, at most 31 characters and
// terminated.
void FetchText(PluginHost& host, ParameterTextGetter get, DWORD index, WCHAR (&text)[kTextBytes]) {
    char ansi[kTextBytes] = {};
    FetchParameterText(host, get, static_cast<std::int32_t>(index), ansi, kTextBytes);
    std::fill(std::begin(text), std::end(text), L'\0');
    MultiByteToWideChar(CP_ACP, MB_PRECOMPOSED, ansi, kTextBytes, text, kTextBytes);
}

}  // namespace

bool AdapterFilter::IsParameter(DWORD index) const {
    return host_ && index < static_cast<DWORD>(std::max(host_->GetNumParams(), 0));
}

// ---- IMediaParamInfo ----

HRESULT STDMETHODCALLTYPE AdapterFilter::GetParamCount(DWORD* count) {
    if (!count) return E_POINTER;
    *count = host_ ? static_cast<DWORD>(std::max(host_->GetNumParams(), 0)) : 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetParamInfo(DWORD index, MP_PARAMINFO* info) {
    if (!IsParameter(index)) return E_INVALIDARG;
    if (!info) return E_POINTER;
    info->mpType = MPT_FLOAT;
    info->mopCaps = MP_CAPS_CURVE_JUMP;
    info->mpdMinValue = 0.0f;
    info->mpdMaxValue = 1.0f;
    info->mpdNeutralValue = host_->GetParameter(static_cast<std::int32_t>(index));
    FetchText(*host_, &PluginHost::GetParameterName, index, info->szLabel);
    FetchText(*host_, &PluginHost::GetParameterLabel, index, info->szUnitText);
    return S_OK;
}

// Name, NUL, unit text, NUL, NUL in 64 characters; a unit text that would
// not fit after a long name is shortened.
HRESULT STDMETHODCALLTYPE AdapterFilter::GetParamText(DWORD index, WCHAR** text) {
    if (!IsParameter(index)) return E_INVALIDARG;
    if (!text) return E_POINTER;
    WCHAR name[kTextBytes], unit[kTextBytes];
    FetchText(*host_, &PluginHost::GetParameterName, index, name);
    FetchText(*host_, &PluginHost::GetParameterLabel, index, unit);
    *text = static_cast<WCHAR*>(CoTaskMemAlloc(kParamTextChars * sizeof(WCHAR)));
    if (!*text) return E_OUTOFMEMORY;
    WCHAR* block = *text;
    std::fill_n(block, kParamTextChars, L'\0');
    const std::size_t nameLength = wcslen(name);
    std::copy_n(name, nameLength, block);
    const std::size_t unitStart = nameLength + 1;
    const std::size_t unitLength = std::min(wcslen(unit), kParamTextChars - unitStart - 2);
    std::copy_n(unit, unitLength, block + unitStart);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetNumTimeFormats(DWORD* count) {
    if (!count) return E_POINTER;
    *count = 1;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetSupportedTimeFormat(DWORD index, GUID* format) {
    if (index != 0) return E_INVALIDARG;
    if (!format) return E_POINTER;
    *format = kTimeFormatReference;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* data) {
    if (!format || !data) return E_POINTER;
    *format = kTimeFormatReference;
    *data = 0;
    return S_OK;
}

// ---- IMediaParams ----

HRESULT STDMETHODCALLTYPE AdapterFilter::GetParam(DWORD index, MP_DATA* value) {
    if (!IsParameter(index)) return E_INVALIDARG;
    if (!value) return E_POINTER;
    *value = host_->GetParameter(static_cast<std::int32_t>(index));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::SetParam(DWORD index, MP_DATA value) {
    if (!IsParameter(index)) return E_INVALIDARG;
    host_->SetParameter(static_cast<std::int32_t>(index), value);
    return S_OK;
}

// One jump per segment, to its end value at its end time; the index is kept
// as given (an index the plug-in lacks is ignored when it falls due).
HRESULT STDMETHODCALLTYPE AdapterFilter::AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT* segments) {
    if (count != 0 && !segments) return E_POINTER;
    AutoLock lock(stateLock_);
    try {
        for (DWORD i = 0; i < count; ++i) automation_.Add({segments[i].rtEnd, index, segments[i].valEnd});
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;  // the segments queued so far stay
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) {
    if (!IsParameter(index)) return E_INVALIDARG;
    AutoLock lock(stateLock_);
    automation_.Flush(index, start, end);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::SetTimeFormat(GUID format, MP_TIMEDATA) {
    return format == kTimeFormatReference ? S_OK : E_INVALIDARG;
}

// Before a float buffer, with stateLock held: the events due before its
// stop time, or, for a buffer without time stamps (or starting at 0),
// before the running time advanced by its length.
void AdapterFilter::ApplyDueEvents(IMediaSample* sample, std::int32_t bytes) {
    REFERENCE_TIME start = 0, stop = 0;
    sample->GetTime(&start, &stop);
    auto apply = [this](std::uint32_t index, float value) {
        if (host_) host_->SetParameter(static_cast<std::int32_t>(index), value);
    };
    if (start != 0 && stop != 0) {
        automation_.ApplyBefore(stop, apply);
    } else {
        const std::int64_t frames = format_.nChannels ? (bytes / 4) / format_.nChannels : 0;
        automation_.ApplyByRunningTime(frames, format_.nSamplesPerSec, apply);
    }
}

// ---- The application's UI callback ----

HRESULT STDMETHODCALLTYPE AdapterFilter::SetUICallback(IMediaParamsUICallback* callback) {
    if (callback) callback->AddRef();
    if (uiCallback_) uiCallback_->Release();
    uiCallback_ = callback;
    return S_OK;
}

ParameterCapture* AdapterFilter::UiCallback() { return uiCallback_ ? this : nullptr; }

void AdapterFilter::ParamsBeginCapture(std::int32_t index) {
    DWORD indices[1] = {static_cast<DWORD>(index)};
    if (uiCallback_) uiCallback_->ParamsBeginCapture(indices, 1);
}

void AdapterFilter::ParamsChanged(std::int32_t index, float value) {
    DWORD indices[1] = {static_cast<DWORD>(index)};
    MP_DATA values[1] = {value};
    if (uiCallback_) uiCallback_->ParamsChanged(indices, 1, values);
}

void AdapterFilter::ParamsEndCapture(std::int32_t index) {
    DWORD indices[1] = {static_cast<DWORD>(index)};
    if (uiCallback_) uiCallback_->ParamsEndCapture(indices, 1);
}

HRESULT STDMETHODCALLTYPE AdapterFilter::ParamCapture(DWORD, REFERENCE_TIME, DWORD) { return S_OK; }

HRESULT STDMETHODCALLTYPE AdapterFilter::ParamRelease(DWORD, REFERENCE_TIME, DWORD) { return S_OK; }

}  // namespace ambrel
