/*
 * Derives clock-mode delays from the tempo and the Num/Den tables, and searches those tables for
 * the ratio nearest a delay. It takes tempos from the host or the editor, and keeps the song
 * position between host reports. The tempo and indices are relaxed atomics, each read and written
 * on its own.
 */
#include "plugin/engine/tempo_clock.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {
constexpr auto kRelaxed = std::memory_order_relaxed;
}  // namespace

float TempoClock::clockDelay(int numIndex, int denIndex) const {
    // A whole note is 240000 ms over the tempo. At 120 BPM that is 2000 ms, so numerator 3 over
    // denominator 8 gives 750 ms.
    return kNumerators[numIndex] * 240000.0f / (kDenominators[denIndex] * tempo());
}

void TempoClock::searchRatio(int selector, int delayMs) {
    if (selector != 1 && selector != 2) return;
    const float delay = static_cast<float>(delayMs);
    const int fixedDen = denominatorIndex();
    int bestNum = 0, bestDen = selector == 1 ? 0 : fixedDen;
    // Only distances under 5000 ms can win. With none that close, the indices fall back to
    // numerator 0 and denominator 0, or the kept denominator.
    float bestDistance = 5000.0f;
    for (int i = 0; i < kNumeratorCount; ++i) {
        for (int j = 0; j < kDenominatorCount; ++j) {
            if (selector == 2 && j != fixedDen) continue;
            const float t = clockDelay(i, j);
            if (t > static_cast<float>(kMaxDelayMs)) continue;
            const float distance = std::fabs(t - delay);
            if (distance < bestDistance) {
                bestDistance = distance;
                bestNum = i;
                bestDen = j;
            }
        }
    }
    setNumeratorIndex(bestNum);
    setDenominatorIndex(bestDen);
}

bool TempoClock::followHostTempo(double bpm) {
    const float tempo = std::clamp(static_cast<float>(bpm), 40.0f, 400.0f);
    // The comparison is exact, so a repeated host tempo reports no change, and neither does one
    // clamped to the stored limit.
    if (tempo == tempo_.load(kRelaxed)) return false;
    tempo_.store(tempo, kRelaxed);
    return true;
}

bool TempoClock::setTempoFromEditor(float x) {
    const float before = tempo_.load(kRelaxed);
    const float tempo = std::max(x * 400.0f, 40.0f);
    tempo_.store(tempo, kRelaxed);
    tempoShown_.store(true, kRelaxed);
    return tempo != before;
}

float TempoClock::startBlock(std::optional<double> hostPosition, int frames, float fs) {
    if (hostPosition)
        songPosition_ = static_cast<float>(*hostPosition);
    else
        songPosition_ = songPosition_ + static_cast<float>(frames) * tempo() / (fs * 60.0f);
    return songPosition_;
}

}  // namespace corvane
