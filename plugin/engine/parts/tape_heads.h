// The heads of the tape transport and their positions on the ring: a write
// head that lays down one tape sample per whole read step, interpolating in
// the history of the signal going to tape, and a read head that interpolates
// in the history of the tape samples read. Positions are shared by both
// channels and move together. A plain value, so that the audio path can keep
// it in registers for a block while it writes the tape.
//
// Audio thread; reset and seat also at a block boundary or while the host is
// not processing.
#pragma once

#include "plugin/engine/catmull_rom.h"
#include "plugin/engine/stereo.h"

namespace corvane {

struct TapeHeads {
    // Clears the heads' histories and phases; positions and step stay.
    void reset() {
        for (Stereo& p : writeHistory) p = Stereo{};
        for (Stereo& q : readHistory) q = Stereo{};
        writePhase = readAccumulator = 0.0f;
    }

    // Puts the read position the delay behind the write position (brought
    // into a ring that the loop freeze may have shortened).
    void seat(float delayInSamples) {
        delaySamples = delayInSamples;
        const int distance = static_cast<int>(delaySamples);
        readPos = ((writePos - distance) % ringLength + ringLength) % ringLength;
    }

    // This sample's signal going to tape.
    void pushWrite(Stereo f) {
        writeHistory[0] = writeHistory[1];
        writeHistory[1] = writeHistory[2];
        writeHistory[2] = writeHistory[3];
        writeHistory[3] = f;
    }

    // A new tape step k = 1/S: the write phase is rescaled to it and the read
    // accumulator moves on by it.
    void changeStep(float step) {
        writePhase = writePhase * tapeStep / step;
        readAccumulator = readAccumulator + step;
        tapeStep = step;
    }

    bool tapeSampleDue() const { return readAccumulator >= 1.0f; }

    // Starts the next tape sample: the write head's value at the write phase.
    Stereo nextWriteValue(float speed) {
        readAccumulator = readAccumulator - 1.0f;
        writePhase = writePhase + speed;
        return catmullRom(writeHistory, writePhase);
    }

    // The loop starts: it is read from its oldest sample, the read history
    // filled with the value that would have been written.
    void restartReadAtWrite(Stereo value) {
        readPos = writePos;
        for (Stereo& q : readHistory) q = value;
    }

    void write(float* const tapes[2], Stereo value) const {
        tapes[0][writePos] = value[0];
        tapes[1][writePos] = value[1];
    }

    Stereo atReadPosition(const float* const tapes[2]) const { return stereo(tapes[0][readPos], tapes[1][readPos]); }

    // Finishes the tape sample: the read head takes the sample at the read
    // position and both positions move on.
    void readAndMoveOn(const float* const tapes[2]) {
        readHistory[0] = readHistory[1];
        readHistory[1] = readHistory[2];
        readHistory[2] = readHistory[3];
        readHistory[3] = atReadPosition(tapes);
        if (++readPos >= ringLength) readPos = 0;
        if (++writePos >= ringLength) writePos = 0;
    }

    void endSample() { writePhase = writePhase - 1.0f; }

    // The delayed signal: the read head's value at the read accumulator.
    Stereo readHead() const { return catmullRom(readHistory, readAccumulator); }

    int writePos = 0, readPos = 0, ringLength = 0;
    Stereo writeHistory[4]{};      // p0 (oldest) .. p3
    Stereo readHistory[4]{};       // q0 (oldest) .. q3
    float writePhase = 0.0f;       // U
    float readAccumulator = 0.0f;  // V
    float tapeStep = 1.0f;         // k = 1/S of the previous sample
    float delaySamples = 0.0f;     // Ds, the delay as last seated
};

}  // namespace corvane
