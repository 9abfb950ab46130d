// Ambrel's DirectShow audio filter: an in-place transform over 16-bit PCM
// and 32-bit float audio with one or two channels. Samples pass unchanged
// until the plug-in host processes them in Transform.
#pragma once
#include <windows.h>
#include <mmreg.h>
#include <ocidl.h>

#include "critical_section.h"
#include "plugin_entry.h"
#include "trans_in_place_filter.h"

namespace ambrel {

class AdapterFilter : public dshowbase::CTransInPlaceFilter, public ISpecifyPropertyPages {
 public:
  AdapterFilter(const char* name, IUnknown* outer, const CLSID* clsid, const CLSID* pageClsid, HRESULT* result,
                const char* pluginPath, PluginEntry* entry);
  ~AdapterFilter() override;

  DSHOWBASE_DECLARE_IUNKNOWN
  HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) override;

  dshowbase::FilterSetup* GetSetupData() override;
  HRESULT CheckInputType(const AM_MEDIA_TYPE* type) override;
  HRESULT CheckTransform(const AM_MEDIA_TYPE* input, const AM_MEDIA_TYPE* output) override;
  HRESULT GetMediaType(int position, AM_MEDIA_TYPE* type) override;
  HRESULT StartStreaming() override;
  HRESULT StopStreaming() override;
  HRESULT SetMediaType(PIN_DIRECTION direction, const AM_MEDIA_TYPE* type) override;
  HRESULT Transform(IMediaSample* sample) override;
  HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;

  // ISpecifyPropertyPages
  HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;

  // The format of the last SetMediaType; an extensible format is kept with
  // the tag of its sub-format (PCM or IEEE float).
  const WAVEFORMATEX& Format() const { return format; }

 private:
  const CLSID* clsid;
  const CLSID* pageClsid;
  PluginEntry* entry;
  WAVEFORMATEX format{};
  dshowbase::CritSec stateLock;
};

// The wave format of `type` with an extensible format's sub-format as its
// tag; false when the type has no wave format block.
bool ReadWaveFormat(const AM_MEDIA_TYPE& type, WAVEFORMATEX& format);

}  // namespace ambrel
