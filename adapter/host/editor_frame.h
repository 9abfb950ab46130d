// EditorFrame: the child window of the property page that holds the plug-in's
// editor, or the generic ParameterPanel for a plug-in without one. The window
// classes it needs ("VSTPWindowClass" for itself, "TmpWindowClass" for the
// window the plug-in's editor opens in) are registered by the first frame of
// the module and unregistered when the last one goes.
#pragma once
#include <windows.h>

namespace ambrel {

class ParameterPanel;
class PluginHost;

class EditorFrame {
public:
    static constexpr char kClassName[] = "VSTPWindowClass";
    static constexpr char kEditorClassName[] = "TmpWindowClass";

    // A 5 x 5 child window of `parent` at (0, 0) titled "VST PlugIn"; check
    // Window(), it is null when the window could not be made.
    EditorFrame(HWND parent, PluginHost* host);
    ~EditorFrame();
    EditorFrame(const EditorFrame&) = delete;
    EditorFrame& operator=(const EditorFrame&) = delete;

    HWND Window() const { return window_; }

    // The window the plug-in's own editor opens in: a 5 x 5 child at (0, 0).
    HWND CreateEditorWindow();
    HWND EditorWindow() const { return editorWindow_; }
    void DestroyEditorWindow();

    // The slider panel drawn in this frame's window, for a plug-in without
    // an editor of its own.
    ParameterPanel* OpenParameterPanel();
    void CloseParameterPanel();

    // Frames alive in the module (the classes exist while it is not 0).
    static int LiveFrames();

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK EditorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_;
    HWND parent_;
    PluginHost* host_;
    HWND window_ = nullptr;
    HWND editorWindow_ = nullptr;
    ParameterPanel* panel_ = nullptr;
};

// WM_CLOSE of the editor's window (the frame's, or the panel's that took it
// over): the window forgets its object and the host closes the editor, which
// destroys the window. Answers the message's result.
LRESULT CloseEditorFromWindow(HWND window, PluginHost* host);

// The module this code lives in (Ambrel's DLL, or a test program linking the
// host statically).
HINSTANCE CodeModule();

}  // namespace ambrel
