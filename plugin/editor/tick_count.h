// Milliseconds since system start (wraps after 49.7 days), the clock the
// editor's blinking and readout timing are measured with.
#pragma once

#include <cstdint>

namespace corvane {

std::uint32_t tickCount();

}  // namespace corvane
