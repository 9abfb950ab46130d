/*
 * Presents the editor panel to the host as a plug view. attached opens the editor in the host's
 * window and starts the idle through the frame, and removed stops both. The destructor repeats
 * removed and drops the frame, so the host may release the view while it is still attached or
 * after removal.
 */
#include "plugin/vst3/editor_view.h"

#include <cstring>
#include <new>

namespace corvane::vst3 {

namespace {

#ifdef _WIN32
// Only the platform's own window type is accepted: a window handle on Windows, an X11 embed ID
// elsewhere.
constexpr const char* kPlatformType = kPlatformTypeHWND;
#else
constexpr const char* kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

EditorView::EditorView(FUnknown& owner, PanelEdits& edits, std::shared_ptr<ControllerModel> model)
    : owner_(owner), controller_(std::move(model), edits) {
    // Balanced by the release in the destructor, so the owner stays alive while the host holds the
    // view.
    owner_.addRef();
}

// A host that releases the view without removed() first.
EditorView::~EditorView() {
    removed();
    setFrame(nullptr);
    owner_.release();
}

tresult EditorView::queryInterface(const char* iid, void** obj) { return queryInterfaceOf<IPlugView>(this, iid, obj); }

tresult EditorView::isPlatformTypeSupported(const char* type) {
    return type && std::strcmp(type, kPlatformType) == 0 ? kResultTrue : kResultFalse;
}

tresult EditorView::attached(void* parent, const char* type) {
    if (!parent) return kInvalidArgument;
    // A second attach, another window type or a failed open is refused and leaves the state
    // unchanged.
    if (attached_ || isPlatformTypeSupported(type) != kResultTrue || !editor_.open(parent)) return kResultFalse;
    attached_ = true;
    idle_.start(frame_);
    return kResultOk;
}

tresult EditorView::removed() {
    if (!attached_) return kResultFalse;
    idle_.stop();
    editor_.close();
    attached_ = false;
    return kResultOk;
}

tresult EditorView::getSize(ViewRect* size) {
    if (!size) return kInvalidArgument;
    const guikit::CRect& panel = editor_.getRect();
    *size = {0, 0, panel.width(), panel.height()};
    return kResultOk;
}

bool EditorView::isPanelSize(const ViewRect& rect) const {
    const guikit::CRect& panel = editor_.getRect();
    return rect.right - rect.left == panel.width() && rect.bottom - rect.top == panel.height();
}

tresult EditorView::onSize(ViewRect* newSize) {
    if (!newSize) return kInvalidArgument;
    return isPanelSize(*newSize) ? kResultOk : kResultFalse;
}

tresult EditorView::checkSizeConstraint(ViewRect* rect) {
    if (!rect) return kInvalidArgument;
    const guikit::CRect& panel = editor_.getRect();
    // Keeps the requested origin and imposes the panel's size: a rect starting at 10,10 becomes
    // 10,10 to 10 plus the width, 10 plus the height.
    rect->right = rect->left + panel.width();
    rect->bottom = rect->top + panel.height();
    return kResultTrue;
}

// A frame given after attached() brings its run loop; a frame cleared
// before removed() (as hosts close a view) leaves the run loop's handlers
// registered until then.
tresult EditorView::setFrame(IPlugFrame* frame) {
    if (frame == frame_) return kResultOk;
    holdReference(frame_, frame);
    if (attached_ && frame_) idle_.start(frame_);
    return kResultOk;
}

IPlugView* newEditorView(FUnknown& owner, PanelEdits& edits, std::shared_ptr<ControllerModel> model) {
    try {
        // An allocation failure gives null rather than an exception.
        return new EditorView(owner, edits, std::move(model));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace corvane::vst3
