// Corvane's editor. Until the bitmap editor exists this is the object the
// effect owns and notifies; the operations below are what the effect calls.
#pragma once

#include <atomic>
#include <cstdint>

#include "plugin/vstbase/aeff_editor.h"

class CorvaneEffect;

class CorvaneEditor : public AEffEditor {
public:
    explicit CorvaneEditor(CorvaneEffect* effect);

    vst2::IntPtr getRect(vst2::ERect** rect) override;

    // Called by the effect.
    void setParameter(int index, float value);
    void updateDelayDisplay() {}
    void updateRatioDisplay() {}
    void updateDelayStrips() {}
    void setMeterLevel(float) {}
    // The search selector the delay/clock switch recorded at its last click,
    // reset to 0 by reading it.
    int takeModifierCode() { return 0; }
    // The step of the numerator/decrease (0) or denominator/increase (1)
    // stepper: 1, 10 with Shift, 100 with Control.
    float getStep(int /*stepper*/) const { return 1.0f; }

    // Written by the effect, read at idle.
    std::atomic<std::uint32_t> blinkSince{0};
    std::atomic<bool> blinkBlank{false};
    std::atomic<std::uint32_t> tempoShownSince{0};

private:
    vst2::ERect rect_{0, 0, 85, 870};
};
