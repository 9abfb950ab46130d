// Left and right in one SIMD register, so that both channels of the tape
// path run as one instruction each. Lanes 0 and 1 hold left and right; lanes
// 2 and 3 repeat them, so the spare lanes never meet values (such as
// subnormals) that the real ones don't. Lane arithmetic is plain IEEE single
// precision, the same as the scalar expressions written the same way.
#pragma once

#include <cstdint>

namespace corvane {

using Stereo = float __attribute__((vector_size(16)));
using StereoMask = std::int32_t __attribute__((vector_size(16)));

inline Stereo stereo(float left, float right) { return Stereo{left, right, left, right}; }

inline StereoMask bitsOf(Stereo v) { return reinterpret_cast<StereoMask>(v); }
inline Stereo fromBits(StereoMask m) { return reinterpret_cast<Stereo>(m); }

inline Stereo stereoAbs(Stereo v) {
    const StereoMask magnitudeBits = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    return fromBits(bitsOf(v) & magnitudeBits);
}

// Lane by lane: where the mask is set, a; elsewhere b.
inline Stereo stereoSelect(StereoMask mask, Stereo a, Stereo b) {
    return fromBits((bitsOf(a) & mask) | (bitsOf(b) & ~mask));
}

}  // namespace corvane
