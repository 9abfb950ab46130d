// Ambrel's built DLL loaded into the test process, with its exports.
#pragma once
#include <windows.h>

#include <string>
#include <strmif.h>

namespace dshowtest {

class AmbrelLibrary {
public:
    AmbrelLibrary();
    ~AmbrelLibrary();
    AmbrelLibrary(const AmbrelLibrary&) = delete;
    AmbrelLibrary& operator=(const AmbrelLibrary&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    HMODULE Module() const { return module_; }
    // Unloads the DLL before the value goes.
    void Unload();
    // The DLL's path as the test process sees it.
    static std::string Path();

    HRESULT GetClassObject(REFCLSID classId, REFIID iid, void** object) const;
    HRESULT CanUnloadNow() const;
    // A new filter of the built-in entry through its class factory.
    HRESULT CreateFilter(IBaseFilter** filter, IUnknown* outer = nullptr) const;

private:
    HMODULE module_;
};

}  // namespace dshowtest
