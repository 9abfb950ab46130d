// The editor as the host's view of the edit controller: Corvane's panel
// (the VST 2 build's) over a PanelController, opened in the host's window:
// an X11 window id ("X11EmbedWindowID") on Linux, an HWND on Windows. The
// panel has one size, 870 x 85: the view cannot be resized. Its idle work
// and input are driven by ViewIdle; the view starts no thread.
//
// User-interface thread only. The view holds a reference to its edit
// controller for as long as it lives.
#pragma once

#include <memory>

#include "plugin/editor/corvane_editor.h"
#include "plugin/vst3/interface_names.h"
#include "plugin/vst3/panel_controller.h"
#include "plugin/vst3/view_idle.h"
#include "vst3/plug_view.h"

namespace corvane::vst3 {

class EditorView final : public CountedObject<EditorView, IPlugView> {
public:
    EditorView(FUnknown& owner, PanelEdits& edits, std::shared_ptr<ControllerModel> model);
    ~EditorView();
    EditorView(const EditorView&) = delete;
    EditorView& operator=(const EditorView&) = delete;

    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;

    // The platform's own window type only.
    tresult VST3_CALL isPlatformTypeSupported(const char* type) override;
    // Opens the panel in `parent`; refused while it is open.
    tresult VST3_CALL attached(void* parent, const char* type) override;
    tresult VST3_CALL removed() override;
    // Keys and the wheel are left to the host.
    tresult VST3_CALL onWheel(float) override { return kResultFalse; }
    tresult VST3_CALL onKeyDown(char16, int16, int16) override { return kResultFalse; }
    tresult VST3_CALL onKeyUp(char16, int16, int16) override { return kResultFalse; }
    tresult VST3_CALL getSize(ViewRect* size) override;
    // Only the panel's own size is taken.
    tresult VST3_CALL onSize(ViewRect* newSize) override;
    tresult VST3_CALL onFocus(TBool) override { return kResultOk; }
    tresult VST3_CALL setFrame(IPlugFrame* frame) override;
    tresult VST3_CALL canResize() override { return kResultFalse; }
    // Any rectangle becomes the panel's size at its top-left corner.
    tresult VST3_CALL checkSizeConstraint(ViewRect* rect) override;

private:
    bool isPanelSize(const ViewRect& rect) const;

    FUnknown& owner_;
    PanelController controller_;
    CorvaneEditor editor_{controller_};
    ViewIdle idle_{editor_};
    IPlugFrame* frame_ = nullptr;
    bool attached_ = false;
};

// A new view (one reference), or null when memory is short.
IPlugView* newEditorView(FUnknown& owner, PanelEdits& edits, std::shared_ptr<ControllerModel> model);

}  // namespace corvane::vst3
