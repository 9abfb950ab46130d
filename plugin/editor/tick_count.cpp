/*
 * Reads a millisecond tick count: the system's on Windows, the steady clock's elsewhere.
 */
#include "plugin/editor/tick_count.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#endif

namespace corvane {

#ifdef _WIN32
std::uint32_t tickCount() { return GetTickCount(); }
#else
std::uint32_t tickCount() {
    using namespace std::chrono;
    // Truncating to 32 bits makes the count wrap as GetTickCount's does.
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
#endif

}  // namespace corvane
