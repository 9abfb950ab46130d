/*
 * Passes one ComponentState from the user-interface thread to the model's owning thread through
 * one slot and an atomic stage. put claims the slot as filling, copies the state in and marks it
 * ready. take moves ready to taking, applies the state and empties the slot.
 */
#include "plugin/vst3/state_handoff.h"

#include <thread>

namespace corvane::vst3 {

void StateHandoff::put(const ComponentState& state) {
    for (;;) {
        int stage = stage_.load(std::memory_order_acquire);
        if (stage == kTaking) {
            std::this_thread::yield();
            continue;
        }
        // Claims the slot from empty or ready alike, so a state not yet taken is overwritten; a
        // weak exchange may fail spuriously and simply loops again.
        if (stage_.compare_exchange_weak(stage, kFilling, std::memory_order_acquire)) break;
    }
    slot_ = state;
    stage_.store(kReady, std::memory_order_release);
}

std::optional<state::Record> StateHandoff::waitingRecord() const {
    const int stage = stage_.load(std::memory_order_acquire);
    if (stage != kReady && stage != kTaking) return std::nullopt;
    return recordOf(slot_);
}

bool StateHandoff::take(ControlModel& model) {
    int ready = kReady;
    // Only a ready slot is taken; while put is filling, this answers false and the caller goes on
    // without waiting.
    if (!stage_.compare_exchange_strong(ready, kTaking, std::memory_order_acquire)) return false;
    applyComponentState(model, slot_);
    stage_.store(kEmpty, std::memory_order_release);
    return true;
}

}  // namespace corvane::vst3
