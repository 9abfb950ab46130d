// The tape of the transport: a ring of tape samples per channel, which the
// heads (TapeHeads) write and read. The loop freeze cuts the ring down to one
// delay length and hands the whole tape back.
//
// prepare allocates: never from the audio thread. The audio path writes and
// reads the tape through tapes() while it processes; the rest runs at a block
// boundary or while the host is not processing.
#pragma once

#include <vector>

#include "plugin/engine/parts/tape_heads.h"
#include "plugin/engine/process_spec.h"

namespace corvane {

class TapeTransport {
public:
    // 3.2 s of tape and one sample more at the prepared sample rate, cleared; the
    // heads' ring is all of it, written from its start. May allocate: never
    // from the audio thread.
    void prepare(const ProcessSpec& spec, TapeHeads& heads);
    // Clears the tape; while the host is not processing.
    void reset();

    int tapeLength() const { return tapeLength_; }
    float* const* tapes() { return tapes_; }

    // Loop freeze, at a block boundary: the ring becomes the first `length`
    // samples of the tape, written from its start and read from the sample
    // after it.
    void shortenRing(TapeHeads& heads, int length) const;
    // The whole tape again. What the shortened ring holds plays out first: it
    // moves to the tape's end, and the read position with it.
    void restoreRing(TapeHeads& heads);

private:
    std::vector<float> storage_[2];
    float* tapes_[2] = {nullptr, nullptr};
    int tapeLength_ = 0;
};

}  // namespace corvane
