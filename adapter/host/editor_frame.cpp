#include "adapter/host/editor_frame.h"

#include <new>

#include "adapter/host/parameter_panel.h"
#include "adapter/host/plugin_host.h"

namespace ambrel {
namespace {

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
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&CodeModule), &module);
    return module;
}

EditorFrame::EditorFrame(HWND parent, PluginHost* host) : instance(CodeModule()), parent(parent), host(host) {
    if (liveFrames++ == 0) RegisterClasses(instance, &WindowProc, &EditorWindowProc);
    window = CreateWindowExA(0, kClassName, "VST PlugIn", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent, nullptr, instance,
                             nullptr);
    if (window) SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

EditorFrame::~EditorFrame() {
    CloseParameterPanel();
    DestroyEditorWindow();
    if (window) {
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    // The editor's class never outlives the frames either: a class left
    // registered would keep a window procedure of an unloaded module.
    if (--liveFrames == 0) {
        UnregisterClassA(kEditorClassName, instance);
        UnregisterClassA(kClassName, instance);
    }
}

LRESULT CloseEditorFromWindow(HWND window, PluginHost* host) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (host) host->CloseEditor();
    return 1;
}

int EditorFrame::LiveFrames() { return liveFrames; }

HWND EditorFrame::CreateEditorWindow() {
    if (!editorWindow) {
        editorWindow = CreateWindowExA(0, kEditorClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, window, nullptr,
                                       instance, nullptr);
        if (editorWindow) SetWindowLongPtrA(editorWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(host));
    }
    return editorWindow;
}

void EditorFrame::DestroyEditorWindow() {
    if (editorWindow) DestroyWindow(editorWindow);
    editorWindow = nullptr;
}

// Null when memory for the panel cannot be had: the frame stays empty.
ParameterPanel* EditorFrame::OpenParameterPanel() {
    if (panel || !window) return panel;
    try {
        panel = new ParameterPanel(window, host, WindowProc, this);
    } catch (const std::bad_alloc&) {
        panel = nullptr;
    }
    return panel;
}

void EditorFrame::CloseParameterPanel() {
    delete panel;
    panel = nullptr;
}

LRESULT CALLBACK EditorFrame::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* frame = reinterpret_cast<EditorFrame*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (message == WM_CLOSE) return CloseEditorFromWindow(window, frame ? frame->host : nullptr);
    const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_SETFOCUS) return 0;
    if (message == WM_TIMER && frame) frame->host->Idle();
    return result;
}

// Keyboard input of the plug-in's editor is its own: no dialog navigation.
LRESULT CALLBACK EditorFrame::EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETDLGCODE) return 0;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace ambrel
