/*
 * Serves the COM side of the adapter over a list of plug-in entries. A class object is found by
 * matching the requested GUID against each entry's filter or page class, and it is wrapped in a
 * new factory. Registration writes COM server keys for the filter and, under the name with "_P"
 * appended, for the page. It then points the shared adapterFilterSetup record at the entry's class
 * and wide name, creates the filter under a fault guard and has its IAMovieSetup register it.
 * Unregistration calls Unregister the same way and then removes both class keys, and the setup
 * record is cleared after each entry.
 */
#include "adapter/registration/class_server.h"

#include <cstring>
#include <new>

#include "adapter/filter/filter_setup.h"
#include "adapter/host/fault_guard.h"
#include "adapter/registration/messages.h"
#include "adapter/registration/plugin_factory.h"
#include "adapter/registration/registry_keys.h"

namespace ambrel {
namespace {

// Asks a filter of the entry's class for IAMovieSetup. The creation runs
// guarded: a fault while creating counts as a failed creation.
HRESULT CreateSetupObject(const GUID& filterClassId, IAMovieSetup** setup) {
    // Inputs and result travel in one struct because RunGuarded passes a single void pointer to a
    // captureless lambda, which converts to a plain function pointer.
    struct Creation {
        const GUID* classId;
        IAMovieSetup** setup;
        HRESULT result;
    } creation{&filterClassId, setup, E_FAIL};
    *setup = nullptr;
    bool returned = RunGuarded(
        [](void* context) {
            auto* c = static_cast<Creation*>(context);
            c->result = CoCreateInstance(*c->classId, nullptr, CLSCTX_INPROC_SERVER, IID_IAMovieSetup,
                                         reinterpret_cast<void**>(c->setup));
        },
        &creation);
    // After a fault the output may hold whatever CoCreateInstance had begun writing, so it is
    // reset to null.
    if (!returned) {
        *setup = nullptr;
        return E_FAIL;
    }
    return creation.result;
}

void PointSetupAt(const GUID& filterClassId, const char* name, wchar_t (&wideName)[256]) {
    MultiByteToWideChar(CP_ACP, 0, name, -1, wideName, 256);
    // The last element is forced to a terminator in case a name too long for 256 wide characters
    // leaves the conversion without one.
    wideName[255] = L'\0';
    adapterFilterSetup.clsid = &filterClassId;
    adapterFilterSetup.name = wideName;
}

// Outside registration the record points nowhere: neither at the name buffer
// on the stack nor into an entry list that may be rebuilt.
void ClearSetup() {
    adapterFilterSetup.clsid = nullptr;
    adapterFilterSetup.name = nullptr;
}

void RegisterEntry(PluginEntry& entry, const char* serverPath) {
    char name[64];
    if (!FormatRegisteredName(entry, name)) {
        ShowMessage(kMessageNameTooLong, kCaptionOstrander3, MessageStyle::ok);
        return;
    }
    RegisterComServer(entry.filterClassId, name, serverPath);
    std::strcat(name, "_P");
    RegisterComServer(entry.pageClassId, name, serverPath);
    *std::strrchr(name, '_') = '\0';
    wchar_t wideName[256];
    PointSetupAt(entry.filterClassId, name, wideName);
    IAMovieSetup* setup = nullptr;
    if (SUCCEEDED(CreateSetupObject(entry.filterClassId, &setup))) {
        setup->Register();
        setup->Release();
        CoFreeUnusedLibraries();
    }
    ClearSetup();
}

void UnregisterEntry(PluginEntry& entry) {
    wchar_t wideName[256];
    PointSetupAt(entry.filterClassId, entry.displayName, wideName);
    IAMovieSetup* setup = nullptr;
    if (SUCCEEDED(CreateSetupObject(entry.filterClassId, &setup))) {
        setup->Unregister();
        setup->Release();
    }
    ClearSetup();
    char key[64];
    FormatClassKey(entry.filterClassId, key);
    RemoveKeyTree(HKEY_CLASSES_ROOT, key);
    FormatClassKey(entry.pageClassId, key);
    RemoveKeyTree(HKEY_CLASSES_ROOT, key);
}

}  // namespace

HRESULT GetClassObject(PluginEntryList& entries, REFCLSID classId, REFIID iid, void** object) {
    // An empty list only earns this message; the loop then matches nothing, so the call also shows
    // the not-registered message and fails.
    if (entries.Empty()) ShowMessage(kMessageNoIni, kCaptionDxProxy, MessageStyle::ok);
    for (PluginEntry& entry : entries) {
        PluginFactory::Kind kind;
        if (std::memcmp(&entry.filterClassId, &classId, sizeof(GUID)) == 0) {
            kind = PluginFactory::Kind::Filter;
        } else if (std::memcmp(&entry.pageClassId, &classId, sizeof(GUID)) == 0) {
            kind = PluginFactory::Kind::Page;
        } else {
            continue;
        }
        // Nothrow allocation turns a failed allocation into E_OUTOFMEMORY instead of an exception.
        auto* factory = new (std::nothrow) PluginFactory(kind, entry);
        if (!factory) return E_OUTOFMEMORY;
        // Any failed query is reported as E_NOINTERFACE, whatever code the query returned, and the
        // unwanted factory is deleted directly.
        if (FAILED(factory->NonDelegatingQueryInterface(iid, object))) {
            delete factory;
            if (object) *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ShowMessage(kMessageNotRegistered, kCaptionOstrander3, MessageStyle::ok);
    return CLASS_E_CLASSNOTAVAILABLE;
}

void RegisterEntries(PluginEntryList& entries, const char* serverPath) {
    if (entries.Empty()) ShowMessage(kMessageNoConfiguration, kCaptionOstrander3, MessageStyle::ok);
    for (PluginEntry& entry : entries) {
        // Only flagged entries are registered, while UnregisterEntries below handles every entry.
        if (entry.registerEntry) RegisterEntry(entry, serverPath);
    }
}

void UnregisterEntries(PluginEntryList& entries) {
    for (PluginEntry& entry : entries) UnregisterEntry(entry);
}

}  // namespace ambrel
