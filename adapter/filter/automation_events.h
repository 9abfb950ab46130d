// The queue of automation events the DirectShow application's envelopes are
// reduced to: one jump per envelope segment, at the segment's end time, kept
// in time order (among equal times the newest first). A cursor marks the
// next event to apply; events stay queued after they are applied, and any
// edit rewinds the cursor so the next buffers apply again what is due.
//
// Times are 100-ns units in 64 bits, so an event is due at its real time at
// any position in a project.
#pragma once

#include <cstdint>
#include <list>

namespace ambrel {

struct AutomationEvent {
    std::int64_t time;
    std::uint32_t index;
    float value;
};

class AutomationEvents {
public:
    // Queues an event before the first one at the same or a later time.
    void Add(const AutomationEvent& event);
    // Removes the events of `index` with start <= time <= end; true when any went.
    bool Flush(std::uint32_t index, std::int64_t start, std::int64_t end);
    // The next event to apply is the first queued one; the running time is 0.
    void Rewind();

    // Applies (apply(index, value)), in order, every pending event whose time
    // lies before `stop`, the stop time of a buffer with time stamps.
    template <class Apply>
    void ApplyBefore(std::int64_t stop, Apply&& apply) {
        for (; cursor_ != events_.end() && cursor_->time < stop; ++cursor_) apply(cursor_->index, cursor_->value);
    }
    // For a buffer without time stamps: advances the running time by the
    // buffer's `frames` at `sampleRate`, then applies what lies before it.
    template <class Apply>
    void ApplyByRunningTime(std::int64_t frames, std::uint32_t sampleRate, Apply&& apply) {
        runningTime_ += BufferDuration(frames, sampleRate);
        ApplyBefore(runningTime_, apply);
    }

    const std::list<AutomationEvent>& Events() const { return events_; }
    std::int64_t RunningTime() const { return runningTime_; }

    // frames × 10^7 / rate in 100-ns units, truncated; 0 without a rate.
    static std::int64_t BufferDuration(std::int64_t frames, std::uint32_t sampleRate);

private:
    std::list<AutomationEvent> events_;
    std::list<AutomationEvent>::iterator cursor_ = events_.end();
    std::int64_t runningTime_ = 0;
};

}  // namespace ambrel
