// Flushes subnormal numbers to zero on this thread while in scope (x86 SSE:
// flush-to-zero and denormals-are-zero), restoring the caller's mode after.
// Silence decays into the subnormal range inside the filters and the tape
// loop, where every operation would cost a hundred times its normal time.
#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace corvane {

#if defined(__SSE__) || defined(__x86_64__)
class DenormalGuard {
public:
    DenormalGuard() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero); }
    ~DenormalGuard() { _mm_setcsr(saved_); }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved_;
};
#else
class DenormalGuard {};
#endif

}  // namespace corvane
