// A real processor fault: a store to an unmapped address (not null, which
// the sanitizers would report before the processor does).
#pragma once

#include <cstdint>

namespace test_plugins {

inline void FaultNow() {
    volatile int* volatile nowhere = reinterpret_cast<volatile int*>(std::uintptr_t{16});
    *nowhere = 1;
}

}  // namespace test_plugins
