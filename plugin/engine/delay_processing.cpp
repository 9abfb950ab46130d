// The audio path: per block and per sample, the input stage and filter, the
// level compression, the modulated tape transport with its write and read
// heads, feedback, the output mix, the loop freeze and the clock indicator.
#include <algorithm>
#include <cmath>

#include "plugin/engine/catmull_rom.h"
#include "plugin/engine/corvane_engine.h"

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
    const int n = std::max(frames, 0);

    // Work handed over by the control side.
    applyPendingLoopSwitch();
    const float cutoff = cutoff_.load(kRelaxed);
    if (cutoff != designedCutoff_) {
        antiAlias_.design(cutoff, fs_);
        designedCutoff_ = cutoff;
    }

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
    float inputGain = inputGain_, outputGain = outputGain_, mix = mix_, feedback = feedback_, depth = depth_;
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
    const float levelDivisor = static_cast<float>(levelWindow_);
    float epsilon = 1.0e-9f;
    float speed = speed_.load(kRelaxed);
    bool loopStarting = false;

    for (int s = 0; s < n; ++s) {
        const float in[2] = {inputs[0][s], inputs[1][s]};

        // Input stage; while the loop plays, the dry signal is the loop.
        float x[2], dry[2];
        for (int c = 0; c < 2; ++c) {
            x[c] = in[c] * inputGain;
            dry[c] = loopPlaying_ ? tapes[c][readPos_] : x[c];
        }
        epsilon = -epsilon;

        // Anti-alias filter, feedback sum and level compression.
        float f[2], magnitude[2], gain[2];
        for (int c = 0; c < 2; ++c) {
            f[c] = antiAlias_.run(antiAliasHistory_[c][1], antiAlias_.run(antiAliasHistory_[c][0], x[c] + epsilon) + epsilon);
            if (power) f[c] += feedbackValue_[c];
            magnitude[c] = std::fabs(f[c]);
            levelRing_[c][levelWrite_] = magnitude[c];
            levelSum_[c] = levelSum_[c] + magnitude[c] - levelRing_[c][levelSubtract_];
            const float level = levelSum_[c] / levelDivisor;
            gain[c] = level <= 2.0f ? 1.0f - level / 4.0f : 1.0f / level;
            f[c] = f[c] * gain[c];
        }
        if (++levelWrite_ == levelSlots_) levelWrite_ = 0;
        if (++levelSubtract_ == levelSlots_) levelSubtract_ = 0;

        // Envelope follower and its display ring.
        const float e = loopPlaying_ ? (std::fabs(dry[0]) + std::fabs(dry[1])) / 2.0f
                                     : (magnitude[0] * gain[0] + magnitude[1] * gain[1]) / 2.0f;
        envelope_ = envelopeCoefficient_ * envelope_ + envelopeComplement_ * e;
        envelopeRing_[envelopeRingPos_] = envelope_;
        if (++envelopeRingPos_ == displayLatency_) envelopeRingPos_ = 0;
        if (resetPeak) {
            resetPeak = false;
            peak = 0.0f;
        }
        if (envelopeRing_[envelopeRingPos_] > peak) peak = envelopeRing_[envelopeRingPos_];
        if (envelopeActive)
            envelopeModulation_ =
                (static_cast<float>(std::pow(static_cast<double>(envelope_), 0.30000001192092896)) - 0.5f) *
                envWeight;
        else if (envWeight == 0.0f)
            envelopeModulation_ = 0.0f;

        for (int c = 0; c < 2; ++c) {
            float* p = writeHistory_[c];
            p[0] = p[1];
            p[1] = p[2];
            p[2] = p[3];
            p[3] = f[c];
        }

        // Smoothed values and the output gains.
        inputGain += inputGainStep;
        outputGain += outputGainStep;
        mix += mixStep;
        const float wet = outputGain * mix;
        const float dryGain = outputGain - wet;
        const float wetChannel[2] = {wet * delayPolarity_[0], wet * delayPolarity_[1]};
        feedback += feedbackStep;
        depth += depthStep;

        // LFO and tape speed.
        float shape;
        if (square)
            shape = lfoPhase_ <= 0.0f ? 1.0f : -1.0f;
        else
            shape = lfoActive ? -static_cast<float>(std::sin(static_cast<double>(lfoPhase_))) : 0.0f;
        lfoPhase_ = lfoPhase_ + phaseStep;
        if (lfoPhase_ >= kPi) lfoPhase_ = lfoPhase_ - kTwoPi;
        lfoOutput_ = shape * lfoWeight;
        lfoRing_[lfoRingPos_] = lfoPhase_;
        if (++lfoRingPos_ == displayLatency_) lfoRingPos_ = 0;
        speed = ((envelopeModulation_ + lfoOutput_) * depth + baseSpeed) * factor;
        // A depth lowered during a block can stop the tape for a moment.
        if (!(speed >= 1.0e-6f)) speed = 1.0e-6f;
        const float step = 1.0f / speed;
        writePhase_ = writePhase_ * tapeStep_ / step;
        readAccumulator_ = readAccumulator_ + step;
        tapeStep_ = step;

        // Tape transport: one tape sample per whole read step.
        while (readAccumulator_ >= 1.0f) {
            if (armed && !loopPlaying_) {
                if (loopCount_ == loopLength_) {
                    loopPlaying_ = true;
                    loopStarting = true;
                    crossfade_ = 0.0f;
                    loopCount_ = 0;
                } else {
                    ++loopCount_;
                }
            }
            readAccumulator_ = readAccumulator_ - 1.0f;
            writePhase_ = writePhase_ + speed;
            float writeValue[2];
            for (int c = 0; c < 2; ++c) writeValue[c] = catmullRom(writeHistory_[c], writePhase_);
            if (loopPlaying_) {
                if (loopStarting) {
                    readPos_ = writePos_;
                    for (int c = 0; c < 2; ++c) std::fill_n(readHistory_[c], 4, writeValue[c]);
                    loopStarting = false;
                }
                // The loop's start blends in from the signal that followed its end.
                if (loopCount_ < tenMsSamples_ - 1) {
                    crossfade_ = crossfade_ + tenMsStep_;
                    for (int c = 0; c < 2; ++c)
                        tapes[c][readPos_] = tapes[c][readPos_] * crossfade_ + (1.0f - crossfade_) * writeValue[c];
                    ++loopCount_;
                }
            } else {
                for (int c = 0; c < 2; ++c) tapes[c][writePos_] = writeValue[c];
            }
            for (int c = 0; c < 2; ++c) {
                float* q = readHistory_[c];
                q[0] = q[1];
                q[1] = q[2];
                q[2] = q[3];
                q[3] = tapes[c][readPos_];
            }
            if (++readPos_ >= ringLength_) readPos_ = 0;
            if (++writePos_ >= ringLength_) writePos_ = 0;
        }
        writePhase_ = writePhase_ - 1.0f;

        // Read head, hi-cut in the feedback path, delay polarity, output.
        for (int c = 0; c < 2; ++c) {
            float y = catmullRom(readHistory_[c], readAccumulator_);
            if (delaySamples_ < 3.0f && !loopPlaying_) y = dry[c];
            if (hiCut) {
                y = y + epsilon;
                hiCutState_[c] = hiCutCoefficient_ * hiCutState_[c] + hiCutComplement_ * y;
            } else {
                hiCutState_[c] = y;
            }
            feedbackValue_[c] = hiCutState_[c];
            if (polarityPending[c] && ((y <= 0.0f && previousDelayed_[c] >= 0.0f) ||
                                       (y >= 0.0f && previousDelayed_[c] <= 0.0f))) {
                delayPolarity_[c] = delayInvert;
                polarityPending[c] = false;
                delayPolarityPending_[c].store(false, kRelaxed);
            }
            previousDelayed_[c] = y;

            float out;
            if (!armed) {
                feedbackValue_[c] = feedbackValue_[c] * feedback * feedbackPolarity_;
                out = power ? y * wetChannel[c] + dry[c] * dryGain : dry[c] * inputGain;
            } else {
                feedbackValue_[c] = 0.0f;
                out = power ? (loopPlaying_ ? y : f[c]) * outputGain : x[c] * inputGain;
            }
            if constexpr (Replacing)
                outputs[c][s] = out;
            else
                outputs[c][s] += out;
        }

        // Clock indicator: lit for 20 ms each side of a delay boundary.
        unsigned char& led = ledRing_[ledRingPos_];
        led = 0;
        ++phase;
        if (phase < ledWindow_ || phase > periodEnd) led = 1;
        if (phase > period) {
            phase = 0;
            if (loopRequested && !armed) {
                armed = true;
                loopArmed_.store(true, kRelaxed);
            }
        }
        if (++ledRingPos_ == displayLatency_) ledRingPos_ = 0;
        if (ledRing_[ledRingPos_]) ledState = true;
    }

    inputGain_ = inputGain;
    outputGain_ = outputGain;
    mix_ = mix;
    feedback_ = feedback;
    depth_ = depth;
    speed_.store(speed, kRelaxed);
    envelopePeak_.store(peak, kRelaxed);
    ledState_.store(ledState, kRelaxed);

    // Block end.
    lfoDisplayPhase_.store(lfoRing_[lfoRingPos_], kRelaxed);
    if (delayChanged_.exchange(false, kAcquire)) seatDelay();
    if (feedbackPolarityPending_.exchange(false, kAcquire))
        feedbackPolarity_ = stored_[kFbInv].load(kRelaxed) != 0.0f ? -1.0f : 1.0f;
}

template void CorvaneEngine::processBlock<false>(const float* const*, float* const*, int);
template void CorvaneEngine::processBlock<true>(const float* const*, float* const*, int);
