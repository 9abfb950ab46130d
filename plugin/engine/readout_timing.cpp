/*
 * Compares the injected millisecond clock with stored start times to flip the blink phase and end
 * the tempo readout.
 */
#include "plugin/engine/readout_timing.h"

namespace corvane {

namespace {

// Milliseconds from `since` to `now` across the clock's wrap.
std::int32_t elapsed(std::uint32_t now, std::uint32_t since) { return static_cast<std::int32_t>(now - since); }

}  // namespace

int ReadoutTiming::advance(bool ratioClamped, bool tempoShown) {
    const std::uint32_t now = clock_();
    int changes = 0;
    // The signed difference survives the 32-bit clock's wrap: now 5 and since 4294967291 give 10.
    if (ratioClamped && elapsed(now, blinkSince_.load(std::memory_order_relaxed)) >= 500) {
        blinkSince_.store(now, std::memory_order_relaxed);
        dark_.store(!dark_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        changes |= kBlinkToggled;
    }
    if (tempoShown && elapsed(now, tempoShownSince_.load(std::memory_order_relaxed)) > 1000)
        changes |= kTempoReadoutOver;
    return changes;
}

}  // namespace corvane
