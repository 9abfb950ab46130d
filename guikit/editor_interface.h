// What the toolkit needs of the editor that owns a frame: the idle work run
// between the passes of a modal mouse-tracking loop, and the edit bracket
// around a gesture on a control.
#pragma once

namespace guikit {

class EditorInterface {
public:
    // The editor's idle, pending window events and the host's idle.
    virtual void doIdleStuff() = 0;
    // A gesture on the control with `tag` begins or ends.
    virtual void beginEdit(int tag) = 0;
    virtual void endEdit(int tag) = 0;

protected:
    ~EditorInterface() = default;
};

}  // namespace guikit
