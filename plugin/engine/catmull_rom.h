// Catmull-Rom interpolation between p[1] and p[2] of four equally spaced
// values (one channel or both), evaluated left to right as the tape heads
// compute it.
#pragma once

namespace corvane {

template <class T>
T catmullRom(const T p[4], float t) {
    const float t2 = t * t;
    const float t3 = t * t * t;
    return 0.5f * (2.0f * p[1] + (p[2] - p[0]) * t + (2.0f * p[0] - 5.0f * p[1] + 4.0f * p[2] - p[3]) * t2 +
                   (3.0f * p[1] - 3.0f * p[2] + p[3] - p[0]) * t3);
}

}  // namespace corvane
