// The COM object root of the filter layer: reference counting, aggregation by
// an outer object, and the non-delegating IUnknown an outer object uses to
// reach the inner object's own interfaces.
#pragma once
#include <windows.h>

#include <atomic>
#include <unknwn.h>

namespace dshowbase {

// Same slot layout as IUnknown, so a pointer to it can stand in for the
// object's own (non-delegating) IUnknown.
struct INonDelegatingUnknown {
    virtual HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingAddRef() = 0;
    virtual ULONG STDMETHODCALLTYPE NonDelegatingRelease() = 0;
};

class CUnknown : public INonDelegatingUnknown {
public:
    // `name` tells the reader which object is made (nothing keeps it); `outer`
    // is the aggregating object, or null for a stand-alone object.
    CUnknown(const char* name, IUnknown* outer);
    CUnknown(const CUnknown&) = delete;
    CUnknown& operator=(const CUnknown&) = delete;
    virtual ~CUnknown() = default;

    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE NonDelegatingAddRef() override;
    ULONG STDMETHODCALLTYPE NonDelegatingRelease() override;

    // Where every interface's IUnknown methods go: the outer object when
    // aggregated, else this object's non-delegating IUnknown.
    IUnknown* GetOwner() const { return owner_; }

private:
    IUnknown* owner_;
    std::atomic<ULONG> refCount_{0};
};

// Hands out `itf` with one reference added, as QueryInterface does.
HRESULT GetInterface(IUnknown* itf, void** object);

}  // namespace dshowbase

// The IUnknown methods of every interface a CUnknown object implements.
#define DSHOWBASE_DECLARE_IUNKNOWN                                                 \
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override { \
        return GetOwner()->QueryInterface(iid, object);                            \
    }                                                                              \
    ULONG STDMETHODCALLTYPE AddRef() override { return GetOwner()->AddRef(); }     \
    ULONG STDMETHODCALLTYPE Release() override { return GetOwner()->Release(); }
