// The host's frame around an editor view, and on Linux the run loop it
// offers (queryInterface of the frame): the handlers a view registers, kept
// (with a reference) until they are unregistered, and turned by the test:
// the event handlers whose descriptor is readable, then every timer. It
// answers wrong registrations as the hosts do (a null handler, a 0 ms timer,
// a descriptor or handler registered twice: kInvalidArgument; an unknown
// handler unregistered: kResultFalse).
#pragma once

#include <vector>

#include "tests/support/vst3/host_objects.h"
#include "vst3/plug_view.h"

namespace vst3host {

#ifndef _WIN32
class RunLoop final : public LivesWithTest<linux_ui::IRunLoop> {
public:
    ~RunLoop();
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    tresult VST3_CALL registerEventHandler(linux_ui::IEventHandler* handler, int fd) override;
    tresult VST3_CALL unregisterEventHandler(linux_ui::IEventHandler* handler) override;
    tresult VST3_CALL registerTimer(linux_ui::ITimerHandler* handler, uint64 milliseconds) override;
    tresult VST3_CALL unregisterTimer(linux_ui::ITimerHandler* handler) override;

    // The event handlers whose descriptor is readable; every timer; one turn
    // of the loop (both).
    void dispatchEvents();
    void fireTimers();
    void turn() {
        dispatchEvents();
        fireTimers();
    }

    struct EventHandler {
        linux_ui::IEventHandler* handler;
        int fd;
    };
    struct Timer {
        linux_ui::ITimerHandler* handler;
        uint64 milliseconds;
    };
    std::vector<EventHandler> eventHandlers;
    std::vector<Timer> timers;
};
#endif

class PlugFrame final : public LivesWithTest<IPlugFrame> {
public:
    tresult VST3_CALL queryInterface(const char* iid, void** obj) override;
    // Takes any size: the view hears of it through onSize.
    tresult VST3_CALL resizeView(IPlugView* view, ViewRect* newSize) override;
#ifndef _WIN32
    RunLoop runLoop;
#endif
};

}  // namespace vst3host
