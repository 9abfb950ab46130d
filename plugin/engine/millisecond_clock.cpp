/*
 * Returns the steady clock's milliseconds cut to 32 bits, so the count wraps instead of
 * overflowing.
 */
#include "plugin/engine/millisecond_clock.h"

#include <chrono>

namespace corvane {

std::uint32_t steadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

}  // namespace corvane
