// An EngineHost for driving the engine alone: scripted tempo and song
// position, and a record of the automation the engine reported.
#pragma once

#include <optional>
#include <vector>

#include "plugin/engine/corvane_engine.h"

namespace corvane {

struct RecordingEngineHost : EngineHost {
    std::optional<double> tempo, songPosition;
    std::vector<std::pair<int, float>> automated;

    bool queryTempo(double& bpm) override {
        if (tempo) bpm = *tempo;
        return tempo.has_value();
    }
    bool querySongPosition(double& ppq) override {
        if (songPosition) ppq = *songPosition;
        return songPosition.has_value();
    }
    void automate(int index, float value) override { automated.emplace_back(index, value); }
};

// An initialised engine with a recording host, prepared at 44100 Hz.
struct EngineUnderTest {
    explicit EngineUnderTest(float rate = 44100.0f, long latency = 0) : engine(host) {
        engine.initialise();
        engine.prepare(rate, latency);
    }
    // Processes `frames` samples of a constant input in blocks of `block`.
    void run(int frames, float value = 0.0f, int block = 512) {
        std::vector<float> left(static_cast<std::size_t>(block), value), right = left, outL = left, outR = left;
        const float* in[2] = {left.data(), right.data()};
        float* out[2] = {outL.data(), outR.data()};
        for (int done = 0; done < frames; done += block) engine.process(in, out, std::min(block, frames - done));
    }
    RecordingEngineHost host;
    CorvaneEngine engine;
};

}  // namespace corvane
