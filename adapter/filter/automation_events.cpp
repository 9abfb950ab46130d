/*
 * Implements the queue's edits and the buffer-length conversion; the applying loops are inline in
 * the header. Add and any Flush that removes something put the cursor back at the front, so events
 * already applied are applied again.
 */
#include "adapter/filter/automation_events.h"

#include <algorithm>

namespace ambrel {

void AutomationEvents::Add(const AutomationEvent& event) {
    // With queued times 10, 20, 20, 30, a new event at 20 goes before the first 20.
    auto place =
        std::find_if(events_.begin(), events_.end(), [&](const AutomationEvent& e) { return e.time >= event.time; });
    events_.insert(place, event);
    cursor_ = events_.begin();
}

bool AutomationEvents::Flush(std::uint32_t index, std::int64_t start, std::int64_t end) {
    const auto removed = events_.remove_if(
        [&](const AutomationEvent& e) { return e.index == index && start <= e.time && e.time <= end; });
    // When nothing matches, the cursor stays where it was.
    if (removed == 0) return false;
    cursor_ = events_.begin();
    return true;
}

void AutomationEvents::Rewind() {
    cursor_ = events_.begin();
    runningTime_ = 0;
}

std::int64_t AutomationEvents::BufferDuration(std::int64_t frames, std::uint32_t sampleRate) {
    if (sampleRate == 0) return 0;
    // 512 frames at 48000 Hz give 5120000000 / 48000 = 106666 after truncation.
    const auto units = static_cast<std::int64_t>(static_cast<double>(frames) * 10000000.0);
    return units / static_cast<std::int64_t>(sampleRate);
}

}  // namespace ambrel
