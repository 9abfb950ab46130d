// The editor's top view: owns the views placed on it, the background bitmap,
// the pixel buffer everything is drawn into, the platform window and the
// mouse gesture in progress.
#pragma once

#include <memory>
#include <vector>

#include "guikit/cbitmap.h"
#include "guikit/cdraw_context.h"
#include "guikit/cview.h"
#include "guikit/frame_host.h"
#include "guikit/mouse_tracker.h"
#include "guikit/pixel_buffer.h"

namespace guikit {

class EditorInterface;

// All of a frame's operations run on the thread of the user interface that
// owns its window (the host's); only control values may be set elsewhere.
class CFrame {
public:
    // A window inside `parentWindow` (a Windows HWND, an X11 Window id cast to
    // a pointer); without a parent window the frame is headless: it draws into
    // its buffer only. `editor` may be null.
    CFrame(const CRect& size, void* parentWindow, EditorInterface* editor);
    ~CFrame();  // ends a gesture in progress, then deletes every view
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    // False when the parent window was given but no window could be made in
    // it (no display, a broken connection); the frame is then of no use.
    bool isOpen() const { return host_ != nullptr; }

    void setBackground(CBitmap* bitmap);  // holds a reference
    void addView(CView* view);            // adopts the view
    const std::vector<CView*>& views() const { return views_; }

    // The platform's pending events (for presenters driven by events), then
    // what is pending to draw: everything after a full invalidation,
    // otherwise the views that are dirty.
    void idle();
    // Draws `area` at once: background, then every view over it in order.
    void redraw(CDrawContext* context, const CRect& area);

    // A click at `where` goes to the last-added view that takes it; a gesture
    // may follow.
    void mouseDown(const CPoint& where);
    // One step of the gesture in progress with the mouse state now; the
    // gesture finishes when the step sees the button released.
    void trackMouse();
    bool gestureInProgress() const { return gesture_ != nullptr; }
    // The modal way: steps with the editor's idle work between them until the
    // gesture is over (Windows, headless).
    void runTrackingLoop();
    // True while mouse handling runs (a control or the listener it calls is on
    // the stack): the frame must not be deleted now.
    bool isTracking() const { return tracking_ > 0; }

    // Buttons and modifiers held now (MouseButtons bits).
    int mouseButtons();
    const CRect& getViewSize() const { return size_; }
    EditorInterface* getEditor() const { return editor_; }
    FrameHost& host() { return *host_; }
    const PixelBuffer& pixels() const { return buffer_; }

private:
    void doIdleStuff();
    bool stepGesture();
    void finishGesture();

    CRect size_;
    EditorInterface* editor_;
    CBitmap* background_ = nullptr;
    std::vector<CView*> views_;
    PixelBuffer buffer_;
    CDrawContext context_;
    bool fullRedraw_ = true;
    int tracking_ = 0;
    bool buttonsReleased_ = false;  // the gesture is being ended: it sees every button up
    MouseGesture gesture_;
    std::unique_ptr<FrameHost> host_;
};

// The platform side for a frame: a window when there is a parent window
// (null when none can be made), headless otherwise.
std::unique_ptr<FrameHost> createFrameHost(CFrame& frame, void* parentWindow);

}  // namespace guikit
