/*
 * MemorySource plays a StereoBuffer that it refers to but does not own. It copies from a moving
 * position until the left channel runs out, and from then on returns 0.
 */
#include "tools/corvane-render/audio_source.h"

#include <algorithm>

namespace render {

int MemorySource::read(float* left, float* right, int frames) {
    const std::size_t count = std::min(buffer_.left.size() - position_, static_cast<std::size_t>(frames));
    std::copy_n(buffer_.left.begin() + position_, count, left);
    std::copy_n(buffer_.right.begin() + position_, count, right);
    position_ += count;
    return static_cast<int>(count);
}

}  // namespace render
