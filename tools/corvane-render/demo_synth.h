// The built-in demo: three bars at 120 BPM of synthesised material with gaps
// that let the echo be heard (plucked strings, a drum loop, a short melody).
#pragma once

#include "tools/corvane-render/audio_source.h"

namespace render {

constexpr double kDemoSeconds = 6.0;

// The demo at the given sample rate, peaking at -6 dBFS.
StereoBuffer synthesiseDemo(int sampleRate);

}  // namespace render
