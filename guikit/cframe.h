// The editor's top view: owns the views placed on it, the background bitmap,
// the pixel buffer everything is drawn into and the platform window.
#pragma once

#include <memory>
#include <vector>

#include "guikit/cbitmap.h"
#include "guikit/cdraw_context.h"
#include "guikit/cview.h"
#include "guikit/frame_host.h"
#include "guikit/pixel_buffer.h"

class AEffGUIEditor;

class CFrame {
public:
    // A child window of `parentWindow` on Windows; without a parent window (and
    // on other systems) the frame is headless: it draws into its buffer only.
    CFrame(const CRect& size, void* parentWindow, AEffGUIEditor* editor);
    ~CFrame();  // deletes every view
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;

    void setBackground(CBitmap* bitmap);  // holds a reference
    void addView(CView* view);            // adopts the view
    const std::vector<CView*>& views() const { return views_; }

    // Draws what is pending: everything after a full invalidation, otherwise
    // the views that are dirty.
    void idle();
    // Draws `area` at once: background, then every view over it in order.
    void redraw(CDrawContext* context, const CRect& area);

    // A click at `where` goes to the last-added view that takes it.
    void mouseDown(const CPoint& where);
    // True while a click's tracking loop runs.
    bool isTracking() const { return tracking_ > 0; }

    const CRect& getViewSize() const { return size_; }
    AEffGUIEditor* getEditor() const { return editor_; }
    FrameHost& host() { return *host_; }
    const PixelBuffer& pixels() const { return buffer_; }

private:
    CRect size_;
    AEffGUIEditor* editor_;
    CBitmap* background_ = nullptr;
    std::vector<CView*> views_;
    PixelBuffer buffer_;
    CDrawContext context_;
    bool fullRedraw_ = true;
    int tracking_ = 0;
    std::unique_ptr<FrameHost> host_;
};

// The platform side for a frame: a window on Windows when there is a parent
// window, headless otherwise.
std::unique_ptr<FrameHost> createFrameHost(CFrame& frame, void* parentWindow);
