/*
 * Turns a component's saved bytes into either the native record or a VST 2 bank, then applies it
 * or reduces it to a record. The native record is tried first, and the bank is tried only when
 * those bytes are not a valid record.
 */
#include "plugin/vst3/component_state.h"

#include <array>

#include "plugin/vst3/stream_bytes.h"

namespace corvane::vst3 {

std::optional<ComponentState> decodeComponentState(std::span<const unsigned char> bytes) {
    if (std::optional<state::Record> record = state::decode(bytes)) return ComponentState{*record};
    if (std::optional<Vst2Bank> bank = readVst2Bank(bytes)) return ComponentState{*bank};
    return std::nullopt;
}

std::optional<ComponentState> readComponentState(::vst3::IBStream& stream) {
    // A stack buffer sized for the largest accepted state means reading does not allocate.
    std::array<unsigned char, kLargestComponentState> bytes;
    const std::optional<std::size_t> size = readToEnd(stream, bytes);
    if (!size) return std::nullopt;
    return decodeComponentState(std::span(bytes.data(), *size));
}

void applyComponentState(ControlModel& model, const ComponentState& state) {
    if (const auto* record = std::get_if<state::Record>(&state))
        state::restore(model, *record);
    else if (const auto* bank = std::get_if<Vst2Bank>(&state))
        applyVst2Bank(model, *bank);
}

state::Record recordOf(const ComponentState& state) {
    if (const auto* bank = std::get_if<Vst2Bank>(&state)) {
        state::Record record;
        record.program = bank->currentProgram;
        // The bank's own current program picks which stored program's values stand for the whole
        // state.
        record.values = bank->programs[static_cast<std::size_t>(bank->currentProgram)].values;
        return record;
    }
    const auto* record = std::get_if<state::Record>(&state);
    return record ? *record : state::Record{};
}

}  // namespace corvane::vst3
