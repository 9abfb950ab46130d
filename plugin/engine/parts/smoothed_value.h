// A control value that moves linearly to its target over one block.
//
// Audio thread: startBlock at a block start, advance once per sample.
#pragma once

namespace corvane {

struct SmoothedValue {
    void startBlock(float target, int frames) {
        step = frames > 0 ? (target - value) / static_cast<float>(frames) : 0.0f;
    }
    float advance() { return value += step; }

    float value = 0.0f;
    float step = 0.0f;
};

}  // namespace corvane
