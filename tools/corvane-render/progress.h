// What the user sees while and after rendering: a progress bar on a terminal
// and the one-line summary every run ends with.
#pragma once

#include <chrono>
#include <cstdio>
#include <string>

namespace render {

// Draws "[#####.....]  42%  2.5 / 6.0 s" on a terminal stream, refreshed at most ten
// times a second and only once a render has run for half a second.
class ProgressBar {
public:
    ProgressBar(std::FILE* stream, long long totalFrames, int sampleRate);
    ~ProgressBar() { finish(); }
    void update(long long framesDone);
    void finish();  // erases the bar

private:
    std::FILE* stream_;
    bool enabled_;
    bool drawn_ = false;
    long long totalFrames_;
    int sampleRate_;
    std::chrono::steady_clock::time_point started_, lastDrawn_;
};

struct RenderSummary {
    std::string output;
    long long frames = 0;
    int sampleRate = 0;
    float peak = 0.0f;
    double wallSeconds = 0.0;
    long long clippedSamples = 0;  // cut off at full scale by the output format
    std::string formatName;        // named when samples were clipped
};

// "Rendered 8.00 s to out.wav: peak -6.0 dBFS, 950x real time", followed, when the
// output format clipped, by how many samples and what to do about it.
std::string summaryLine(const RenderSummary& summary);

}  // namespace render
