// The timing of the four-digit readout: while the clock delay is clamped, the
// ratio digits blink in phases of at least half a second; a tempo set on the
// panel's strip stays shown for a second after the last change. A delay time
// change starts the blink's phase anew and a new clamp shows the digits at
// once, so a new clamp is visible for at least half a second.
//
// The events come from any thread; advance runs where the readout is shown
// (the editor's idle, or an instance's display outputs), one caller at a time.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/engine/millisecond_clock.h"

namespace corvane {

class ReadoutTiming {
public:
    explicit ReadoutTiming(MillisecondClock clock) : clock_(clock) {}

    void delayTimeSet() { blinkSince_.store(clock_(), std::memory_order_relaxed); }
    void clampedAtTop() { dark_.store(false, std::memory_order_relaxed); }
    void tempoSet() { tempoShownSince_.store(clock_(), std::memory_order_relaxed); }

    // What advance changed.
    enum Change { kBlinkToggled = 1, kTempoReadoutOver = 2 };
    // The blink's next phase if the clamped ratio is shown and its phase is
    // over; the end of the tempo readout if it is shown and its second is
    // over. Answers the Change bits.
    int advance(bool ratioClamped, bool tempoShown);

    // The blink's dark phase: the ratio digits are dark.
    bool dark() const { return dark_.load(std::memory_order_relaxed); }

private:
    MillisecondClock clock_;
    std::atomic<std::uint32_t> blinkSince_{0}, tempoShownSince_{0};
    std::atomic<bool> dark_{false};
};

}  // namespace corvane
