// Views placed on a frame, and controls: views with a value that report
// changes to a listener.
#pragma once

#include <atomic>

#include "guikit/cbitmap.h"
#include "guikit/cdraw_context.h"
#include "guikit/geometry.h"
#include "guikit/mouse_tracker.h"

namespace guikit {

class CFrame;
class CControl;

class CView {
public:
    explicit CView(const CRect& size) : size_(size) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext*) {}
    // A click at `where`: what the view does at once, and the gesture that
    // follows the mouse until the button is released (none for a plain click).
    virtual MouseGesture mouse(CDrawContext*, CPoint&) { return nullptr; }
    // The area that takes clicks (edges included) and the area the view paints.
    virtual bool hitTest(const CPoint& where) const { return size_.pointInside(where); }
    virtual CRect drawArea() const { return size_; }
    virtual bool isDirty() const { return false; }

    const CRect& getViewSize() const { return size_; }
    void attach(CFrame* parent) { frame_ = parent; }
    CFrame* getFrame() const { return frame_; }

protected:
    CRect size_;
    CFrame* frame_ = nullptr;
};

class CControlListener {
public:
    virtual ~CControlListener() = default;
    virtual void valueChanged(CDrawContext* context, CControl* control) = 0;
};

class CControl : public CView {
public:
    // Holds a reference to `background` (may be null) while it lives.
    CControl(const CRect& size, CControlListener* listener, int tag, CBitmap* background = nullptr);
    ~CControl() override;

    // Stores only; the next idle or update draws it. The effect may set
    // values from its automation or audio thread: the value is one atomic word.
    void setValue(float v) { value_ = v; }
    float getValue() const { return value_; }
    void setDefaultValue(float v) { defaultValue_ = v; }
    float getDefaultValue() const { return defaultValue_; }
    float getMin() const { return vmin_; }
    float getMax() const { return vmax_; }
    int getTag() const { return tag_; }

    // Dirty while the value differs from the one last drawn.
    bool isDirty() const override { return !drawn_ || value_ != drawnValue_; }
    void setDirty(bool dirty);
    // Redraws at once when dirty.
    void update(CDrawContext* context);

    // Tells the listener about the value.
    void notify(CDrawContext* context) {
        if (listener_) listener_->valueChanged(context, this);
    }
    void notifyIfDirty(CDrawContext* context) {
        if (isDirty()) notify(context);
    }
    // The edit bracket around a gesture, reaching the host through the editor.
    void beginEdit();
    void endEdit();

protected:
    std::atomic<float> value_{0.0f};
    float vmin_ = 0.0f;
    float vmax_ = 1.0f;
    float defaultValue_ = 0.5f;
    int tag_;
    CControlListener* listener_;
    CBitmap* background_;

private:
    float drawnValue_ = 0.0f;
    bool drawn_ = false;
};

}  // namespace guikit
