/*
 * Loads Ambrel's DLL by its Windows path and calls its COM exports directly, looking each one up
 * with GetProcAddress on every call instead of going through registration. CreateFilter goes
 * through DllGetClassObject to reach the built-in filter's class factory.
 */
#include "tests/support/dshow/ambrel_library.h"

#include "adapter/registration/plugin_entry.h"
#include "dshowbase/com_ptr.h"
#include "tests/support/dshow/test_process.h"

namespace dshowtest {
namespace {

using GetClassObjectFunction = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT(STDAPICALLTYPE*)();

template <class Function>
Function Export(HMODULE module, const char* name) {
    // Casting through void* converts the returned procedure address to the requested function
    // pointer type.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

}  // namespace

std::string AmbrelLibrary::Path() { return WindowsPath(AMBREL_DLL_PATH); }

// module_ stays null if loading fails, which Loaded reports.
AmbrelLibrary::AmbrelLibrary() : module_(LoadLibraryA(Path().c_str())) {}

AmbrelLibrary::~AmbrelLibrary() { Unload(); }

void AmbrelLibrary::Unload() {
    if (module_) FreeLibrary(module_);
    // Clearing the handle keeps the destructor from freeing the library a second time after an
    // explicit Unload.
    module_ = nullptr;
}

HRESULT AmbrelLibrary::GetClassObject(REFCLSID classId, REFIID iid, void** object) const {
    auto function = Export<GetClassObjectFunction>(module_, "DllGetClassObject");
    // An export that is not found gives E_FAIL instead of a call through a null pointer.
    return function ? function(classId, iid, object) : E_FAIL;
}

HRESULT AmbrelLibrary::CanUnloadNow() const {
    auto function = Export<CanUnloadNowFunction>(module_, "DllCanUnloadNow");
    return function ? function() : E_FAIL;
}

HRESULT AmbrelLibrary::CreateFilter(IBaseFilter** filter, IUnknown* outer) const {
    dshowbase::ComPtr<IClassFactory> factory;
    HRESULT hr = GetClassObject(ambrel::kBuiltInFilterClassId, IID_IClassFactory, factory.PutVoid());
    if (FAILED(hr)) return hr;
    // With an outer object, COM aggregation requires asking for IID_IUnknown, so `filter` then
    // receives the inner IUnknown rather than an IBaseFilter.
    return factory->CreateInstance(outer, outer ? IID_IUnknown : IID_IBaseFilter, reinterpret_cast<void**>(filter));
}

}  // namespace dshowtest
