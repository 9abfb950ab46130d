// Noise made of integer arithmetic only (xorshift32), uniform in [-0.5, 0.5):
// every build and platform feeds the same bits, unlike the standard library's
// distributions. The test signal of the golden and cross-build outputs and
// the demo's drums and plucks.
#pragma once

#include <cstdint>

namespace hostkit {

class PortableNoise {
public:
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f) - 0.5f;
    }

private:
    std::uint32_t state_ = 0x2545F491u;
};

}  // namespace hostkit
