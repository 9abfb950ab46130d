/*
 * Manages the frame window, the child window that the plug-in's editor opens in, and the fallback
 * ParameterPanel. A module-wide count of live frames governs class registration: the first
 * constructor registers both classes and the last destructor unregisters them. Each window keeps a
 * pointer in GWLP_USERDATA, the frame its EditorFrame and the editor window its PluginHost, and
 * the window procedures read it. The pointer is cleared before a window is destroyed or closed, so
 * later messages find null instead of a dead object.
 */
#include "adapter/host/editor_frame.h"

#include <new>

#include "adapter/host/parameter_panel.h"
#include "adapter/host/plugin_host.h"

namespace ambrel {
namespace {

// Changed only by the constructor and destructor, it decides when the classes are registered and
// unregistered.
int liveFrames = 0;

void RegisterClasses(HINSTANCE instance, WNDPROC frameProc, WNDPROC editorProc) {
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = frameProc;
    frameClass.hInstance = instance;
    frameClass.lpszClassName = EditorFrame::kClassName;
    RegisterClassA(&frameClass);
    WNDCLASSA editorClass{};
    editorClass.lpfnWndProc = editorProc;
    editorClass.hInstance = instance;
    editorClass.lpszClassName = EditorFrame::kEditorClassName;
    RegisterClassA(&editorClass);
}

}  // namespace

HINSTANCE CodeModule() {
    HMODULE module = nullptr;
    // FROM_ADDRESS with a function of this code finds the module that contains it;
    // UNCHANGED_REFCOUNT means no FreeLibrary is owed.
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&CodeModule), &module);
    return module;
}

EditorFrame::EditorFrame(HWND parent, PluginHost* host) : instance_(CodeModule()), parent_(parent), host_(host) {
    // Post-increment: the classes are registered only when no frame existed before this one.
    if (liveFrames++ == 0) RegisterClasses(instance_, &WindowProc, &EditorWindowProc);
    window_ = CreateWindowExA(0, kClassName, "VST PlugIn", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent, nullptr,
                              instance_, nullptr);
    // Set only after creation returns, so messages sent during creation see null user data, which
    // WindowProc tolerates.
    if (window_) SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

EditorFrame::~EditorFrame() {
    // The panel and the editor window both live inside window_, so they go before it.
    CloseParameterPanel();
    DestroyEditorWindow();
    if (window_) {
        // Cleared first, so messages sent while the window is destroyed do not reach this
        // half-destroyed object.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
    // The editor's class never outlives the frames either: a class left
    // registered would keep a window procedure of an unloaded module.
    if (--liveFrames == 0) {
        UnregisterClassA(kEditorClassName, instance_);
        UnregisterClassA(kClassName, instance_);
    }
}

LRESULT CloseEditorFromWindow(HWND window, PluginHost* host) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (host) host->CloseEditor();
    // WM_CLOSE is answered here without DefWindowProcA, so the window is not destroyed by the
    // default handling.
    return 1;
}

int EditorFrame::LiveFrames() { return liveFrames; }

HWND EditorFrame::CreateEditorWindow() {
    // A second call returns the existing window instead of making another.
    if (!editorWindow_) {
        editorWindow_ = CreateWindowExA(0, kEditorClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, window_, nullptr,
                                        instance_, nullptr);
        // This window's user data is the host, not the frame.
        if (editorWindow_) SetWindowLongPtrA(editorWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host_));
    }
    return editorWindow_;
}

void EditorFrame::DestroyEditorWindow() {
    if (editorWindow_) DestroyWindow(editorWindow_);
    editorWindow_ = nullptr;
}

// Null when memory for the panel cannot be had: the frame stays empty.
ParameterPanel* EditorFrame::OpenParameterPanel() {
    // Already open, or no frame window to draw in: the current panel, possibly null, is returned.
    if (panel_ || !window_) return panel_;
    try {
        panel_ = new ParameterPanel(window_, host_, WindowProc, this);
    } catch (const std::bad_alloc&) {
        panel_ = nullptr;
    }
    return panel_;
}

void EditorFrame::CloseParameterPanel() {
    delete panel_;
    panel_ = nullptr;
}

LRESULT CALLBACK EditorFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* frame = reinterpret_cast<EditorFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_CLOSE) return CloseEditorFromWindow(window, frame ? frame->host_ : nullptr);
    const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
    // Default processing still ran; only the answer to WM_SETFOCUS is forced to 0.
    if (message == WM_SETFOCUS) return 0;
    // Each timer tick on the frame drives the host's Idle after default processing; once the user
    // data is cleared, ticks do nothing.
    if (message == WM_TIMER && frame) frame->host_->Idle();
    return result;
}

// Keyboard input of the plug-in's editor is its own: no dialog navigation.
LRESULT CALLBACK EditorFrame::EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace ambrel
