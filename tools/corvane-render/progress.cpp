/*
 * Draws a one-line progress bar with carriage returns and builds the text of the closing summary.
 * The constructor decides once whether a bar is drawn at all. update() then throttles itself by
 * wall-clock time. finish(), also run by the destructor, blanks the line only if something was
 * drawn. summaryLine turns the peak into dBFS and the speed into a real-time factor.
 */
#include "tools/corvane-render/progress.h"

#include <algorithm>
#include <cmath>
#include <unistd.h>

namespace render {
namespace {
// finish() erases kBarWidth + 30 columns, enough for the bar plus its percentage and seconds text.
constexpr int kBarWidth = 30;
constexpr auto kQuietStart = std::chrono::milliseconds(500);
constexpr auto kRefresh = std::chrono::milliseconds(100);
}  // namespace

ProgressBar::ProgressBar(std::FILE* stream, long long totalFrames, int sampleRate)
    : stream_(stream),
      enabled_(isatty(fileno(stream)) != 0 && totalFrames > 0),
      totalFrames_(totalFrames),
      sampleRate_(sampleRate),
      started_(std::chrono::steady_clock::now()),
      lastDrawn_(started_) {}

void ProgressBar::update(long long framesDone) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    // Nothing is drawn during the first 500 ms, and after that at most once per 100 ms: a call at
    // 0.3 s returns, one at 0.6 s draws, and the next draw comes no earlier than 0.7 s.
    if (now - started_ < kQuietStart || now - lastDrawn_ < kRefresh) return;
    lastDrawn_ = now;
    // Example: 110250 of 264600 frames at 44100 Hz gives 0.4167, so 12 of 30 marks, "41%" and "2.5
    // / 6.0 s". Frames past the total stay at 100%.
    const double fraction = std::clamp(static_cast<double>(framesDone) / static_cast<double>(totalFrames_), 0.0, 1.0);
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::fprintf(stream_, "\r[%s%s] %3d%%  %.1f / %.1f s", std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kBarWidth - filled), '.').c_str(),
                 static_cast<int>(fraction * 100.0), static_cast<double>(framesDone) / sampleRate_,
                 static_cast<double>(totalFrames_) / sampleRate_);
    std::fflush(stream_);
    drawn_ = true;
}

void ProgressBar::finish() {
    if (!drawn_) return;
    // The %*s with an empty string prints kBarWidth + 30 spaces, and the second \r leaves the
    // cursor at the start of the blank line.
    std::fprintf(stream_, "\r%*s\r", kBarWidth + 30, "");
    std::fflush(stream_);
    drawn_ = false;
}

std::string summaryLine(const RenderSummary& summary) {
    const double seconds = static_cast<double>(summary.frames) / summary.sampleRate;
    char peakText[32];
    // A peak of 0.5 gives 20·log10(0.5) = -6.0 dBFS; zero would make log10 minus infinity, so
    // silence gets its own text.
    if (summary.peak > 0.0f)
        std::snprintf(peakText, sizeof peakText, "%.1f dBFS", 20.0 * std::log10(static_cast<double>(summary.peak)));
    else
        std::snprintf(peakText, sizeof peakText, "-inf dBFS (silent)");
    char line[512];
    std::snprintf(line, sizeof line, "Rendered %.2f s to %s: peak %s, %.0fx real time", seconds, summary.output.c_str(),
                  peakText, seconds / std::max(summary.wallSeconds, 1e-9));
    std::string text = line;
    if (summary.clippedSamples > 0) {
        std::snprintf(line, sizeof line,
                      "; CLIPPED: %lld samples were above 0 dBFS (peak %s) and were cut off in the %s: render to a "
                      "float WAV (.wav) or lower Output",
                      summary.clippedSamples, peakText, summary.formatName.c_str());
        text += line;
    }
    return text;
}

}  // namespace render
