// The class factory for one entry's filter or property page.
#pragma once
#include <windows.h>

#include <unknwn.h>

#include "adapter/registration/plugin_entry.h"
#include "dshowbase/unknown.h"

namespace ambrel {

// One factory per entry and kind; it keeps a reference to the entry, so the entry must outlive the
// factory.
class PluginFactory final : public dshowbase::CUnknown, public IClassFactory {
public:
    // Filter makes the entry's filter; Page makes its property page at the entry's editor size.
    enum class Kind { Filter, Page };
    PluginFactory(Kind kind, PluginEntry& entry);
    ~PluginFactory() override;

    DSHOWBASE_DECLARE_IUNKNOWN
    HRESULT STDMETHODCALLTYPE NonDelegatingQueryInterface(REFIID iid, void** object) override;

    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
    HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

private:
    const Kind kind_;
    PluginEntry& entry_;
};

}  // namespace ambrel
