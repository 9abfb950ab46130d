// The parameter model: what a normalised value does to the engine. It keeps
// the values getParameter answers, turns them into the targets and switches
// the audio path reads (EngineControls), follows the delay time with the
// tempo clock in clock mode, and maps MIDI controllers onto parameters.
//
// Threads: setParameter, setParameterAutomated, computeClockDelay and the
// getters from any thread (the editor, programs and host automation on the
// user-interface thread; MIDI, the host's tempo and some hosts' automation
// on the audio thread); midiControlChange on the audio thread; prepare on
// the user-interface thread while the host is not processing.
#pragma once

#include <atomic>

#include "plugin/engine/engine_changes.h"
#include "plugin/engine/engine_controls.h"
#include "plugin/engine/engine_host.h"
#include "plugin/engine/parameters.h"
#include "plugin/engine/process_spec.h"
#include "plugin/engine/readout_timing.h"
#include "plugin/engine/tempo_clock.h"
#include "plugin/engine/text_format.h"

namespace corvane {

class ParameterModel {
public:
    ParameterModel(EngineControls& controls, TempoClock& clock, ReadoutTiming& readout, EngineChanges& changes,
                   EngineHost& host);

    // The coefficients that follow a new sample rate: the oscillator's phase
    // step and the anti-alias cutoff.
    void prepare(const ProcessSpec& spec);

    void setParameter(int index, float value);
    // setParameter, then EngineHost::automate.
    void setParameterAutomated(int index, float value);
    // The value of a parameter (0 for any other index): the delay time as the
    // centre of the millisecond it selects.
    float getParameter(int index) const;
    // The delay time as last set, which the raw readout shows.
    float storedDelayTime() const { return stored_[param::kDlyTime].load(std::memory_order_relaxed); }
    bool parameterText(int index, textformat::ParameterText& text) const;
    // MIDI control change (status, controller, value bytes).
    void midiControlChange(unsigned char status, unsigned char controller, unsigned char value);

    // The delay time the clock ratio gives at the current tempo.
    void computeClockDelay();
    // The search the next switch of Dly<>Clk to the clock makes (see
    // TempoClock::searchRatio): the editor's switch sets it at its click.
    void setClockSearch(int selector) { clockSearch_.store(selector, std::memory_order_relaxed); }
    bool clockMode() const { return stored_[param::kDlyClk].load(std::memory_order_relaxed) != 0.0f; }
    // The delay time was clamped at the top of its range by the last change.
    bool delayClamped() const { return delayClamped_.load(std::memory_order_relaxed); }
    // A program change applies ManVCO before Depth: the speed must not be
    // computed with the depth of the program left.
    void forgetDepth() { stored_[param::kDepth].store(0.0f, std::memory_order_relaxed); }

private:
    void setDelayTime(float v);
    void setDoubleSpeed(float v);
    void setSwitch(int index, float v);
    void setManualSpeed(float v);
    void setWaveform(float v);
    void setRate(float v);
    void setClockMode(float v);
    void setRatioIndex(int index, float v);
    void recomputePhaseStep();
    float antiAliasCutoff(bool doubled, int rateThreshold) const;

    EngineControls& controls_;
    TempoClock& clock_;
    ReadoutTiming& readout_;
    EngineChanges& changes_;
    EngineHost& host_;
    ProcessSpec spec_;

    std::atomic<float> stored_[param::kNumParams]{};
    std::atomic<bool> delayClamped_{false};
    std::atomic<int> clockSearch_{0};
    // MIDI arrives on the audio thread, the delay time also from the editor.
    std::atomic<bool> midiFineMode_{false};
    std::atomic<float> fineBase_{0.0f};
};

}  // namespace corvane
