// A display feed delayed by the output latency: a ring of that many values
// written once per sample. What comes back is the value written one ring
// length ago, which is what the listener hears now.
//
// Audio thread.
#pragma once

namespace corvane {

struct DisplayCursor {
    template <class T>
    T push(T* ring, int length, T value) {
        ring[position] = value;
        if (++position == length) position = 0;
        return ring[position];
    }

    int position = 0;
};

}  // namespace corvane
