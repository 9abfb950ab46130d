// What PluginHost needs of the objects around it. The audio filter implements
// PluginHostOwner (and hands out the application's parameter-UI callback as a
// ParameterCapture); the property page's slider panel implements
// ParameterView.
#pragma once

#include <cstdint>

namespace ambrel {

// The DirectShow application's IMediaParamsUICallback as the host drives it:
// always one parameter index per call.
class ParameterCapture {
public:
    virtual void ParamsBeginCapture(std::int32_t index) = 0;
    virtual void ParamsChanged(std::int32_t index, float value) = 0;
    virtual void ParamsEndCapture(std::int32_t index) = 0;

protected:
    ~ParameterCapture() = default;
};

class PluginHostOwner {
public:
    // PluginEntry.fixedBlocks of the entry the filter was created for.
    virtual bool FixedBlocks() const = 0;
    // PluginEntry.editorWidth and editorHeight of that entry: the area the
    // plug-in's own editor gets (the plug-in is never asked for its size).
    virtual std::int32_t EditorWidth() const = 0;
    virtual std::int32_t EditorHeight() const = 0;
    // The application's parameter-UI callback, null while it has given none.
    virtual ParameterCapture* UiCallback() = 0;
    // The filter's stream state changed (SetDirty TRUE on its persistence part).
    virtual void MarkStateChanged() = 0;
    // Invalidates the attached property page's window, if a page is attached
    // and has one; `erase` asks for the background to be erased too.
    virtual void RepaintPage(bool erase) = 0;

protected:
    ~PluginHostOwner() = default;
};

// The generic panel shown for a plug-in without an editor of its own. It
// belongs to the user-interface thread, but UpdateParameter may be called on
// any thread (automation applied while streaming): the view then carries the
// value over to its own thread.
class ParameterView {
public:
    virtual void UpdateParameter(std::int32_t index, float value) = 0;

protected:
    ~ParameterView() = default;
};

}  // namespace ambrel
