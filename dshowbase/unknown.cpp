#include "dshowbase/unknown.h"

namespace dshowbase {

CUnknown::CUnknown(const char*, IUnknown* outer)
    : owner_(outer ? outer : reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this))) {}

HRESULT STDMETHODCALLTYPE CUnknown::NonDelegatingQueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown) {
        return GetInterface(reinterpret_cast<IUnknown*>(static_cast<INonDelegatingUnknown*>(this)), object);
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingAddRef() { return ++refCount_; }

ULONG STDMETHODCALLTYPE CUnknown::NonDelegatingRelease() {
    ULONG left = --refCount_;
    if (left == 0) {
        // A release reached again while the destructor tears down aggregated
        // parts must not delete the object a second time.
        refCount_ = 1;
        delete this;
    }
    return left;
}

HRESULT GetInterface(IUnknown* itf, void** object) {
    if (!object) return E_POINTER;
    *object = itf;
    itf->AddRef();
    return S_OK;
}

}  // namespace dshowbase
