// The audio path's feeds for the editor's status displays: the envelope
// level's peak (until the editor asks for a reset), the oscillator's phase
// and the clock pulse, each as the listener hears it now (delayed by the
// output latency). The audio path publishes them at every block end.
//
// Any thread reads them and asks for resets; the audio thread publishes
// (take... and publish); reset while the host is not processing.
#pragma once

#include <atomic>

namespace corvane {

class DisplayFeeds {
public:
    float envelopePeak() const { return envelopePeak_.load(std::memory_order_relaxed); }
    // The peak starts again from the next processed block.
    void resetEnvelopePeak() { peakResetRequest_.store(true, std::memory_order_relaxed); }
    float lfoPhase() const { return lfoPhase_.load(std::memory_order_relaxed); }
    // Whether the clock pulse lit since it was last read; reading it lets the
    // next block start dark.
    bool takeClockLed() {
        const bool state = ledState_.load(std::memory_order_relaxed);
        ledAcknowledged_.store(true, std::memory_order_relaxed);
        return state;
    }

    // Audio thread, at a block start: the peak to go on from (0 after a reset
    // request, taken only by a block with frames) and the clock pulse state
    // to go on from.
    float startPeak(bool blockHasFrames) {
        const bool reset = blockHasFrames && peakResetRequest_.exchange(false, std::memory_order_relaxed);
        return reset ? 0.0f : envelopePeak();
    }
    bool startClockLed() {
        const bool state = ledState_.load(std::memory_order_relaxed);
        return ledAcknowledged_.exchange(false, std::memory_order_relaxed) ? false : state;
    }
    // At a block end.
    void publish(float peak, bool ledState) {
        envelopePeak_.store(peak, std::memory_order_relaxed);
        ledState_.store(ledState, std::memory_order_relaxed);
    }
    void publishLfoPhase(float phase) { lfoPhase_.store(phase, std::memory_order_relaxed); }

    void reset() {
        envelopePeak_.store(0.0f, std::memory_order_relaxed);
        ledState_.store(false, std::memory_order_relaxed);
        ledAcknowledged_.store(false, std::memory_order_relaxed);
    }
    void resetPeak() { envelopePeak_.store(0.0f, std::memory_order_relaxed); }

private:
    std::atomic<float> envelopePeak_{0.0f};
    std::atomic<bool> peakResetRequest_{false};
    std::atomic<float> lfoPhase_{0.0f};
    std::atomic<bool> ledState_{false}, ledAcknowledged_{false};
};

}  // namespace corvane
