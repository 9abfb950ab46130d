// The effect's saved state as the VST 3 and CLAP builds store it in a host's
// project: what a VST 2 host restores of the effect, the current program and
// the 18 parameter values, in a versioned little-endian record that reads the
// same on every platform.
//
//   bytes  0..3   "CRVN"
//   bytes  4..7   version, 1 (unsigned 32-bit)
//   bytes  8..11  parameter count, 18 (unsigned 32-bit)
//   bytes 12..15  current program, 0..15 (unsigned 32-bit)
//   bytes 16..87  the normalised values in parameter order (IEEE 754 32-bit)
//
// A record of any other length, magic, version or count, a program out of
// range, or a value that is not a number from 0 to 1 is refused.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "plugin/engine/corvane_engine.h"

namespace corvane::state {

inline constexpr std::size_t kRecordSize = 16 + 4 * param::kNumParams;

struct Record {
    int program = 0;
    std::array<float, param::kNumParams> values{};
};

// Any thread.
std::array<unsigned char, kRecordSize> encode(const Record& record);
std::optional<Record> decode(std::span<const unsigned char> bytes);

// The state of a control model (an engine's, or one without audio), and the
// model put into a state as a VST 2 host puts it: the program switched to,
// then every value set in parameter order.
// User-interface thread (program changes are).
Record capture(const ControlModel& model);
void restore(ControlModel& model, const Record& record);

}  // namespace corvane::state
