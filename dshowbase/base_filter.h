// A DirectShow filter object: IBaseFilter with its IMediaFilter and IPersist
// parts, the graph and clock it has joined, and IAMovieSetup registration
// through the filter mapper from the filter's setup record.
#pragma once
#include <windows.h>

#include <string>

#include "dshowbase/critical_section.h"
#include "dshowbase/dshow_types.h"
#include "dshowbase/unknown.h"

namespace dshowbase {

class CBasePin;

// What the filter mapper learns about a filter class.
struct FilterSetup {
    const CLSID* clsid;
    const wchar_t* name;
    DWORD merit;
    UINT pinCount;
    const REGFILTERPINS* pins;
};

class CBaseFilter : public CUnknown, public IBaseFilter, public IAMovieSetup {
public:
    CBaseFilter(const char* name, IUnknown* outer, const CLSID& clsid);
    ~CBaseFilter() override;

    DSHOWBASE_DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) override;

    // IPersist
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* classId) override;
    // IMediaFilter
    HRESULT STDMETHODCALLTYPE Stop() override;
    HRESULT STDMETHODCALLTYPE Pause() override;
    HRESULT STDMETHODCALLTYPE Run(REFERENCE_TIME start) override;
    HRESULT STDMETHODCALLTYPE GetState(DWORD timeout, FILTER_STATE* state) override;
    HRESULT STDMETHODCALLTYPE SetSyncSource(IReferenceClock* clock) override;
    HRESULT STDMETHODCALLTYPE GetSyncSource(IReferenceClock** clock) override;
    // IBaseFilter
    HRESULT STDMETHODCALLTYPE EnumPins(IEnumPins** pins) override;
    HRESULT STDMETHODCALLTYPE FindPin(LPCWSTR id, IPin** pin) override;
    HRESULT STDMETHODCALLTYPE QueryFilterInfo(FILTER_INFO* info) override;
    HRESULT STDMETHODCALLTYPE JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    HRESULT STDMETHODCALLTYPE QueryVendorInfo(LPWSTR* info) override;
    // IAMovieSetup
    HRESULT STDMETHODCALLTYPE Register() override;
    HRESULT STDMETHODCALLTYPE Unregister() override;

    // The record IAMovieSetup registers; null when the class is not registered.
    virtual FilterSetup* GetSetupData() { return nullptr; }
    virtual int GetPinCount() = 0;
    virtual CBasePin* GetPin(int index) = 0;

    FILTER_STATE CurrentState() const { return state_; }
    // Sends an event to the graph that the filter has joined.
    HRESULT NotifyEvent(long code, LONG_PTR param1, LONG_PTR param2);
    CritSec& FilterLock() { return filterLock_; }

protected:
    CritSec filterLock_;  // state changes and connections
    volatile FILTER_STATE state_ = State_Stopped;
    REFERENCE_TIME startTime_ = 0;

private:
    CLSID classId_;
    IReferenceClock* clock_ = nullptr;      // referenced
    IFilterGraph* graph_ = nullptr;         // not referenced: the graph holds the filter
    IMediaEventSink* eventSink_ = nullptr;  // not referenced, for the same reason
    std::wstring graphName_;
};

}  // namespace dshowbase
