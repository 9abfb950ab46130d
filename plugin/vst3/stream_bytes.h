// Whole states through a host's IBStream, which may hand out or take fewer
// bytes per call than asked.
#pragma once

#include <cstddef>
#include <optional>
#include <span>

#include "vst3/component.h"

namespace corvane::vst3 {

// Reads from the stream's position to its end (no bytes, or a failed read)
// into `buffer`: the number of bytes read, or nothing when the stream holds
// more than the buffer takes or answers nonsense. Allocates nothing.
std::optional<std::size_t> readToEnd(::vst3::IBStream& stream, std::span<unsigned char> buffer);

// Writes all of `bytes`; false when the stream takes fewer.
bool writeAll(::vst3::IBStream& stream, std::span<const unsigned char> bytes);

}  // namespace corvane::vst3
