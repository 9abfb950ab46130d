/*
 * Implements the filter object's COM interfaces on top of pins that the derived class supplies
 * through GetPinCount and GetPin. State changes walk every pin under filterLock_. Stop deactivates
 * them, Pause activates them only when leaving Stopped, and Run passes through Pause first. The
 * clock is held with a reference, while JoinFilterGraph stores the graph and its event sink as
 * bare pointers, and NotifyEvent uses that sink. Register and Unregister create a filter mapper
 * for each call and feed it the derived class's FilterSetup record.
 */
#include "dshowbase/base_filter.h"

#include <cwchar>
#include <vector>

#include "dshowbase/base_pin.h"
#include "dshowbase/com_ptr.h"
#include "dshowbase/enumerators.h"

namespace dshowbase {

CBaseFilter::CBaseFilter(const char* name, IUnknown* outer, const CLSID& clsid)
    : CUnknown(name, outer), classId_(clsid) {}

CBaseFilter::~CBaseFilter() {
    // The clock is the only reference the filter holds, taken in SetSyncSource; graph_ and
    // eventSink_ were never AddRef'd, so they are not released.
    if (clock_) clock_->Release();
}

HRESULT STDMETHODCALLTYPE CBaseFilter::NonDelegatingQueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    // All three interfaces are answered with the IBaseFilter pointer, since IBaseFilter derives
    // from IMediaFilter, which derives from IPersist.
    if (iid == IID_IBaseFilter || iid == IID_IMediaFilter || iid == IID_IPersist) {
        return GetInterface(static_cast<IBaseFilter*>(this), object);
    }
    if (iid == IID_IAMovieSetup) return GetInterface(static_cast<IAMovieSetup*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetClassID(CLSID* id) {
    if (!id) return E_POINTER;
    *id = classId_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Stop() {
    AutoLock lock(filterLock_);
    // Inactive runs on each pin whatever the current state, so a repeated Stop reaches the pins
    // again; its results do not affect the return value.
    for (int i = 0; i < GetPinCount(); ++i) GetPin(i)->Inactive();
    state_ = State_Stopped;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Pause() {
    AutoLock lock(filterLock_);
    // Pins are activated only on leaving Stopped, so Running to Paused changes only state_. The
    // first pin that fails ends the loop, and its error is returned with state_ unchanged.
    if (state_ == State_Stopped) {
        for (int i = 0; i < GetPinCount(); ++i) {
            HRESULT hr = GetPin(i)->Active();
            if (FAILED(hr)) return hr;
        }
    }
    state_ = State_Paused;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Run(REFERENCE_TIME start) {
    AutoLock lock(filterLock_);
    if (state_ == State_Stopped) {
        // Pause takes filterLock_ again on this thread, which works because CritSec is re-entrant.
        // Stopped therefore goes through Paused to Running, while Paused goes straight to Running.
        HRESULT hr = Pause();
        if (FAILED(hr)) return hr;
    }
    startTime_ = start;
    state_ = State_Running;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetState(DWORD, FILTER_STATE* current) {
    if (!current) return E_POINTER;
    *current = state_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::SetSyncSource(IReferenceClock* newClock) {
    AutoLock lock(filterLock_);
    // AddRef comes before Release so that setting the clock already held cannot free it in
    // between.
    if (newClock) newClock->AddRef();
    if (clock_) clock_->Release();
    clock_ = newClock;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::GetSyncSource(IReferenceClock** current) {
    if (!current) return E_POINTER;
    AutoLock lock(filterLock_);
    *current = clock_;
    // The caller receives its own reference and must release it; with no clock it gets null and
    // S_OK.
    if (clock_) clock_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::EnumPins(IEnumPins** pins) {
    std::vector<ComPtr<IPin>> all;
    // The snapshot holds a reference on each pin, which for CBasePin is a reference on this
    // filter.
    for (int i = 0; i < GetPinCount(); ++i) all.emplace_back(GetPin(i));
    return MakeEnumerator<PinEnumerator>(std::move(all), pins);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::FindPin(LPCWSTR id, IPin** pin) {
    if (!id || !pin) return E_POINTER;
    for (int i = 0; i < GetPinCount(); ++i) {
        // Ids compare as whole, case-sensitive strings, and the first pin with a matching id is
        // returned.
        if (GetPin(i)->Id() == id) return GetInterface(GetPin(i), reinterpret_cast<void**>(pin));
    }
    *pin = nullptr;
    return VFW_E_NOT_FOUND;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryFilterInfo(FILTER_INFO* info) {
    if (!info) return E_POINTER;
    AutoLock lock(filterLock_);
    // lstrcpynW copies at most MAX_FILTER_NAME characters including the terminator, so a longer
    // name is truncated. The caller owns the graph reference added below.
    lstrcpynW(info->achName, graphName_.c_str(), MAX_FILTER_NAME);
    info->pGraph = graph_;
    if (graph_) graph_->AddRef();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::JoinFilterGraph(IFilterGraph* newGraph, LPCWSTR name) {
    AutoLock lock(filterLock_);
    // The graph is stored without a reference. A null graph also clears the sink.
    graph_ = newGraph;
    eventSink_ = nullptr;
    if (graph_) {
        ComPtr<IMediaEventSink> sink;
        // The reference QueryInterface adds is dropped when sink leaves scope, so eventSink_ ends
        // up held without one, like graph_.
        if (SUCCEEDED(graph_->QueryInterface(IID_IMediaEventSink, sink.PutVoid()))) eventSink_ = sink.Get();
    }
    graphName_ = name ? name : L"";
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CBaseFilter::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }

HRESULT CBaseFilter::NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2) {
    IMediaEventSink* sink = eventSink_;
    // Returns E_NOTIMPL when the filter is in no graph or the graph has no IMediaEventSink.
    return sink ? sink->Notify(code, param1, param2) : E_NOTIMPL;
}

namespace {

HRESULT CreateMapper(ComPtr<IFilterMapper2>& mapper) {
    return CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2, mapper.PutVoid());
}

}  // namespace

HRESULT STDMETHODCALLTYPE CBaseFilter::Register() {
    const FilterSetup* setup = GetSetupData();
    // A missing record or CLSID is reported as E_NOTIMPL, meaning the class does not register;
    // Unregister applies the same test.
    if (!setup || !setup->clsid) return E_NOTIMPL;
    if (!setup->name) return E_UNEXPECTED;  // a record not filled in for registration
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = CreateMapper(mapper);
    if (FAILED(hr)) return hr;
    REGFILTER2 record{};
    // Version 1 of REGFILTER2 takes a REGFILTERPINS array, which is the type of the setup record's
    // pins field.
    record.dwVersion = 1;
    record.dwMerit = setup->merit;
    record.cPins = setup->pinCount;
    record.rgPins = setup->pins;
    // The filter is registered under the legacy filter category, with no moniker requested and no
    // instance name.
    return mapper->RegisterFilter(*setup->clsid, setup->name, nullptr, &CLSID_LegacyAmFilterCategory, nullptr, &record);
}

HRESULT STDMETHODCALLTYPE CBaseFilter::Unregister() {
    const FilterSetup* setup = GetSetupData();
    if (!setup || !setup->clsid) return E_NOTIMPL;
    ComPtr<IFilterMapper2> mapper;
    HRESULT hr = CreateMapper(mapper);
    if (FAILED(hr)) return hr;
    // Removal needs only the CLSID, so a record without a name can still be unregistered.
    return mapper->UnregisterFilter(&CLSID_LegacyAmFilterCategory, nullptr, *setup->clsid);
}

}  // namespace dshowbase
