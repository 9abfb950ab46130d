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
    explicit CView(const CRect& size) : size(size) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext*) {}
    // A click at `where`: what the view does at once, and the gesture that
    // follows the mouse until the button is released (none for a plain click).
    virtual MouseGesture mouse(CDrawContext*, CPoint&) { return nullptr; }
    // The area that takes clicks (edges included) and the area the view paints.
    virtual bool hitTest(const CPoint& where) const { return size.pointInside(where); }
    virtual CRect drawArea() const { return size; }
    virtual bool isDirty() const { return false; }

    const CRect& getViewSize() const { return size; }
    void attach(CFrame* parent) { frame = parent; }
    CFrame* getFrame() const { return frame; }

protected:
    CRect size;
    CFrame* frame = nullptr;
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
    void setValue(float v) { value = v; }
    float getValue() const { return value; }
    void setDefaultValue(float v) { defaultValue = v; }
    float getDefaultValue() const { return defaultValue; }
    float getMin() const { return vmin; }
    float getMax() const { return vmax; }
    int getTag() const { return tag; }

    // Dirty while the value differs from the one last drawn.
    bool isDirty() const override { return !drawn || value != drawnValue; }
    void setDirty(bool dirty);
    // Redraws at once when dirty.
    void update(CDrawContext* context);

    // Tells the listener about the value.
    void notify(CDrawContext* context) {
        if (listener) listener->valueChanged(context, this);
    }
    void notifyIfDirty(CDrawContext* context) {
        if (isDirty()) notify(context);
    }
    // The edit bracket around a gesture, reaching the host through the editor.
    void beginEdit();
    void endEdit();

protected:
    std::atomic<float> value{0.0f};
    float vmin = 0.0f;
    float vmax = 1.0f;
    float defaultValue = 0.5f;
    int tag;
    CControlListener* listener;
    CBitmap* background;

private:
    float drawnValue = 0.0f;
    bool drawn = false;
};

}  // namespace guikit
