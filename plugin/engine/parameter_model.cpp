/*
 * Turns normalised parameter values into the shared engine controls. setParameter stores each
 * value, derives the audio path's targets from it and raises the parameter's change count. Some
 * setters chain into others: Depth re-derives the speed from ManVCO, clock mode searches a ratio
 * and sets Num and Den through setParameter, and Num or Den in clock mode set the delay time. MIDI
 * control changes map a controller to a parameter and go through setParameterAutomated, so the
 * host hears of them. The phase step and cutoff depend on spec_, which prepare fills.
 */
#include "plugin/engine/parameter_model.h"

#include <cmath>

#include "plugin/engine/parameter_text.h"

namespace corvane {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr auto kRelease = std::memory_order_release;

// Switch parameters accept exactly 0 or 1; any other value leaves the stored switch as it was.
bool isSwitchValue(float v) { return v == 0.0f || v == 1.0f; }

// Normalised values outside 0..1 are limited to it: far outside, the speed
// terms could stop the tape transport.
float limitNormalised(int index, float v) {
    // DlyTime passes through unlimited because setDelayTime clamps it to its own range and records
    // a clamp at the top; switches pass through because isSwitchValue filters them. Other values
    // are clamped, so 1.3 becomes 1 and -0.2 becomes 0.
    if (!isParameter(index) || isSwitch(index) || index == param::kDlyTime) return v;
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

}  // namespace

ParameterModel::ParameterModel(EngineControls& controls, TempoClock& clock, ReadoutTiming& readout,
                               EngineChanges& changes, EngineHost& host)
    : controls_(controls), clock_(clock), readout_(readout), changes_(changes), host_(host) {
    // The delay time before the first program is applied.
    stored_[param::kDlyTime] = delayTimeValue(controls_.delayMs.load(kRelaxed));
}

void ParameterModel::prepare(const ProcessSpec& spec) {
    spec_ = spec;
    recomputePhaseStep();
    controls_.cutoff.store(antiAliasCutoff(controls_.tapeFactor.load(kRelaxed) == 2.0f, 30000), kRelaxed);
}

void ParameterModel::setParameterAutomated(int index, float value) {
    setParameter(index, value);
    // The host is told the value as passed in, before any limiting.
    host_.automate(index, value);
}

void ParameterModel::setParameter(int index, float value) {
    // A non-finite value would poison the engine for good: it is ignored,
    // though the parameter still counts as set, as for any call.
    if (std::isfinite(value)) {
        const float v = limitNormalised(index, value);
        switch (index) {
        case param::kInput:
            stored_[index].store(v, kRelaxed);
            // The gain is four times the square: 0.5 gives 1, 1 gives 4 and 0.25 gives 0.25.
            controls_.inputGain.store(v * v * 4.0f, kRelaxed);
            break;
        case param::kOutput:
            stored_[index].store(v, kRelaxed);
            controls_.outputGain.store(v * v * 4.0f, kRelaxed);
            break;
        case param::kMix:
            stored_[index].store(v, kRelaxed);
            controls_.mix.store(v, kRelaxed);
            break;
        case param::kDlyTime:
            setDelayTime(value);
            break;
        case param::kDlyx2:
            setDoubleSpeed(v);
            break;
        case param::kFbck:
            stored_[index].store(v, kRelaxed);
            controls_.feedback.store(v, kRelaxed);
            break;
        case param::kDlyInv:
        case param::kHiCut:
        case param::kFbInv:
        case param::kRptInf:
        case param::kPower:
            if (isSwitchValue(v)) setSwitch(index, v);
            break;
        case param::kManVCO:
            setManualSpeed(v);
            break;
        case param::kDepth:
            stored_[index].store(v, kRelaxed);
            controls_.depth.store(v, kRelaxed);
            // Depth scales how far ManVCO moves the base speed, so the speed is derived again from
            // the stored ManVCO.
            setManualSpeed(stored_[param::kManVCO].load(kRelaxed));
            break;
        case param::kWaveform:
            setWaveform(v);
            break;
        case param::kRate:
            setRate(v);
            break;
        case param::kDlyClk:
            setClockMode(v);
            break;
        case param::kNum:
        case param::kDen:
            setRatioIndex(index, v);
            break;
        default:
            break;
        }
    }
    // Chained calls raise their own counts first: switching clock mode on raises Num and Den
    // before DlyClk.
    if (isParameter(index)) changes_.raise(index);
}

// A switch set to 0 or 1: the value, and the change it asks of the audio path.
void ParameterModel::setSwitch(int index, float v) {
    stored_[index].store(v, kRelaxed);
    const bool on = v == 1.0f;
    switch (index) {
    case param::kDlyInv:
        controls_.delayInverted.store(on, kRelaxed);
        controls_.delayPolarityPending[0].store(true, kRelaxed);
        controls_.delayPolarityPending[1].store(true, kRelaxed);
        break;
    case param::kHiCut:
        controls_.hiCut.store(on, kRelaxed);
        break;
    case param::kFbInv:
        controls_.feedbackInverted.store(on, kRelaxed);
        // Released after feedbackInverted is stored, so a reader that acquires the pending flag
        // also sees the new polarity.
        controls_.feedbackPolarityPending.store(true, kRelease);
        break;
    case param::kRptInf:
        controls_.loopRequested.store(on, kRelaxed);
        // The loop arms only outside clock mode; while it is armed, setDelayTime holds the delay
        // fixed.
        controls_.loopArmed.store(on && !clockMode(), kRelaxed);
        // Released last, so a reader that acquires the switch request also sees loopRequested and
        // loopArmed.
        controls_.loopSwitch.store(on ? EngineControls::kLoopSwitchOn : EngineControls::kLoopSwitchOff, kRelease);
        break;
    case param::kPower:
        controls_.power.store(on, kRelaxed);
        break;
    default:
        break;
    }
}

void ParameterModel::setDelayTime(float v) {
    readout_.delayTimeSet();
    if (v < kDlyTimeMin) {
        v = kDlyTimeMin;
        delayClamped_.store(false, kRelaxed);
    } else if (v > kDlyTimeMax) {
        v = kDlyTimeMax;
        delayClamped_.store(true, kRelaxed);
        readout_.clampedAtTop();
    } else {
        delayClamped_.store(false, kRelaxed);
    }
    // In MIDI fine mode the base stays put, so fine controller steps offset from it rather than
    // accumulating.
    if (!midiFineMode_.load(kRelaxed)) fineBase_.store(v, kRelaxed);
    // A value equal to the stored one asks for no re-seat. delayChanged is released after delayMs,
    // so a reader that acquires the flag reads the new milliseconds.
    if (!controls_.loopArmed.load(kRelaxed) && v != stored_[param::kDlyTime].load(kRelaxed)) {
        stored_[param::kDlyTime].store(v, kRelaxed);
        controls_.delayMs.store(delayTimeMs(v), kRelaxed);
        controls_.delayChanged.store(true, kRelease);
    }
}

float ParameterModel::antiAliasCutoff(bool doubled, int rateThreshold) const {
    // At or below the threshold the cutoff scales with fs(): if fs() is 44100, this gives 14000 or
    // 6000, and if it is 22050, 7000 or 3000.
    if (spec_.sampleRate <= rateThreshold) return spec_.fs() * (doubled ? 6.0f : 14.0f) / 44.1f;
    return doubled ? 6000.0f : 14000.0f;
}

void ParameterModel::setDoubleSpeed(float v) {
    // A value other than 0 or 1 keeps the stored state, but the factor, cutoff and speed are still
    // recomputed from it.
    if (isSwitchValue(v)) stored_[param::kDlyx2].store(v, kRelaxed);
    const bool doubled = stored_[param::kDlyx2].load(kRelaxed) != 0.0f;
    const float factor = doubled ? 2.0f : 1.0f;
    controls_.tapeFactor.store(factor, kRelaxed);
    // The filter is redesigned by the audio path before its next sample.
    controls_.cutoff.store(antiAliasCutoff(doubled, 28000), kRelaxed);
    controls_.speed.store(controls_.baseSpeed.load(kRelaxed) * factor, kRelaxed);
}

void ParameterModel::setManualSpeed(float v) {
    stored_[param::kManVCO].store(v, kRelaxed);
    // s0 = (1 - Depth)(ManVCO - 0.5) + 1. ManVCO 0.5 gives 1 at any depth; ManVCO 1 gives 1.5 with
    // Depth 0 and 1 with Depth 1.
    const float s0 = (1.0f - stored_[param::kDepth].load(kRelaxed)) * (v - 0.5f) + 1.0f;
    controls_.baseSpeed.store(s0, kRelaxed);
    controls_.speed.store(s0 * controls_.tapeFactor.load(kRelaxed), kRelaxed);
}

void ParameterModel::setWaveform(float v) {
    stored_[param::kWaveform].store(v, kRelaxed);
    // v = 0.5 gives lfoWeight 0 and envWeight 1. v = 0 or 1 gives lfoWeight 0.5 and envWeight 0.
    // The upper half selects the square shape.
    const float lfoWeight = std::fabs(v - 0.5f);
    controls_.lfoWeight.store(lfoWeight, kRelaxed);
    controls_.envWeight.store(1.0f - 2.0f * lfoWeight, kRelaxed);
    controls_.squareWave.store(v >= 0.5f, kRelaxed);
}

void ParameterModel::setRate(float v) {
    stored_[param::kRate].store(v, kRelaxed);
    recomputePhaseStep();
}

void ParameterModel::recomputePhaseStep() {
    // The step is 2π times the frequency over the sample rate, in radians per sample: 1 Hz at
    // 44100 gives about 0.000142.
    const float samplesPerCycle = spec_.fs() / lfoFrequency(stored_[param::kRate].load(kRelaxed));
    controls_.phaseStep.store(kTwoPi / samplesPerCycle, kRelaxed);
}

void ParameterModel::setClockMode(float v) {
    // The selector is taken and cleared on every call, even when clock mode stays off.
    const int selector = clockSearch_.exchange(0, kRelaxed);
    if (isSwitchValue(v)) stored_[param::kDlyClk].store(v, kRelaxed);
    // Only an explicit 0 clears the tempo display and asks the audio path to re-seat the delay.
    if (!clockMode()) {
        if (v == 0.0f) {
            clock_.clearTempoShown();
            controls_.delayChanged.store(true, kRelease);
        }
        return;
    }
    clock_.clearTempoShown();
    clock_.searchRatio(selector, controls_.delayMs.load(kRelaxed));
    // Set through setParameter, so each of Num and Den also recomputes the clock delay in clock
    // mode.
    setParameter(param::kNum, choiceValue(param::kNum, clock_.numeratorIndex()));
    setParameter(param::kDen, choiceValue(param::kDen, clock_.denominatorIndex()));
}

// Num or Den: the choice, limited so that no value reads past the ratio
// table, and in clock mode the delay it gives.
void ParameterModel::setRatioIndex(int index, float v) {
    stored_[index].store(v, kRelaxed);
    if (index == param::kNum)
        clock_.setNumeratorIndex(choiceOf(index, v));
    else
        clock_.setDenominatorIndex(choiceOf(index, v));
    if (clockMode()) computeClockDelay();
}

void ParameterModel::computeClockDelay() {
    // Goes through setParameter, so DlyTime's clamp, its hold while the loop is armed, and its
    // change count all apply.
    setParameter(param::kDlyTime, delayTimeValue(clock_.clockDelay()));
    changes_.raise(EngineChanges::kClockDelay);
}

float ParameterModel::getParameter(int index) const {
    if (!isParameter(index)) return 0.0f;
    // Read back from the whole milliseconds in delayMs, so it reflects clock-derived delays and
    // rounding.
    if (index == param::kDlyTime) return delayTimeValue(controls_.delayMs.load(kRelaxed));
    return stored_[index].load(kRelaxed);
}

bool ParameterModel::parameterText(int index, textformat::ParameterText& text) const {
    return formatParameterValue(index, getParameter(index), text);
}

void ParameterModel::midiControlChange(unsigned char status, unsigned char controller, unsigned char value) {
    // Channel control changes only: system messages (0xF0..0xFF) would pass
    // a plain mask test and move parameters.
    if (status < 0xB0 || status > 0xBF || controller > 127 || value > 127) return;
    const ControllerTarget target = kControllerTargets[controller];
    // A negative index marks a controller that drives no parameter.
    if (target.index < 0) return;
    const float x = static_cast<float>(value) / 127.0f;
    if (target.fine) {
        midiFineMode_.store(true, kRelaxed);
        // Fine controllers add (x - 0.5)/127 to the base: value 127 adds about 0.0039, 0 subtracts
        // as much, and 64 adds about 0.00003. Fine mode then stays on, so fineBase_ stops
        // following the delay time.
        setParameterAutomated(target.index, (x - 0.5f) / 127.0f + fineBase_.load(kRelaxed));
    } else {
        setParameterAutomated(target.index, x);
    }
}

}  // namespace corvane
