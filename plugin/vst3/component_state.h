// The processor's state as setState and the controller's setComponentState
// take it: the component's own record (getState writes it), or the VST 2
// build's bank, which a host hands over when it opens a project saved with
// the VST 2 build. Both sides decode the same bytes and put their engine into
// the same state.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <variant>

#include "plugin/state/state_record.h"
#include "plugin/vst3/vst2_bank.h"
#include "vst3/component.h"

namespace corvane::vst3 {

using ComponentState = std::variant<state::Record, Vst2Bank>;

inline constexpr std::size_t kLargestComponentState =
    kLargestVst2Bank > state::kRecordSize ? kLargestVst2Bank : state::kRecordSize;

// Any thread; allocates nothing. Empty for bytes that are neither.
std::optional<ComponentState> decodeComponentState(std::span<const unsigned char> bytes);

// A state read from the stream's position to its end. Allocates nothing.
std::optional<ComponentState> readComponentState(::vst3::IBStream& stream);

// The engine's program operations' thread.
void applyComponentState(ControlModel& model, const ComponentState& state);

// The record of a state as it was set: a record itself, or a bank's current
// program and its values.
state::Record recordOf(const ComponentState& state);

}  // namespace corvane::vst3
