#include "plugin/editor/tick_count.h"

#ifdef _WIN32
#include <windows.h>
std::uint32_t tickCount() { return GetTickCount(); }
#else
#include <chrono>
std::uint32_t tickCount() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
#endif
