// The parameter model: what a normalised value does to the engine, what
// getParameter answers, the display texts and the MIDI controller mapping.
#include <cmath>

#include "plugin/engine/corvane_engine.h"

namespace corvane {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;

bool isSwitchValue(float v) { return v == 0.0f || v == 1.0f; }

// Normalised values outside 0..1 are limited to it: far outside, the speed
// terms could stop the tape transport.
float limitNormalised(int index, float v) {
    if (!isParameter(index) || isSwitch(index) || index == param::kDlyTime) return v;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

void CorvaneEngine::setParameterAutomated(int index, float value) {
    setParameter(index, value);
    host_.automate(index, value);
}

void CorvaneEngine::setParameter(int index, float value) {
    // A non-finite value would poison the engine for good: it is ignored,
    // though the editor is still told, as for any call.
    if (std::isfinite(value)) {
        const float v = limitNormalised(index, value);
        switch (index) {
        case param::kInput:
            stored_[param::kInput].store(v, kRelaxed);
            inputGainTarget_.store(v * v * 4.0f, kRelaxed);
            break;
        case param::kOutput:
            stored_[param::kOutput].store(v, kRelaxed);
            outputGainTarget_.store(v * v * 4.0f, kRelaxed);
            break;
        case param::kMix:
            stored_[param::kMix].store(v, kRelaxed);
            mixTarget_.store(v, kRelaxed);
            break;
        case param::kDlyTime:
            setDelayTime(value);  // passes the clamped value on to the editor
            return;
        case param::kDlyx2:
            setDoubleSpeed(v);
            break;
        case param::kDlyInv:
            if (isSwitchValue(v)) {
                stored_[param::kDlyInv].store(v, kRelaxed);
                delayPolarityPending_[0].store(true, kRelaxed);
                delayPolarityPending_[1].store(true, kRelaxed);
            }
            break;
        case param::kFbck:
            stored_[param::kFbck].store(v, kRelaxed);
            feedbackTarget_.store(v, kRelaxed);
            break;
        case param::kHiCut:
            if (isSwitchValue(v)) {
                stored_[param::kHiCut].store(v, kRelaxed);
                hiCut_.store(v == 1.0f, kRelaxed);
            }
            break;
        case param::kFbInv:
            if (isSwitchValue(v)) {
                stored_[param::kFbInv].store(v, kRelaxed);
                feedbackPolarityPending_.store(true, std::memory_order_release);
            }
            break;
        case param::kManVCO:
            setManualSpeed(v);
            break;
        case param::kDepth:
            stored_[param::kDepth].store(v, kRelaxed);
            depthTarget_.store(v, kRelaxed);
            setManualSpeed(stored_[param::kManVCO].load(kRelaxed));
            break;
        case param::kWaveform:
            setWaveform(v);
            break;
        case param::kRate:
            setRate(v);
            break;
        case param::kRptInf:
            if (isSwitchValue(v)) {
                stored_[param::kRptInf].store(v, kRelaxed);
                if (v == 1.0f) {
                    loopRequested_.store(true, kRelaxed);
                    loopArmed_.store(stored_[param::kDlyClk].load(kRelaxed) == 0.0f, kRelaxed);
                } else {
                    loopRequested_.store(false, kRelaxed);
                    loopArmed_.store(false, kRelaxed);
                }
                loopSwitch_.store(v == 1.0f ? kLoopSwitchOn : kLoopSwitchOff, std::memory_order_release);
            }
            break;
        case param::kPower:
            if (isSwitchValue(v)) {
                stored_[param::kPower].store(v, kRelaxed);
                power_.store(v == 1.0f, kRelaxed);
            }
            break;
        case param::kDlyClk:
            setClockMode(v);
            break;
        case param::kNum:
            setNumerator(v);
            break;
        case param::kDen:
            setDenominator(v);
            break;
        default:
            break;
        }
    }
    host_.parameterChanged(index, value);
}

void CorvaneEngine::setDelayTime(float v) {
    host_.delayTimeTouched();
    if (v < kDlyTimeMin) {
        v = kDlyTimeMin;
        delayClamped_.store(false, kRelaxed);
    } else if (v > kDlyTimeMax) {
        v = kDlyTimeMax;
        delayClamped_.store(true, kRelaxed);
        host_.delayClampedAtTop();
    } else {
        delayClamped_.store(false, kRelaxed);
    }
    if (!midiFineMode_.load(kRelaxed)) fineBase_.store(v, kRelaxed);
    if (!loopArmed_.load(kRelaxed) && v != stored_[param::kDlyTime].load(kRelaxed)) {
        stored_[param::kDlyTime].store(v, kRelaxed);
        delayMs_.store(delayTimeMs(v), kRelaxed);
        delayChanged_.store(true, std::memory_order_release);
    }
    host_.parameterChanged(param::kDlyTime, v);
}

float CorvaneEngine::antiAliasCutoff(bool doubled, int rateThreshold) const {
    if (rate_ <= rateThreshold) return fs_ * (doubled ? 6.0f : 14.0f) / 44.1f;
    return doubled ? 6000.0f : 14000.0f;
}

void CorvaneEngine::setDoubleSpeed(float v) {
    if (isSwitchValue(v)) stored_[param::kDlyx2].store(v, kRelaxed);
    const bool doubled = stored_[param::kDlyx2].load(kRelaxed) != 0.0f;
    const float factor = doubled ? 2.0f : 1.0f;
    tapeFactor_.store(factor, kRelaxed);
    // The filter is redesigned by the audio path before its next sample.
    cutoff_.store(antiAliasCutoff(doubled, 28000), kRelaxed);
    speed_.store(baseSpeed_.load(kRelaxed) * factor, kRelaxed);
    host_.delayDisplayChanged();
}

void CorvaneEngine::setManualSpeed(float v) {
    stored_[param::kManVCO].store(v, kRelaxed);
    const float s0 = (1.0f - stored_[param::kDepth].load(kRelaxed)) * (v - 0.5f) + 1.0f;
    baseSpeed_.store(s0, kRelaxed);
    speed_.store(s0 * tapeFactor_.load(kRelaxed), kRelaxed);
}

void CorvaneEngine::setWaveform(float v) {
    stored_[param::kWaveform].store(v, kRelaxed);
    const float lfoWeight = std::fabs(v - 0.5f);
    lfoWeight_.store(lfoWeight, kRelaxed);
    envWeight_.store(1.0f - 2.0f * lfoWeight, kRelaxed);
    squareWave_.store(v >= 0.5f, kRelaxed);
}

void CorvaneEngine::setRate(float v) {
    stored_[param::kRate].store(v, kRelaxed);
    lfoFrequency_.store(static_cast<float>(std::pow(100.0, static_cast<double>(v))) * 0.1f, kRelaxed);
    recomputePhaseStep();
}

void CorvaneEngine::recomputePhaseStep() {
    const float samplesPerCycle = fs_ / lfoFrequency_.load(kRelaxed);
    phaseStep_.store(kTwoPi / samplesPerCycle, kRelaxed);
}

void CorvaneEngine::setClockMode(float v) {
    const int selector = host_.takeModeSwitchModifier();
    if (isSwitchValue(v)) stored_[param::kDlyClk].store(v, kRelaxed);
    if (stored_[param::kDlyClk].load(kRelaxed) == 0.0f) {
        if (v == 0.0f) {
            tempoShown_.store(false, kRelaxed);
            delayChanged_.store(true, std::memory_order_release);
        }
        return;
    }
    tempoShown_.store(false, kRelaxed);
    searchClockRatio(selector);
    setParameter(param::kNum, choiceValue(param::kNum, numIndex_.load(kRelaxed)));
    setParameter(param::kDen, choiceValue(param::kDen, denIndex_.load(kRelaxed)));
}

void CorvaneEngine::setNumerator(float v) {
    stored_[param::kNum].store(v, kRelaxed);
    // Limited so that no value reads past the ratio table.
    numIndex_.store(choiceOf(param::kNum, v), kRelaxed);
    if (stored_[param::kDlyClk].load(kRelaxed) != 0.0f) computeClockDelay();
}

void CorvaneEngine::setDenominator(float v) {
    stored_[param::kDen].store(v, kRelaxed);
    denIndex_.store(choiceOf(param::kDen, v), kRelaxed);
    if (stored_[param::kDlyClk].load(kRelaxed) != 0.0f) computeClockDelay();
}

float CorvaneEngine::getParameter(int index) const {
    if (isParameter(index)) {
        if (index == param::kDlyTime) return delayTimeValue(delayMs_.load(kRelaxed));
        return stored_[index].load(kRelaxed);
    }
    switch (index) {
    case param::kNumeratorValue:
        return kNumerators[numIndex_.load(kRelaxed)];
    case param::kDenominatorValue:
        return kDenominators[denIndex_.load(kRelaxed)];
    case param::kLastNumStep:
        return lastNumStep_.load(kRelaxed);
    case param::kLastDenStep:
        return lastDenStep_.load(kRelaxed);
    default:
        return 0.0f;
    }
}

// The quantity a parameter's display text shows: the stored value, or what
// the engine made of it.
float CorvaneEngine::displayedValue(int index) const {
    switch (index) {
    case param::kDlyTime:
        return static_cast<float>(delayMs_.load(kRelaxed));
    case param::kHiCut:
        return hiCut_.load(kRelaxed) ? 1.0f : 0.0f;
    case param::kRate:
        return lfoFrequency_.load(kRelaxed);
    case param::kNum:
        return kNumerators[numIndex_.load(kRelaxed)];
    case param::kDen:
        return kDenominators[denIndex_.load(kRelaxed)];
    default:
        return stored_[index].load(kRelaxed);
    }
}

bool CorvaneEngine::parameterText(int index, textformat::ParameterText& text) const {
    if (!isParameter(index)) return false;
    text[0] = '\0';
    kParameters[index].format(displayedValue(index), text);
    return text[0] != '\0';
}

void CorvaneEngine::midiControlChange(unsigned char status, unsigned char controller, unsigned char value) {
    // Channel control changes only: system messages (0xF0..0xFF) would pass
    // a plain mask test and move parameters.
    if (status < 0xB0 || status > 0xBF || controller > 127 || value > 127) return;
    const float x = static_cast<float>(value) / 127.0f;
    if (controller >= 102 && controller <= 105) {
        setParameterAutomated(controller - 102, x);
    } else if (controller == 106) {
        midiFineMode_.store(true, kRelaxed);
        setParameterAutomated(param::kDlyTime, (x - 0.5f) / 127.0f + fineBase_.load(kRelaxed));
    } else if (controller >= 107 && controller <= 118) {
        setParameterAutomated(controller - 103, x);
    }
}

}  // namespace corvane
