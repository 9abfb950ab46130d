/*
 * Implements the DLL entry points: loading builds the entry list and panel resources and unloading
 * releases them, class objects are served from that list, and registration rebuilds the list
 * before writing or removing its keys, with registrationInProgress set around the work.
 */
#include "adapter/registration/server_exports.h"

#include "adapter/host/editor_panel.h"
#include "adapter/registration/class_server.h"
#include "adapter/registration/messages.h"
#include "adapter/registration/module_state.h"

using namespace ambrel;

namespace {

void LoadPanelResources(HINSTANCE instance) {
    panelBitmap = LoadBitmapA(instance, MAKEINTRESOURCEA(171));
    WNDCLASSA panelClass{};
    panelClass.style = CS_DBLCLKS;
    panelClass.lpfnWndProc = PanelWindowProc;
    panelClass.hInstance = instance;
    panelClass.lpszClassName = kPanelClassName;
    RegisterClassA(&panelClass);
    panelFont = CreateFontA(12, 4, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "Arial");
}

void FreePanelResources(HINSTANCE instance, bool processEnding) {
    if (panelBitmap) DeleteObject(panelBitmap);
    if (panelFont) DeleteObject(panelFont);
    panelBitmap = nullptr;
    panelFont = nullptr;
    // A class left registered would keep a window procedure in the unloaded
    // image and refuse the next load's registration.
    if (!processEnding) UnregisterClassA(kPanelClassName, instance);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    // Stored on every call, before anything that uses GetModulePath.
    moduleInstance = instance;
    if (reason == DLL_PROCESS_ATTACH) {
        // A refused entry is reported when it is asked for: no message box
        // while the loader is busy with this module.
        BuildPluginEntries();
        registrationInProgress = false;
        LoadPanelResources(instance);
    } else if (reason == DLL_PROCESS_DETACH) {
        PluginEntries().Clear();
        // A non-null reserved pointer on detach means the process is ending, so the window class
        // is left for the system.
        FreePanelResources(instance, reserved != nullptr);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID classId, REFIID iid, void** object) {
    return GetClassObject(PluginEntries(), classId, iid, object);
}

// S_FALSE keeps COM from unloading while any counted object lives.
extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow() { return liveObjectCount == 0 ? S_OK : S_FALSE; }

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer() {
    // Set before COM starts and the list is built, so filters created during registration load no
    // plug-in.
    registrationInProgress = true;
    CoInitialize(nullptr);
    bool built = BuildPluginEntries();
    char serverPath[256];
    // On failure GetModulePath leaves serverPath empty.
    GetModulePath(serverPath);
    if (!built) ShowMessage(kMessageFolderTooLong, kCaptionOstrander3, MessageStyle::ok);
    RegisterEntries(PluginEntries(), serverPath);
    CoUninitialize();
    registrationInProgress = false;
    // S_OK is returned whatever registration did.
    return S_OK;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer() {
    CoInitialize(nullptr);
    registrationInProgress = true;
    // Unregisters the list as built at load; it is not rebuilt here.
    UnregisterEntries(PluginEntries());
    registrationInProgress = false;
    CoUninitialize();
    return S_OK;
}
