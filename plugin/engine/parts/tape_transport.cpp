#include "plugin/engine/parts/tape_transport.h"

#include <algorithm>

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

void TapeTransport::reset() {
    for (auto& tape : storage_) std::fill(tape.begin(), tape.end(), 0.0f);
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
