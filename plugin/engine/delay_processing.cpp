// The audio path: per block and per sample, the input stage and filter, the
// level compression, the modulated tape transport with its write and read
// heads, feedback, the output mix, the loop freeze and the clock indicator.
#include <algorithm>
#include <cmath>

#include "plugin/engine/catmull_rom.h"
#include "plugin/engine/corvane_engine.h"
#include "plugin/engine/denormal_guard.h"
#include "plugin/engine/stereo.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr auto kAcquire = std::memory_order_acquire;

// Truncation toward zero that cannot overflow on absurd host positions.
int truncateToInt(float x) {
    if (!(std::fabs(x) < 1.0e9f)) return 0;
    return static_cast<int>(x);
}

}  // namespace

void CorvaneEngine::process(const float* const* inputs, float* const* outputs, int frames) {
    processBlock<false>(inputs, outputs, frames);
}

void CorvaneEngine::processReplacing(const float* const* inputs, float* const* outputs, int frames) {
    processBlock<true>(inputs, outputs, frames);
}

template <bool Replacing>
void CorvaneEngine::processBlock(const float* const* inputs, float* const* outputs, int frames) {
    const DenormalGuard denormalGuard;
    const int n = std::max(frames, 0);

    // Work handed over by the control side.
    applyPendingLoopSwitch();
    const float cutoff = cutoff_.load(kRelaxed);
    if (cutoff != designedCutoff_) {
        antiAlias_.design(cutoff, fs_);
        designedCutoff_ = cutoff;
    }
    PathState st = path_;

    // While the delay is re-seated or the feedback polarity flips, the
    // delayed and fed-back signals ramp to silence over this block.
    float mixTarget = mixTarget_.load(kRelaxed);
    float feedbackTarget = feedbackTarget_.load(kRelaxed);
    if (delayChanged_.load(kAcquire)) mixTarget = feedbackTarget = 0.0f;
    if (feedbackPolarityPending_.load(kAcquire)) feedbackTarget = 0.0f;

    // Tempo and song position, and the clock phase on the host's grid.
    double hostValue = 0.0;
    if (host_.queryTempo(hostValue) && std::isfinite(hostValue)) {
        const float tempo = std::clamp(static_cast<float>(hostValue), 40.0f, 400.0f);
        if (tempo != tempo_.load(kRelaxed)) {
            tempo_.store(tempo, kRelaxed);
            if (stored_[kDlyClk].load(kRelaxed) != 0.0f) computeClockDelay();
        }
    }
    const float tempo = tempo_.load(kRelaxed);
    if (host_.querySongPosition(hostValue) && std::isfinite(hostValue))
        songPosition_ = static_cast<float>(hostValue);
    else
        songPosition_ = songPosition_ + static_cast<float>(n) * tempo / (fs_ * 60.0f);
    const int delayMs = delayMs_.load(kRelaxed);
    const float beats = tempo * static_cast<float>(delayMs) / 60000.0f;
    const int period = truncateToInt(fs_ * static_cast<float>(delayMs) / 1000.0f);
    const int periodEnd = period - rate_ / 50;
    int phase = 0;
    if (beats > 0.0f) {
        const float sinceBoundary = songPosition_ - std::trunc(songPosition_ / beats) * beats;
        phase = truncateToInt(sinceBoundary * fs_ * 60.0f / tempo);
    }

    // Smoothed values move linearly to their targets over the block.
    float inputGain = st.inputGain, outputGain = st.outputGain, mix = st.mix, feedback = st.feedback, depth = st.depth;
    float inputGainStep = 0.0f, outputGainStep = 0.0f, mixStep = 0.0f, feedbackStep = 0.0f, depthStep = 0.0f;
    if (n > 0) {
        const float blockLength = static_cast<float>(n);
        inputGainStep = (inputGainTarget_.load(kRelaxed) - inputGain) / blockLength;
        outputGainStep = (outputGainTarget_.load(kRelaxed) - outputGain) / blockLength;
        mixStep = (mixTarget - mix) / blockLength;
        feedbackStep = (feedbackTarget - feedback) / blockLength;
        depthStep = (depthTarget_.load(kRelaxed) - depth) / blockLength;
    }

    // Control values read once per block.
    const bool power = power_.load(kRelaxed);
    const bool hiCut = hiCut_.load(kRelaxed);
    const float baseSpeed = baseSpeed_.load(kRelaxed);
    const float factor = tapeFactor_.load(kRelaxed);
    const float lfoWeight = lfoWeight_.load(kRelaxed);
    const float envWeight = envWeight_.load(kRelaxed);
    const bool square = squareWave_.load(kRelaxed);
    const float phaseStep = phaseStep_.load(kRelaxed);
    const float delayInvert = stored_[kDlyInv].load(kRelaxed) != 0.0f ? -1.0f : 1.0f;
    bool polarityPending[2] = {delayPolarityPending_[0].load(kRelaxed), delayPolarityPending_[1].load(kRelaxed)};
    const bool loopRequested = loopRequested_.load(kRelaxed);
    bool armed = loopArmed_.load(kRelaxed);
    // Terms multiplied by an exact zero are not computed.
    const bool modulated = depth != 0.0f || depthStep != 0.0f;
    const bool envelopeActive = modulated && envWeight != 0.0f;
    const bool lfoActive = modulated && lfoWeight != 0.0f;

    float peak = envelopePeak_.load(kRelaxed);
    bool resetPeak = n > 0 && peakResetRequest_.exchange(false, kRelaxed);
    bool ledState = ledState_.load(kRelaxed);
    if (ledAcknowledged_.exchange(false, kRelaxed)) ledState = false;

    float* tapes[2] = {tape_[0].data(), tape_[1].data()};
    float* const lfoRing = lfoRing_.data();
    float* const envelopeRing = envelopeRing_.data();
    unsigned char* const ledRing = ledRing_.data();
    const int ringLatency = displayLatency_;
    const AntiAliasFilter filter = antiAlias_;
    const float hiCutCoefficient = hiCutCoefficient_, hiCutComplement = hiCutComplement_;
    const float envelopeCoefficient = envelopeCoefficient_, envelopeComplement = envelopeComplement_;
    const float delaySamples = delaySamples_;
    const int loopLength = loopLength_, levelSlots = levelSlots_;
    const int tenMsSamples = tenMsSamples_, ledWindow = ledWindow_;
    const float tenMsStep = tenMsStep_;
    // The level window is a power of two, so dividing by it is exactly a
    // multiplication by its reciprocal; likewise the quarter and the half below.
    const float levelScale = 1.0f / static_cast<float>(levelWindow_);
    float epsilon = 1.0e-9f;
    // Without modulation the speed is s0 times the factor all block long.
    float speed = speed_.load(kRelaxed);
    float step = 0.0f;
    if (!modulated) {
        speed = std::max(baseSpeed * factor, 1.0e-6f);
        step = 1.0f / speed;
    }
    bool loopStarting = false;

    for (int s = 0; s < n; ++s) {
        // Input stage; while the loop plays, the dry signal is the loop.
        const Stereo x = stereo(inputs[0][s], inputs[1][s]) * inputGain;
        const Stereo dry = st.loopPlaying ? stereo(tapes[0][st.readPos], tapes[1][st.readPos]) : x;
        epsilon = -epsilon;

        // Anti-alias filter, feedback sum and level compression.
        Stereo f = filter.run(st.antiAliasHistory[1], filter.run(st.antiAliasHistory[0], x + epsilon) + epsilon);
        if (power) f += st.feedbackValue;
        const Stereo magnitude = stereoAbs(f);
        st.levelRing[st.levelWrite] = magnitude;
        st.levelSum = st.levelSum + magnitude - st.levelRing[st.levelSubtract];
        if (++st.levelWrite == levelSlots) st.levelWrite = 0;
        if (++st.levelSubtract == levelSlots) st.levelSubtract = 0;
        const Stereo level = st.levelSum * levelScale;
        const Stereo gain = stereoSelect(level <= 2.0f, 1.0f - level * 0.25f, 1.0f / level);
        f = f * gain;

        // Envelope follower and its display ring.
        const Stereo compressed = magnitude * gain;
        const Stereo loop = stereoAbs(dry);
        const float e = st.loopPlaying ? (loop[0] + loop[1]) * 0.5f : (compressed[0] + compressed[1]) * 0.5f;
        st.envelope = envelopeCoefficient * st.envelope + envelopeComplement * e;
        envelopeRing[st.envelopeRingPos] = st.envelope;
        if (++st.envelopeRingPos == ringLatency) st.envelopeRingPos = 0;
        if (resetPeak) {
            resetPeak = false;
            peak = 0.0f;
        }
        if (envelopeRing[st.envelopeRingPos] > peak) peak = envelopeRing[st.envelopeRingPos];
        if (envelopeActive)
            st.envelopeModulation =
                (static_cast<float>(std::pow(static_cast<double>(st.envelope), 0.30000001192092896)) - 0.5f) *
                envWeight;
        else if (envWeight == 0.0f)
            st.envelopeModulation = 0.0f;

        Stereo* p = st.writeHistory;
        p[0] = p[1];
        p[1] = p[2];
        p[2] = p[3];
        p[3] = f;

        // Smoothed values and the output gains.
        inputGain += inputGainStep;
        outputGain += outputGainStep;
        mix += mixStep;
        const float wet = outputGain * mix;
        const float dryGain = outputGain - wet;
        const Stereo wetChannel = wet * st.delayPolarity;
        feedback += feedbackStep;
        depth += depthStep;

        // LFO and tape speed.
        float shape;
        if (square)
            shape = st.lfoPhase <= 0.0f ? 1.0f : -1.0f;
        else
            shape = lfoActive ? -static_cast<float>(std::sin(static_cast<double>(st.lfoPhase))) : 0.0f;
        st.lfoPhase = st.lfoPhase + phaseStep;
        if (st.lfoPhase >= kPi) st.lfoPhase = st.lfoPhase - kTwoPi;
        st.lfoOutput = shape * lfoWeight;
        lfoRing[st.lfoRingPos] = st.lfoPhase;
        if (++st.lfoRingPos == ringLatency) st.lfoRingPos = 0;
        if (modulated) {
            speed = ((st.envelopeModulation + st.lfoOutput) * depth + baseSpeed) * factor;
            // A depth lowered during a block can stop the tape for a moment.
            if (!(speed >= 1.0e-6f)) speed = 1.0e-6f;
            step = 1.0f / speed;
        }
        st.writePhase = st.writePhase * st.tapeStep / step;
        st.readAccumulator = st.readAccumulator + step;
        st.tapeStep = step;

        // Tape transport: one tape sample per whole read step.
        while (st.readAccumulator >= 1.0f) {
            if (armed && !st.loopPlaying) {
                if (st.loopCount == loopLength) {
                    st.loopPlaying = true;
                    loopStarting = true;
                    st.crossfade = 0.0f;
                    st.loopCount = 0;
                } else {
                    ++st.loopCount;
                }
            }
            st.readAccumulator = st.readAccumulator - 1.0f;
            st.writePhase = st.writePhase + speed;
            const Stereo writeValue = catmullRom(st.writeHistory, st.writePhase);
            if (st.loopPlaying) {
                if (loopStarting) {
                    st.readPos = st.writePos;
                    std::fill_n(st.readHistory, 4, writeValue);
                    loopStarting = false;
                }
                // The loop's start blends in from the signal that followed its end.
                if (st.loopCount < tenMsSamples - 1) {
                    st.crossfade = st.crossfade + tenMsStep;
                    for (int c = 0; c < 2; ++c)
                        tapes[c][st.readPos] = tapes[c][st.readPos] * st.crossfade + (1.0f - st.crossfade) * writeValue[c];
                    ++st.loopCount;
                }
            } else {
                tapes[0][st.writePos] = writeValue[0];
                tapes[1][st.writePos] = writeValue[1];
            }
            Stereo* q = st.readHistory;
            q[0] = q[1];
            q[1] = q[2];
            q[2] = q[3];
            q[3] = stereo(tapes[0][st.readPos], tapes[1][st.readPos]);
            if (++st.readPos >= st.ringLength) st.readPos = 0;
            if (++st.writePos >= st.ringLength) st.writePos = 0;
        }
        st.writePhase = st.writePhase - 1.0f;

        // Read head, hi-cut in the feedback path, delay polarity, output.
        Stereo y = catmullRom(st.readHistory, st.readAccumulator);
        if (delaySamples < 3.0f && !st.loopPlaying) y = dry;
        if (hiCut) {
            y = y + epsilon;
            st.hiCutState = hiCutCoefficient * st.hiCutState + hiCutComplement * y;
        } else {
            st.hiCutState = y;
        }
        st.feedbackValue = st.hiCutState;
        if (polarityPending[0] || polarityPending[1]) {
            for (int c = 0; c < 2; ++c) {
                if (polarityPending[c] && ((y[c] <= 0.0f && st.previousDelayed[c] >= 0.0f) ||
                                           (y[c] >= 0.0f && st.previousDelayed[c] <= 0.0f))) {
                    st.delayPolarity[c] = st.delayPolarity[c + 2] = delayInvert;
                    polarityPending[c] = false;
                    delayPolarityPending_[c].store(false, kRelaxed);
                }
            }
        }
        st.previousDelayed = y;

        Stereo out;
        if (!armed) {
            st.feedbackValue = st.feedbackValue * feedback * st.feedbackPolarity;
            out = power ? y * wetChannel + dry * dryGain : dry * inputGain;
        } else {
            st.feedbackValue = Stereo{};
            out = power ? (st.loopPlaying ? y : f) * outputGain : x * inputGain;
        }
        if constexpr (Replacing) {
            outputs[0][s] = out[0];
            outputs[1][s] = out[1];
        } else {
            outputs[0][s] += out[0];
            outputs[1][s] += out[1];
        }

        // Clock indicator: lit for 20 ms each side of a delay boundary.
        unsigned char& led = ledRing[st.ledRingPos];
        led = 0;
        ++phase;
        if (phase < ledWindow || phase > periodEnd) led = 1;
        if (phase > period) {
            phase = 0;
            if (loopRequested && !armed) {
                armed = true;
                loopArmed_.store(true, kRelaxed);
            }
        }
        if (++st.ledRingPos == ringLatency) st.ledRingPos = 0;
        if (ledRing[st.ledRingPos]) ledState = true;
    }

    st.inputGain = inputGain;
    st.outputGain = outputGain;
    st.mix = mix;
    st.feedback = feedback;
    st.depth = depth;
    speed_.store(speed, kRelaxed);
    envelopePeak_.store(peak, kRelaxed);
    ledState_.store(ledState, kRelaxed);

    path_ = st;

    // Block end.
    lfoDisplayPhase_.store(lfoRing_[path_.lfoRingPos], kRelaxed);
    if (delayChanged_.exchange(false, kAcquire)) seatDelay();
    if (feedbackPolarityPending_.exchange(false, kAcquire))
        path_.feedbackPolarity = stored_[kFbInv].load(kRelaxed) != 0.0f ? -1.0f : 1.0f;
}

template void CorvaneEngine::processBlock<false>(const float* const*, float* const*, int);
template void CorvaneEngine::processBlock<true>(const float* const*, float* const*, int);
