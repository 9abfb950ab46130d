// The VST 2 build's saved state as a host that opens an old project hands it
// to the VST 3 build: a bank of the 16 programs in the parameter form
// ("CcnK", "FxBk", or "FxCh" as Ambrel writes it), big-endian, optionally
// behind the "VstW" header of a VST 2 host's wrapper.
//
//   "VstW" header (optional): "VstW", size (8 or more), version (1 or more),
//       bypass (0 or 1), then size - 8 bytes of later fields
//   bank: "CcnK", byteSize (the bytes after it), "FxBk" or "FxCh", version
//       (1 or 2), fxID "RX58", fxVersion, numPrograms (16), currentProgram
//       (0..15), 124 reserved bytes, then the 16 programs
//   program: "CcnK", byteSize (120), "FxCk", version, fxID "RX58",
//       fxVersion, numParams (18), name (28 bytes, zero-terminated unless
//       full), 18 floats from 0 to 1
//
// Anything else (a chunk bank, other counts or IDs, a value that is not a
// number from 0 to 1, missing or extra bytes) is refused.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>

#include "plugin/engine/control_model.h"

namespace corvane::vst3 {

struct Vst2Program {
    char name[29];  // zero-terminated
    std::array<float, param::kNumParams> values;
};

struct Vst2Bank {
    int currentProgram;
    std::array<Vst2Program, kNumPrograms> programs;
};

// Room for the longest bank accepted: its header, the wrapper header with
// up to this many bytes of later fields, and the programs.
inline constexpr std::size_t kLargestWrapperExtra = 64;
inline constexpr std::size_t kLargestVst2Bank =
    16 + kLargestWrapperExtra + 156 + kNumPrograms * (56 + 4 * param::kNumParams);

// Any thread; allocates nothing.
std::optional<Vst2Bank> readVst2Bank(std::span<const unsigned char> bytes);

// Loads the bank as a VST 2 host loads it into the VST 2 build: each program
// selected in turn, named and given its values in parameter order, then the
// bank's current program selected. The engine's program operations' thread.
void applyVst2Bank(ControlModel& model, const Vst2Bank& bank);

}  // namespace corvane::vst3
