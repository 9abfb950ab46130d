// What drives an open panel: its idle work (the displays, what is pending to
// draw) every 30 ms and, on X11, its window's events as they arrive.
//
// On Linux both come from the host's run loop (the frame's IRunLoop): a
// timer and the panel's X connection, registered while the panel is open.
// A host whose frame offers no run loop gets a panel window that is never
// drawn and takes no input: nothing runs its idle (a Linux host must offer
// a run loop).
// On Windows a timer of the panel's window does the idle work; its input
// comes with the host's message loop.
//
// User-interface thread only.
#pragma once

#include "plugin/editor/corvane_editor.h"
#include "plugin/vst3/interface_names.h"
#include "vst3/plug_view.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace corvane::vst3 {

class ViewIdle {
public:
    static constexpr unsigned kIntervalMs = 30;

    explicit ViewIdle(CorvaneEditor& editor);
    ~ViewIdle() { stop(); }
    ViewIdle(const ViewIdle&) = delete;
    ViewIdle& operator=(const ViewIdle&) = delete;

    // After the panel opened, in the window of `frame` (which may be null).
    void start(IPlugFrame* frame);
    // Before the panel closes.
    void stop();

private:
    CorvaneEditor& editor_;
#ifdef _WIN32
    static void CALLBACK onTimer(HWND window, UINT message, UINT_PTR id, DWORD time);
    HWND window_ = nullptr;
#else
    // The run loop's handlers: members of this object, whose counts only count
    // (the run loop holds them from registration until stop()).
    template <class Handler>
    class MemberHandler : public Handler {
    public:
        explicit MemberHandler(ViewIdle& owner) : owner_(owner) {}
        tresult VST3_CALL queryInterface(const char* iid, void** obj) override {
            return queryInterfaceOf<Handler>(this, iid, obj);
        }
        uint32 VST3_CALL addRef() override { return refs_.add(); }
        uint32 VST3_CALL release() override { return refs_.drop(); }

    protected:
        ~MemberHandler() = default;
        ViewIdle& owner_;

    private:
        RefCount refs_;
    };
    class Timer final : public MemberHandler<linux_ui::ITimerHandler> {
    public:
        using MemberHandler::MemberHandler;
        void VST3_CALL onTimer() override { owner_.editor_.idle(); }
    };
    class Events final : public MemberHandler<linux_ui::IEventHandler> {
    public:
        using MemberHandler::MemberHandler;
        void VST3_CALL onFDIsSet(int fd) override;
    };

    Timer timer_{*this};
    Events events_{*this};
    linux_ui::IRunLoop* runLoop_ = nullptr;
    bool timerRegistered_ = false, eventsRegistered_ = false;
#endif
};

}  // namespace corvane::vst3
