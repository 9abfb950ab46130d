/*
 * Creates an entry's filter or property page on request, handing each pointers into the entry, and
 * counts each factory in liveObjectCount for DllCanUnloadNow.
 */
#include "adapter/registration/plugin_factory.h"

#include <new>

#include "adapter/filter/adapter_filter.h"
#include "adapter/host/plugin_property_page.h"
#include "adapter/registration/module_state.h"

namespace ambrel {

PluginFactory::PluginFactory(Kind kind, PluginEntry& entry)
    : CUnknown("Plugin Factory", nullptr), kind_(kind), entry_(entry) {
    ++liveObjectCount;
}

PluginFactory::~PluginFactory() { --liveObjectCount; }

HRESULT STDMETHODCALLTYPE PluginFactory::NonDelegatingQueryInterface(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    if (iid == IID_IClassFactory) return dshowbase::GetInterface(static_cast<IClassFactory*>(this), object);
    return CUnknown::NonDelegatingQueryInterface(iid, object);
}

HRESULT STDMETHODCALLTYPE PluginFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    // An aggregated object hands its outer object nothing but its own IUnknown.
    if (outer && iid != IID_IUnknown) return CLASS_E_NOAGGREGATION;
    // The constructors report failure through result; an object whose constructor fails is deleted
    // here instead of returned.
    HRESULT result = S_OK;
    dshowbase::CUnknown* created = nullptr;
    // The constructors allocate too (the filter its plug-in host).
    try {
        if (kind_ == Kind::Filter) {
            created = new AdapterFilter(entry_.displayName, outer, &entry_.filterClassId, &entry_.pageClassId, &result,
                                        entry_.pluginPath, &entry_);
        } else {
            created =
                new PluginPropertyPage(entry_.displayName, outer, &result, entry_.editorWidth, entry_.editorHeight);
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // The query both hands out the interface and can itself fail; on any failure the object is
    // deleted and the out pointer reset to null.
    if (SUCCEEDED(result)) result = created->NonDelegatingQueryInterface(iid, object);
    if (FAILED(result)) {
        delete created;
        *object = nullptr;
    }
    return result;
}

HRESULT STDMETHODCALLTYPE PluginFactory::LockServer(BOOL lock) {
    // Locking goes to COM's external lock on this factory, not to liveObjectCount.
    return CoLockObjectExternal(static_cast<IClassFactory*>(this), lock, FALSE);
}

}  // namespace ambrel
