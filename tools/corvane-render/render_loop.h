// The render loop: feeds the source and then the echo tail through the
// plug-in block by block, answering the plug-in's time requests with the
// tempo and a song position that advances with the rendered frames.
#pragma once

#include <csignal>
#include <functional>
#include <string>

#include "hostkit/host.h"
#include "tools/corvane-render/audio_source.h"

namespace render {

struct RenderSettings {
    int sampleRate = 44100;
    int blockSize = 512;
    long long tailFrames = 0;  // silence fed after the source ends
    double tempo = 120.0;
};

struct RenderResult {
    long long frames = 0;
    float peak = 0.0f;         // largest absolute output sample
    double wallSeconds = 0.0;  // time spent in the loop
    std::string error;         // empty when the whole render was delivered
};

// Receives every processed block; false stops the render (a write failed).
using BlockSink = std::function<bool(const float* left, const float* right, int frames)>;
using ProgressReport = std::function<void(long long framesDone)>;

// Renders until the source and the tail are used up, or *stop becomes non-zero.
RenderResult renderThrough(hostkit::Host& host, AudioSource& source, const RenderSettings& settings,
                           const BlockSink& sink, const ProgressReport& progress,
                           const volatile std::sig_atomic_t* stop);

}  // namespace render
