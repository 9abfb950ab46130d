#include "plugin/engine/parts/tape_transport.h"

#include <algorithm>
#include <cstring>

namespace corvane {

void TapeTransport::prepare(const ProcessSpec& spec, TapeHeads& heads) {
    tapeLength_ = static_cast<int>(spec.fs() * 3.2f) + 1;
    for (int c = 0; c < 2; ++c) {
        storage_[c].assign(static_cast<std::size_t>(tapeLength_), 0.0f);
        tapes_[c] = storage_[c].data();
    }
    heads.ringLength = tapeLength_;
    heads.writePos = 0;
}

// memset rather than a loop: a build instrumented for fuzzing keeps the loop
// as one, which made clearing the tape most of a fuzz input's time.
void TapeTransport::reset() {
    for (auto& tape : storage_) std::memset(tape.data(), 0, tape.size() * sizeof(float));
}

void TapeTransport::shortenRing(TapeHeads& heads, int length) const {
    heads.ringLength = length;
    heads.writePos = 0;
    heads.readPos = length == 1 ? 0 : 1;
}

void TapeTransport::restoreRing(TapeHeads& heads) {
    const int old = heads.ringLength;
    heads.ringLength = tapeLength_;
    if (old == tapeLength_) return;
    for (auto& tape : storage_) std::copy_backward(tape.begin(), tape.begin() + old, tape.end());
    heads.readPos += tapeLength_ - old;
}

}  // namespace corvane
