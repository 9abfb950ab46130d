// The effect behind Corvane's editor inside an LV2 user interface, which
// lives apart from the processing instance: a CorvaneEffect that never
// processes audio but mirrors the instance's parameters, so that the editor
// draws and steps exactly as in the VST 2 build. Its status reads answer
// from the instance's display outputs; the host's tempo reaches its clock as
// it reaches the instance's, so the ratio and delay it shows agree.
//
// User-interface thread only.
#pragma once

#include "plugin/shell/corvane_effect.h"

namespace corvane::lv2 {

class EditorMirror : public CorvaneEffect {
public:
    EditorMirror();

    // A display output of the instance changed (port kLevelOut and after).
    void displayChanged(int port, float value);

    bool getClockLed() override { return clockPulse_; }
    int getDisplayDelay(bool raw) const override;
    float getEnvelopePeak() const override { return peak_; }
    void resetEnvelopePeak() override { peakReset_ = true; }
    float getLfoDisplayPhase() const override { return lfoPhase_; }
    float getTempo() const override { return hostTempo_ > 0.0f ? hostTempo_ : CorvaneEffect::getTempo(); }
    // The mirror's own clock tempo: the host's, or what the editor set.
    float clockTempo() const { return CorvaneEffect::getTempo(); }

private:
    static vst2::IntPtr VST2_CALL hostCallback(vst2::AEffect* effect, vst2::Int32 opcode, vst2::Int32 index,
                                               vst2::IntPtr value, void* ptr, float opt);

    bool clockPulse_ = false;
    int readout_ = 0;
    // The level since the editor last reset it; as in the engine, a reset
    // takes effect with the next processed block (the next level report).
    float peak_ = 0.0f;
    bool peakReset_ = false;
    float lfoPhase_ = 0.0f;   // the phase whose sine the oscillator lamp shows
    float hostTempo_ = 0.0f;  // 0 until the instance reports one
    vst2::VstTimeInfo timeInfo_{};
};

}  // namespace corvane::lv2
