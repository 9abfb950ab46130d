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
    vst2::AEffect* open = effect_.load();
    if (!open || !open->dispatcher) return;
    if (!editorOpen_) {
        auto* frame = new (std::nothrow) EditorFrame(static_cast<HWND>(parentWindow), this);
        if (!frame) return;
        if (!frame->Window()) {  // no parent window to live in
            delete frame;
            return;
        }
        editorFrame_ = frame;
        SetWindowTextA(frame->Window(), pluginName_);
        if (open->flags & vst2::effFlagsHasEditor) {
            HWND editorWindow = frame->CreateEditorWindow();
            if (!editorWindow) {
                delete frame;
                editorFrame_ = nullptr;
                return;
            }
            const int width = filter_ ? filter_->EditorWidth() : 0;
            const int height = filter_ ? filter_->EditorHeight() : 0;
            SetWindowPos(frame->Window(), nullptr, 0, 0, width, height, SWP_NOZORDER);
            SetWindowPos(editorWindow, nullptr, 0, 0, width, height, SWP_NOZORDER);
            Dispatch(open, vst2::effEditOpen, 0, 0, editorWindow);
            editorOpen_ = true;
            Dispatch(open, vst2::effEditIdle);
        } else {
            genericPanel_.store(frame->OpenParameterPanel());
            editorOpen_ = true;
        }
    }
    HWND frameWindow = editorFrame_->Window();
    InvalidateRect(frameWindow, nullptr, TRUE);
    UpdateWindow(frameWindow);
}

void PluginHost::CloseEditor() {
    if (editorOpen_ && editorFrame_) {
        if (editorFrame_->EditorWindow()) {
            if (closingEffect_ && closingEffect_->dispatcher) Dispatch(closingEffect_, vst2::effEditClose);
            editorFrame_->DestroyEditorWindow();
        } else {
            // A SetParameter on another thread may be inside the panel.
            genericPanel_.store(nullptr);
            while (panelCalls_.load()) system::YieldThread();
            editorFrame_->CloseParameterPanel();
        }
    }
    delete editorFrame_;
    editorFrame_ = nullptr;
    editorOpen_ = false;
}

}  // namespace ambrel
