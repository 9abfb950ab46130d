// The editor side of PluginHost: the EditorFrame window inside the property
// page, with the plug-in's own editor in a child window of the entry's size,
// or the generic ParameterPanel for a plug-in without an editor.
#include <windows.h>

#include <new>

#include "adapter/host/editor_frame.h"
#include "adapter/host/parameter_panel.h"
#include "adapter/host/plugin_host.h"

namespace ambrel {

void PluginHost::OpenEditor(void* parentWindow) {
    vst2::AEffect* open = effect.load();
    if (!open || !open->dispatcher) return;
    if (!editorOpen) {
        auto* frame = new (std::nothrow) EditorFrame(static_cast<HWND>(parentWindow), this);
        if (!frame) return;
        if (!frame->Window()) {  // no parent window to live in
            delete frame;
            return;
        }
        editorFrame = frame;
        SetWindowTextA(frame->Window(), pluginName);
        if (open->flags & vst2::effFlagsHasEditor) {
            HWND editorWindow = frame->CreateEditorWindow();
            if (!editorWindow) {
                delete frame;
                editorFrame = nullptr;
                return;
            }
            const int width = filter ? filter->EditorWidth() : 0;
            const int height = filter ? filter->EditorHeight() : 0;
            SetWindowPos(frame->Window(), nullptr, 0, 0, width, height, SWP_NOZORDER);
            SetWindowPos(editorWindow, nullptr, 0, 0, width, height, SWP_NOZORDER);
            Dispatch(open, vst2::effEditOpen, 0, 0, editorWindow);
            editorOpen = true;
            Dispatch(open, vst2::effEditIdle);
        } else {
            genericPanel.store(frame->OpenParameterPanel());
            editorOpen = true;
        }
    }
    HWND frameWindow = editorFrame->Window();
    InvalidateRect(frameWindow, nullptr, TRUE);
    UpdateWindow(frameWindow);
}

void PluginHost::CloseEditor() {
    if (editorOpen && editorFrame) {
        if (editorFrame->EditorWindow()) {
            if (closingEffect && closingEffect->dispatcher) Dispatch(closingEffect, vst2::effEditClose);
            editorFrame->DestroyEditorWindow();
        } else {
            // A SetParameter on another thread may be inside the panel.
            genericPanel.store(nullptr);
            while (panelCalls.load()) system::YieldThread();
            editorFrame->CloseParameterPanel();
        }
    }
    delete editorFrame;
    editorFrame = nullptr;
    editorOpen = false;
}

}  // namespace ambrel
