// The editor's view and the host's frame around it, with the Linux run loop
// a view registers its X connection and timers with (all on the host's
// user-interface thread).
#pragma once

#include <cstddef>

#include "vst3/base.h"

namespace vst3 {

// Physical pixels on Windows and X11.
struct ViewRect {
    // The width is right minus left and the height bottom minus top, so a 400 by 300 view placed
    // at the origin is {0, 0, 400, 300}.
    int32 left;
    int32 top;
    int32 right;
    int32 bottom;
};

// These strings are what a host passes as the type to isPlatformTypeSupported and attached; the
// view compares against them to tell a Windows parent from an X11 one.
inline constexpr const char* kPlatformTypeHWND = "HWND";
inline constexpr const char* kPlatformTypeX11EmbedWindowID = "X11EmbedWindowID";
inline constexpr const char* kEditorViewType = "editor";

// Declared ahead because setFrame below names the frame before its class is defined.
class IPlugFrame;

class IPlugView : public FUnknown {
public:
    virtual tresult VST3_CALL isPlatformTypeSupported(const char* type) = 0;
    // The parent is the native window of the given platform type, an HWND or an X11 window ID,
    // that the view embeds itself in.
    virtual tresult VST3_CALL attached(void* parent, const char* type) = 0;
    virtual tresult VST3_CALL removed() = 0;
    virtual tresult VST3_CALL onWheel(float distance) = 0;
    // kResultTrue only for a key the view used.
    virtual tresult VST3_CALL onKeyDown(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult VST3_CALL onKeyUp(char16 key, int16 keyCode, int16 modifiers) = 0;
    virtual tresult VST3_CALL getSize(ViewRect* size) = 0;
    // The host reports the size it has given the view; a resize the view wants goes the other way,
    // through IPlugFrame::resizeView.
    virtual tresult VST3_CALL onSize(ViewRect* newSize) = 0;
    virtual tresult VST3_CALL onFocus(TBool state) = 0;
    virtual tresult VST3_CALL setFrame(IPlugFrame* frame) = 0;
    virtual tresult VST3_CALL canResize() = 0;
    // The view may change the rectangle in place to the nearest size it accepts.
    virtual tresult VST3_CALL checkSizeConstraint(ViewRect* rect) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x5BC32507, 0xD06049EA, 0xA6151B52, 0x2B755B29);

protected:
    // Protected and non-virtual, so no caller can delete through an interface pointer; the object
    // ends only through release.
    ~IPlugView() = default;
};

class IPlugFrame : public FUnknown {
public:
    virtual tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x367FAF01, 0xAFA94693, 0x8D4DA2A0, 0xED0882A3);

protected:
    ~IPlugFrame() = default;
};

class IPlugViewContentScaleSupport : public FUnknown {
public:
    virtual tresult VST3_CALL setContentScaleFactor(float factor) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x65ED9690, 0x8AC44525, 0x8AADEF7A, 0x72EA703F);

protected:
    ~IPlugViewContentScaleSupport() = default;
};

namespace linux_ui {

class IEventHandler : public FUnknown {
public:
    virtual void VST3_CALL onFDIsSet(int fd) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x561E65C9, 0x13A0496F, 0x813A2C35, 0x654D7983);

protected:
    ~IEventHandler() = default;
};

class ITimerHandler : public FUnknown {
public:
    virtual void VST3_CALL onTimer() = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x10BDD94F, 0x41424774, 0x821FAD8F, 0xECA72CA9);

protected:
    ~ITimerHandler() = default;
};

// Answered by the frame and by the factory's host context.
class IRunLoop : public FUnknown {
public:
    virtual tresult VST3_CALL registerEventHandler(IEventHandler* handler, int fd) = 0;
    virtual tresult VST3_CALL unregisterEventHandler(IEventHandler* handler) = 0;
    // The handler's onTimer is called repeatedly, every given number of milliseconds, until the
    // handler is unregistered.
    virtual tresult VST3_CALL registerTimer(ITimerHandler* handler, uint64 milliseconds) = 0;
    virtual tresult VST3_CALL unregisterTimer(ITimerHandler* handler) = 0;
    static constexpr Tuid kIid = Tuid::fromWords(0x18C35366, 0x97764F1A, 0x9C5B8385, 0x7A871389);

protected:
    ~IRunLoop() = default;
};

}  // namespace linux_ui

// Four 32-bit fields with no padding keep the struct's layout fixed for both sides of the binary
// interface.
static_assert(sizeof(ViewRect) == 16 && alignof(ViewRect) == 4);

}  // namespace vst3
