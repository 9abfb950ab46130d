#include "adapter_filter.h"

#include <algorithm>
#include <cstring>

#include "filter_setup.h"
#include "module_state.h"

namespace ambrel {

using dshowbase::AutoLock;

bool ReadWaveFormat(const AM_MEDIA_TYPE& type, WAVEFORMATEX& result) {
  // The fields up to wBitsPerSample; cbSize may be missing from a PCM block.
  constexpr ULONG kMinimumBlock = offsetof(WAVEFORMATEX, cbSize);
  if (!type.pbFormat || type.cbFormat < kMinimumBlock) return false;
  result = WAVEFORMATEX{};
  std::memcpy(&result, type.pbFormat, std::min<ULONG>(type.cbFormat, sizeof result));
  if (result.wFormatTag == WAVE_FORMAT_EXTENSIBLE && type.cbFormat >= sizeof(WAVEFORMATEXTENSIBLE)) {
    const GUID& sub = reinterpret_cast<const WAVEFORMATEXTENSIBLE*>(type.pbFormat)->SubFormat;
    // Sub-formats that stand for a plain tag: {tag-0000-0010-8000-00AA00389B71}.
    static constexpr BYTE kTagGuidTail[8] = {0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    if (sub.Data1 <= 0xFFFF && sub.Data2 == 0 && sub.Data3 == 0x10 &&
        std::memcmp(sub.Data4, kTagGuidTail, sizeof kTagGuidTail) == 0) {
      result.wFormatTag = static_cast<WORD>(sub.Data1);
    }
  }
  return true;
}

AdapterFilter::AdapterFilter(const char* name, IUnknown* outer, const CLSID* clsid, const CLSID* pageClsid,
                             HRESULT* result, const char*, PluginEntry* entry)
    : CTransInPlaceFilter(name, outer, *clsid, result), clsid(clsid), pageClsid(pageClsid), entry(entry) {
  ++liveObjectCount;
}

AdapterFilter::~AdapterFilter() { --liveObjectCount; }

HRESULT STDMETHODCALLTYPE AdapterFilter::NonDelegatingQueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_ISpecifyPropertyPages) {
    return dshowbase::GetInterface(static_cast<ISpecifyPropertyPages*>(this), object);
  }
  return CTransInPlaceFilter::NonDelegatingQueryInterface(iid, object);
}

dshowbase::FilterSetup* AdapterFilter::GetSetupData() { return &adapterFilterSetup; }

HRESULT AdapterFilter::CheckInputType(const AM_MEDIA_TYPE* type) {
  WAVEFORMATEX wave;
  if (!type || type->majortype != MEDIATYPE_Audio || !ReadWaveFormat(*type, wave)) return VFW_E_TYPE_NOT_ACCEPTED;
  if (wave.wFormatTag != WAVE_FORMAT_PCM && wave.wFormatTag != WAVE_FORMAT_IEEE_FLOAT) return VFW_E_TYPE_NOT_ACCEPTED;
  if (wave.wFormatTag == WAVE_FORMAT_PCM && wave.wBitsPerSample != 16) return VFW_E_TYPE_NOT_ACCEPTED;
  if (wave.nChannels != 1 && wave.nChannels != 2) return VFW_E_TYPE_NOT_ACCEPTED;
  if (entry->stereoOnly && wave.nChannels != 2) return VFW_E_TYPE_NOT_ACCEPTED;
  return S_OK;
}

HRESULT AdapterFilter::CheckTransform(const AM_MEDIA_TYPE*, const AM_MEDIA_TYPE*) { return S_OK; }

HRESULT AdapterFilter::GetMediaType(int, AM_MEDIA_TYPE*) { return E_UNEXPECTED; }

HRESULT AdapterFilter::StartStreaming() {
  AutoLock lock(stateLock);
  return S_OK;
}

HRESULT AdapterFilter::StopStreaming() {
  AutoLock lock(stateLock);
  return S_OK;
}

HRESULT AdapterFilter::SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) {
  ReadWaveFormat(*type, format);
  CTransInPlaceFilter::SetMediaType(direction, type);
  if (InputPin()->IsConnected() && OutputPin()->IsConnected()) {
    FILTER_INFO info{};
    if (SUCCEEDED(QueryFilterInfo(&info)) && info.pGraph) {
      if (direction == PINDIR_OUTPUT && !dshowbase::MediaTypesEqual(*type, InputPin()->CurrentMediaType())) {
        info.pGraph->Reconnect(InputPin());
      }
      info.pGraph->Release();
    }
  }
  return S_OK;
}

HRESULT AdapterFilter::Transform(IMediaSample*) {
  AutoLock lock(stateLock);
  return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetClassID(CLSID* classId) {
  if (!classId) return E_POINTER;
  std::memcpy(classId, clsid, sizeof(CLSID));
  return S_OK;
}

HRESULT STDMETHODCALLTYPE AdapterFilter::GetPages(CAUUID* pages) {
  if (!pages) return E_POINTER;
  pages->cElems = 1;
  pages->pElems = static_cast<GUID*>(CoTaskMemAlloc(sizeof(GUID)));
  if (!pages->pElems) return E_OUTOFMEMORY;
  std::memcpy(pages->pElems, pageClsid, sizeof(GUID));
  return S_OK;
}

}  // namespace ambrel
