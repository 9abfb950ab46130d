// A millisecond count from some fixed moment, wrapping after 49.7 days: what
// the readout's blink and tempo display are timed with. Tests hand the engine
// a clock of their own.
//
// Any thread.
#pragma once

#include <cstdint>

namespace corvane {

using MillisecondClock = std::uint32_t (*)();

// The system's steady clock.
std::uint32_t steadyMilliseconds();

}  // namespace corvane
