// The tempo clock: the tempo the delay follows in clock mode, the ratio
// Num/Den of a whole note it takes, the searches for the ratio nearest a
// delay, and the song position the clock indicator counts on. Whether the
// readout shows the tempo belongs here too: the editor's tempo strip sets it.
//
// Any thread, except the song position: the audio thread only.
#pragma once

#include <atomic>
#include <optional>

#include "plugin/engine/parameters.h"

namespace corvane {

class TempoClock {
public:
    float tempo() const { return tempo_.load(std::memory_order_relaxed); }
    int numeratorIndex() const { return numIndex_.load(std::memory_order_relaxed); }
    int denominatorIndex() const { return denIndex_.load(std::memory_order_relaxed); }
    void setNumeratorIndex(int index) { numIndex_.store(index, std::memory_order_relaxed); }
    void setDenominatorIndex(int index) { denIndex_.store(index, std::memory_order_relaxed); }

    // Num/Den of a whole note (four quarter notes) at the current tempo, in
    // ms: for the current ratio, or for the ratio of these indices.
    float clockDelay() const { return clockDelay(numeratorIndex(), denominatorIndex()); }
    float clockDelay(int numIndex, int denIndex) const;

    // The search the delay/clock switch makes when it turns the clock on:
    // selector 1 picks the ratio nearest `delayMs` among those that fit the
    // tape, 2 the numerator nearest it with the denominator kept, anything
    // else none. The first in search order wins ties.
    void searchRatio(int selector, int delayMs);

    // A tempo from the host, limited to 40..400 BPM; true when it changed.
    bool followHostTempo(double bpm);
    // The tempo the editor's strip sets, x·400 and at least 40 BPM; the
    // readout then shows it. True when it changed.
    bool setTempoFromEditor(float x);
    bool tempoShown() const { return tempoShown_.load(std::memory_order_relaxed); }
    void clearTempoShown() { tempoShown_.store(false, std::memory_order_relaxed); }

    // Song position in quarter notes at the start of a block: the host's, or
    // advanced from the last by the frames of a block at the tempo. Audio
    // thread; restartSong while the host is not processing.
    void restartSong() { songPosition_ = 0.0f; }
    float startBlock(std::optional<double> hostPosition, int frames, float fs);

private:
    std::atomic<float> tempo_{120.0f};
    std::atomic<int> numIndex_{0}, denIndex_{0};
    std::atomic<bool> tempoShown_{false};
    float songPosition_ = 0.0f;
};

}  // namespace corvane
