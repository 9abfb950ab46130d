// Ambrel's DirectShow audio filter: an in-place transform over 16-bit PCM
// and 32-bit float audio with one or two channels. Each filter owns a
// PluginHost that loads the hosted VST 2 plug-in; every received buffer is
// converted into the plug-in's two float channels, processed and written
// back. The filter maps the application's parameter automation onto the
// plug-in's parameters (IMediaParams, IMediaParamInfo), reports moves made in
// the plug-in's editor to the application's UI callback, and keeps the
// plug-in's programs in the application's project (IPersistStream).
#pragma once
#include <windows.h>

#include <cstdint>
#include <medparam.h>
#include <memory>
#include <mmreg.h>
#include <ocidl.h>

#include "adapter/filter/automation_events.h"
#include "adapter/filter/filter_page_link.h"
#include "adapter/filter/media_params_ui.h"
#include "adapter/host/plugin_host.h"
#include "adapter/host/plugin_host_owner.h"
#include "adapter/registration/plugin_entry.h"
#include "dshowbase/critical_section.h"
#include "dshowbase/persist_stream.h"
#include "dshowbase/trans_in_place_filter.h"

namespace ambrel {

class AdapterFilter : public dshowbase::CTransInPlaceFilter,
                      public IMediaParams,
                      public IMediaParamInfo,
                      public ISpecifyPropertyPages,
                      public IFilterPageLink,
                      public dshowbase::CPersistStream,
                      public IMediaParamsSetUICallback,
                      public IMediaParamsCapture,
                      private PluginHostOwner,
                      private ParameterCapture {
public:
    static constexpr std::int32_t kInitialBufferFrames = 16384;
    static constexpr std::int32_t kBlockSize = 4096;
    static constexpr std::int32_t kFixedBlockSize = 64;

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

    // IMediaParams (adapter_filter_params.cpp)
    HRESULT STDMETHODCALLTYPE AddEnvelope(DWORD index, DWORD count, MP_ENVELOPE_SEGMENT* segments) override;
    HRESULT STDMETHODCALLTYPE FlushEnvelope(DWORD index, REFERENCE_TIME start, REFERENCE_TIME end) override;
    HRESULT STDMETHODCALLTYPE GetParam(DWORD index, MP_DATA* value) override;
    HRESULT STDMETHODCALLTYPE SetParam(DWORD index, MP_DATA value) override;
    HRESULT STDMETHODCALLTYPE SetTimeFormat(GUID format, MP_TIMEDATA data) override;
    // IMediaParamInfo (adapter_filter_params.cpp)
    HRESULT STDMETHODCALLTYPE GetParamCount(DWORD* count) override;
    HRESULT STDMETHODCALLTYPE GetParamInfo(DWORD index, MP_PARAMINFO* info) override;
    HRESULT STDMETHODCALLTYPE GetParamText(DWORD index, WCHAR** text) override;
    HRESULT STDMETHODCALLTYPE GetNumTimeFormats(DWORD* count) override;
    HRESULT STDMETHODCALLTYPE GetSupportedTimeFormat(DWORD index, GUID* format) override;
    HRESULT STDMETHODCALLTYPE GetCurrentTimeFormat(GUID* format, MP_TIMEDATA* data) override;
    // IMediaParamsSetUICallback (adapter_filter_params.cpp)
    HRESULT STDMETHODCALLTYPE SetUICallback(IMediaParamsUICallback* callback) override;
    // IMediaParamsCapture: notices the filter has no use for.
    HRESULT STDMETHODCALLTYPE ParamCapture(DWORD index, REFERENCE_TIME time, DWORD flags) override;
    HRESULT STDMETHODCALLTYPE ParamRelease(DWORD index, REFERENCE_TIME time, DWORD flags) override;

    // ISpecifyPropertyPages
    HRESULT STDMETHODCALLTYPE GetPages(CAUUID* pages) override;
    // IFilterPageLink
    HRESULT STDMETHODCALLTYPE AttachPage(FilterPage* page, AdapterFilter** filter) override;

    // CPersistStream (adapter_filter_persist.cpp)
    int SizeMax() override;
    HRESULT WriteToStream(IStream* stream) override;
    HRESULT ReadFromStream(IStream* stream) override;

    // The plug-in host; null while the module registers itself.
    PluginHost* Host() const { return host_.get(); }
    // The format of the last SetMediaType; an extensible format is kept with
    // the tag of its sub-format (PCM or IEEE float).
    const WAVEFORMATEX& Format() const { return format_; }
    std::int32_t BufferFrames() const { return bufferFrames_; }
    // The queued automation events, for inspection.
    const AutomationEvents& Automation() const { return automation_; }

private:
    // PluginHostOwner
    bool FixedBlocks() const override;
    std::int32_t EditorWidth() const override;
    std::int32_t EditorHeight() const override;
    ParameterCapture* UiCallback() override;
    void MarkStateChanged() override;
    void RepaintPage(bool erase) override;
    // ParameterCapture: forwards to the application's callback.
    void ParamsBeginCapture(std::int32_t index) override;
    void ParamsChanged(std::int32_t index, float value) override;
    void ParamsEndCapture(std::int32_t index) override;

    bool IsParameter(DWORD index) const;
    bool GrowBuffers(std::int32_t frames);
    void ApplyDueEvents(IMediaSample* sample, std::int32_t bytes);
    void ProcessFloat(BYTE* data, std::int32_t bytes);
    void ProcessPcm(BYTE* data, std::int32_t bytes);
    template <class Sample>
    using ToChannels = void (*)(const Sample*, float*, float*, std::int32_t);
    template <class Sample>
    using FromChannels = void (*)(const float*, const float*, Sample*, std::int32_t);
    template <class Sample>
    void ProcessFrames(Sample* samples, std::int32_t frames, ToChannels<Sample> split, FromChannels<Sample> join);

    const CLSID* clsid_;
    const CLSID* pageClsid_;
    PluginEntry* entry_;
    std::unique_ptr<PluginHost> host_;
    IMediaParamsUICallback* uiCallback_ = nullptr;
    FilterPage* attachedPage_ = nullptr;
    vst2::VstEvents events_{};
    WAVEFORMATEX format_{};
    std::unique_ptr<float[]> bufferL_;
    std::unique_ptr<float[]> bufferR_;
    std::int32_t bufferFrames_ = 0;
    AutomationEvents automation_;
    dshowbase::CritSec stateLock_;
};

// The wave format of `type` with an extensible format's sub-format as its
// tag; false when the type has no wave format block.
bool ReadWaveFormat(const AM_MEDIA_TYPE& type, WAVEFORMATEX& format);

}  // namespace ambrel
