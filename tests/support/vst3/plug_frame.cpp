/*
 * Implements the editor frame and, outside Windows, the run loop that the frame hands out. Each
 * registration adds a reference to the handler and keeps it until the handler is unregistered or
 * the loop is destroyed. The test drives the loop by calling dispatchEvents and fireTimers.
 */
#include "tests/support/vst3/plug_frame.h"

#include <algorithm>

#ifndef _WIN32
#include <poll.h>
#endif

namespace vst3host {

#ifndef _WIN32

namespace {

// Handlers are matched by pointer identity.
template <class Entries, class Handler>
auto entryOf(Entries& entries, Handler* handler) {
    return std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.handler == handler; });
}

template <class Entries, class Handler>
tresult unregisterFrom(Entries& entries, Handler* handler) {
    const auto found = entryOf(entries, handler);
    if (found == entries.end()) return kResultFalse;
    entries.erase(found);
    // The reference taken at registration is released only after the entry has been erased.
    handler->release();
    return kResultOk;
}

}  // namespace

RunLoop::~RunLoop() {
    // Drops the references still held for handlers that were never unregistered.
    for (const auto& e : eventHandlers) e.handler->release();
    for (const auto& t : timers) t.handler->release();
}

tresult RunLoop::queryInterface(const char* iid, void** obj) {
    return queryInterfaceOf<linux_ui::IRunLoop>(this, iid, obj);
}

tresult RunLoop::registerEventHandler(linux_ui::IEventHandler* handler, int fd) {
    // A handler is refused if it is already registered, and so is a descriptor that another
    // handler already holds.
    if (!handler || fd < 0 || entryOf(eventHandlers, handler) != eventHandlers.end() ||
        std::any_of(eventHandlers.begin(), eventHandlers.end(), [&](const auto& e) { return e.fd == fd; }))
        return kInvalidArgument;
    handler->addRef();
    eventHandlers.push_back({handler, fd});
    return kResultOk;
}

tresult RunLoop::unregisterEventHandler(linux_ui::IEventHandler* handler) {
    return unregisterFrom(eventHandlers, handler);
}

tresult RunLoop::registerTimer(linux_ui::ITimerHandler* handler, uint64 milliseconds) {
    if (!handler || milliseconds == 0 || entryOf(timers, handler) != timers.end()) return kInvalidArgument;
    handler->addRef();
    timers.push_back({handler, milliseconds});
    return kResultOk;
}

tresult RunLoop::unregisterTimer(linux_ui::ITimerHandler* handler) { return unregisterFrom(timers, handler); }

// A handler may unregister itself or others while it runs: each pass works
// on a copy and skips the ones gone meanwhile.
void RunLoop::dispatchEvents() {
    const std::vector<EventHandler> events = eventHandlers;
    for (const auto& e : events) {
        pollfd fd{e.fd, POLLIN, 0};
        // A poll timeout of 0 keeps the check from blocking. A handler runs only if its descriptor
        // reports input and it is still registered when its turn comes.
        if (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN) && entryOf(eventHandlers, e.handler) != eventHandlers.end())
            e.handler->onFDIsSet(e.fd);
    }
}

void RunLoop::fireTimers() {
    const std::vector<Timer> due = timers;
    for (const auto& t : due)
        if (entryOf(timers, t.handler) != timers.end()) t.handler->onTimer();
}

#endif

tresult PlugFrame::queryInterface(const char* iid, void** obj) {
#ifndef _WIN32
    // The frame answers IRunLoop with its member loop and adds a reference, as queryInterface
    // must; every other ID goes to queryInterfaceOf.
    if (linux_ui::IRunLoop::kIid.matches(iid) && obj) {
        runLoop.addRef();
        *obj = static_cast<linux_ui::IRunLoop*>(&runLoop);
        return kResultOk;
    }
#endif
    return queryInterfaceOf<IPlugFrame>(this, iid, obj);
}

tresult PlugFrame::resizeView(IPlugView* view, ViewRect* newSize) {
    if (!view || !newSize) return kInvalidArgument;
    return view->onSize(newSize);
}

}  // namespace vst3host
