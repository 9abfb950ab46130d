// A state set on the user-interface thread while the audio thread owns the
// engine (the processor is active): the audio thread puts it into the engine
// at the start of its next block, or the user-interface thread does once
// processing has stopped. Lock-free for the audio thread, which never waits;
// the user-interface thread waits only while the audio thread is taking a
// state.
#pragma once

#include <atomic>
#include <optional>

#include "plugin/vst3/component_state.h"

namespace corvane::vst3 {

class StateHandoff {
public:
    // User-interface thread: replaces a state not yet taken.
    void put(const ComponentState& state);
    // User-interface thread: the record of the state waiting to be taken.
    std::optional<state::Record> waitingRecord() const;
    // The thread that owns the model: puts a waiting state into it; false
    // when none was waiting. Allocates nothing.
    bool take(ControlModel& model);

private:
    enum Stage : int { kEmpty, kFilling, kReady, kTaking };
    std::atomic<int> stage_{kEmpty};
    ComponentState slot_;
};

}  // namespace corvane::vst3
