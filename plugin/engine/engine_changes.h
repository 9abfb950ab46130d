// What the engine changed, for whoever shows it (an editor, a host's view of
// the parameters): a count per parameter, raised whenever it is set (whoever
// set it, whatever the value), and a count per display event. Counts only
// grow; each reader keeps the counts it last saw and compares.
//
// Raised on any thread (the audio thread included: MIDI, the host's tempo),
// read on any thread; nothing here calls out.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "plugin/engine/parameters.h"

namespace corvane {

class EngineChanges {
public:
    // Events of the displays that are not a parameter's.
    enum Event {
        kClockDelay = param::kNumParams,  // the delay was computed from the clock ratio and tempo
        kStopped,                         // processing stopped: the level meter shows silence
        kEnd
    };
    using Counts = std::array<std::uint32_t, kEnd>;

    // A parameter's count (0..17) or an Event's.
    void raise(int what) { counts_[static_cast<std::size_t>(what)].fetch_add(1, std::memory_order_release); }

    Counts counts() const {
        Counts now{};
        for (std::size_t i = 0; i < now.size(); ++i) now[i] = counts_[i].load(std::memory_order_acquire);
        return now;
    }

private:
    std::array<std::atomic<std::uint32_t>, kEnd> counts_{};
};

}  // namespace corvane
