// The audio path per block and per sample.
#include <algorithm>
#include <cmath>

#include "plugin/engine/audio_path.h"
#include "plugin/engine/denormal_guard.h"
#include "plugin/engine/exact_float_math.h"
#include "plugin/engine/parts/envelope_meter.h"
#include "plugin/engine/parts/mixer.h"
#include "plugin/engine/stereo.h"

namespace corvane {

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr auto kAcquire = std::memory_order_acquire;

// A host's sample that is no finite number is heard as silence: on the tape,
// with feedback, it would sound for good.
inline float finiteOrSilence(float x) { return std::isfinite(x) ? x : 0.0f; }

}  // namespace

// Control values read once per block.
struct AudioPath::BlockControls {
    bool power, hiCut, square, loopRequested;
    float baseSpeed, factor, lfoWeight, envWeight, phaseStep;
    float delayInvert;  // the delay polarity a pending change goes to
    // Terms multiplied by an exact zero are not computed.
    bool modulated, envelopeActive, lfoActive;
    bool lfoOnly;  // modulated, by the LFO alone
};

// Per sample of a chunk: the input at the input gain, the filtered signal and
// the input gain after the sample's step (the mixer's).
struct AudioPath::InputChunk {
    Stereo gained[kChunk], filtered[kChunk];
    float gain[kChunk];
};

// Per sample of a chunk: the tape speed S and the step 1/S, when they depend
// on no signal.
struct AudioPath::ModulationChunk {
    float speed[kChunk], step[kChunk];
};

// What the stages share within a block besides the parts: the buffers, the
// flags the audio thread hands back, and the values that change in the block.
struct AudioPath::BlockState {
    float* tapes[2];
    float* lfoRing;
    float* envelopeRing;
    unsigned char* ledRing;
    int ringLatency;
    std::atomic<bool>* delayPolarityPending;  // two, lowered when a channel flips
    std::atomic<bool>* loopArmed;             // raised when a waiting capture starts
    ClockIndicator clock;
    EnvelopeMeter meter;
    bool polarityPending[2];
    bool armed;
    bool ledState;
    float epsilon;  // the denormal guard, alternating in sign per sample
    float speed;    // S
    float step;     // 1/S
    float depth;    // the smoothed depth of this sample
};

// Input stage and anti-alias filter for `count` samples from `start`, with
// the input gain moving during them. `epsilon` is the denormal guard of the
// sample before.
inline void AudioPath::PathState::inputStage(const float* const* inputs, int start, int count, float epsilon,
                                             InputChunk& in) {
    for (int i = 0; i < count; ++i) {
        in.gained[i] =
            stereo(finiteOrSilence(inputs[0][start + i]), finiteOrSilence(inputs[1][start + i])) * inputGain.value;
        in.gain[i] = inputGain.advance();
    }
    inputFilter.run(in.gained, in.filtered, count, epsilon);
}

// Feedback sum and level compression of the filtered signal going to tape;
// the envelope follower on it, its meter and its speed modulation.
inline Stereo AudioPath::PathState::compressToTape(const BlockControls& c, BlockState& b, Stereo filtered, Stereo dry) {
    Stereo f = filtered;
    if (c.power) f += feedbackPath.value;
    const Stereo magnitude = stereoAbs(f);
    const Stereo gain = compressor.gain(magnitude);
    f = f * gain;

    const Stereo compressed = magnitude * gain;
    const Stereo loopMagnitude = stereoAbs(dry);
    const float e =
        loop.playing ? (loopMagnitude[0] + loopMagnitude[1]) * 0.5f : (compressed[0] + compressed[1]) * 0.5f;
    b.meter.follow(envelopeDisplay.push(b.envelopeRing, b.ringLatency, envelope.step(e)));
    if (c.envelopeActive)
        envelope.modulation = (exact_float_math::power(envelope.value()) - 0.5f) * c.envWeight;
    else if (c.envWeight == 0.0f)
        envelope.modulation = 0.0f;

    heads.pushWrite(f);
    return f;
}

// The tape speed from the envelope and LFO modulation, the depth and s0.
inline float AudioPath::tapeSpeed(const BlockControls& c, float envelopeModulation, float lfoOutput, float depth) {
    const float speed = ((envelopeModulation + lfoOutput) * depth + c.baseSpeed) * c.factor;
    // A depth lowered during a block can stop the tape for a moment.
    return speed >= 1.0e-6f ? speed : 1.0e-6f;
}

// The LFO step and its display.
inline void AudioPath::PathState::lfoStep(const BlockControls& c, BlockState& b) {
    float shape;
    if (c.square)
        shape = lfo.squareShape();
    else
        shape = c.lfoActive ? -exact_float_math::sine(lfo.phase) : 0.0f;
    lfo.advance(shape, c.phaseStep, c.lfoWeight);
    lfoDisplay.push(b.lfoRing, b.ringLatency, lfo.phase);
}

// When only the LFO modulates the tape speed, the LFO, the smoothed depth and
// the speed depend on no signal: they run for a chunk of samples in a loop of
// their own, where the sines and divisions of consecutive samples overlap.
// Otherwise they stay with the other stages: without modulation they are
// cheap, and with envelope modulation that loop is bound by the chain from
// each sample's envelope to the next sample's, which leaves room for them.
inline void AudioPath::PathState::modulationStage(const BlockControls& c, BlockState& b, int count,
                                                  ModulationChunk& m) {
    if (!c.lfoOnly) return;
    for (int i = 0; i < count; ++i) {
        lfoStep(c, b);
        // The envelope's weight is 0, so is its modulation.
        m.speed[i] = tapeSpeed(c, 0.0f, lfo.output, depth.advance());
        m.step[i] = 1.0f / m.speed[i];
    }
}

// This sample's tape speed.
inline void AudioPath::PathState::modulateSpeed(const BlockControls& c, BlockState& b, const ModulationChunk& m,
                                                int i) {
    if (c.lfoOnly) {
        b.speed = m.speed[i];
        b.step = m.step[i];
    } else if (c.modulated) {
        b.speed = tapeSpeed(c, envelope.modulation, lfo.output, b.depth);
        b.step = 1.0f / b.speed;
    }
    heads.changeStep(b.step);
}

// Tape transport: one tape sample per whole read step. Once the loop plays,
// nothing is written; its start is blended instead.
inline void AudioPath::PathState::moveTape(BlockState& b) {
    while (heads.tapeSampleDue()) {
        const bool loopStarts = b.armed && !loop.playing && loop.countCapture(loop.length);
        const Stereo writeValue = heads.nextWriteValue(b.speed);
        if (loop.playing) {
            if (loopStarts) heads.restartReadAtWrite(writeValue);
            loop.blendSeam(b.tapes, heads.readPos, writeValue);
        } else {
            heads.write(b.tapes, writeValue);
        }
        heads.readAndMoveOn(b.tapes);
    }
    heads.endSample();
}

// Read head (bypassed for delays under three samples), hi-cut in the
// feedback path, delay polarity.
inline Stereo AudioPath::PathState::readDelayed(const BlockControls& c, BlockState& b, Stereo dry) {
    Stereo y = heads.readHead();
    if (heads.delaySamples < 3.0f && !loop.playing) y = dry;
    feedbackPath.take(y, b.epsilon, c.hiCut);
    const int flipped = delayPolarity.follow(y, b.polarityPending, c.delayInvert);
    for (int channel = 0; channel < 2; ++channel)
        if (flipped & (1 << channel)) b.delayPolarityPending[channel].store(false, kRelaxed);
    return y;
}

// Clock indicator; a waiting loop capture starts at a delay boundary.
inline void AudioPath::PathState::clockStep(const BlockControls& c, BlockState& b) {
    bool boundary;
    const unsigned char lit = b.clock.step(boundary) ? 1 : 0;
    if (boundary && c.loopRequested && !b.armed) {
        b.armed = true;
        b.loopArmed->store(true, kRelaxed);
    }
    if (ledDisplay.push(b.ledRing, b.ringLatency, lit)) b.ledState = true;
}

template <bool Replacing>
void AudioPath::process(const float* const* inputs, float* const* outputs, int frames, BlockClock& clock) {
    const DenormalGuard denormalGuard;
    const int n = std::max(frames, 0);

    // Work handed over by the control side.
    applyPendingLoopSwitch();
    const float cutoff = controls_.cutoff.load(kRelaxed);
    if (cutoff != path_.inputFilter.cutoff()) path_.inputFilter.setCutoff(cutoff);

    const DeferredChanges deferred = startSmoothing(n);
    PathState st = path_;
    BlockState b = startBlock(clock.startBlock(n), n);
    const BlockControls controls = readBlockControls();
    if (!controls.modulated) {
        // Without modulation the speed is s0 times the factor all block long.
        b.speed = std::max(controls.baseSpeed * controls.factor, 1.0e-6f);
        b.step = 1.0f / b.speed;
    }

    // The input stage, the anti-alias filter and (when it alone modulates)
    // the LFO depend on nothing the tape path does, so they run ahead, a
    // chunk at a time, in loops of their own.
    InputChunk input;
    ModulationChunk modulation;
    const auto runBlock = [&](const BlockControls& c) __attribute__((always_inline)) {
        for (int start = 0; start < n; start += kChunk) {
            const int count = std::min(kChunk, n - start);
            st.inputStage(inputs, start, count, b.epsilon, input);
            st.modulationStage(c, b, count, modulation);

            for (int i = 0; i < count; ++i) {
                const int s = start + i;
                // While the loop plays, the dry signal is the loop.
                const Stereo x = input.gained[i];
                const Stereo dry = st.loop.playing ? st.heads.atReadPosition(b.tapes) : x;
                b.epsilon = -b.epsilon;

                if (!c.lfoOnly) {
                    // Ahead of the envelope, so that its speed follows it at once.
                    st.lfoStep(c, b);
                    b.depth = st.depth.advance();
                }
                const Stereo f = st.compressToTape(c, b, input.filtered[i], dry);
                const float inputGain = input.gain[i];
                const float outputGain = st.outputGain.advance();
                const Mixer mixer(outputGain, st.mix.advance(), st.delayPolarity.polarity);
                const float feedback = st.feedback.advance();
                st.modulateSpeed(c, b, modulation, i);
                st.moveTape(b);
                const Stereo y = st.readDelayed(c, b, dry);

                // Mixer: nothing is fed back while the loop freeze is armed.
                Stereo out;
                if (!b.armed) {
                    st.feedbackPath.scale(feedback);
                    out = mixer.normal(c.power, y, dry, inputGain);
                } else {
                    st.feedbackPath.mute();
                    out = Mixer::frozen(c.power, st.loop.playing, y, f, x, outputGain, inputGain);
                }
                if constexpr (Replacing) {
                    outputs[0][s] = out[0];
                    outputs[1][s] = out[1];
                } else {
                    outputs[0][s] += out[0];
                    outputs[1][s] += out[1];
                }

                st.clockStep(c, b);
            }
        }
    };
    // The loop once for each kind of modulation, so that the compiler knows
    // which stages run in it (inside, `c` is the copy with the known flags).
    BlockControls known = controls;
    if (controls.lfoOnly) {
        known.modulated = known.lfoOnly = true;
        known.envelopeActive = false;
        runBlock(known);
    } else if (controls.modulated) {
        known.modulated = known.envelopeActive = true;
        known.lfoOnly = false;
        runBlock(known);
    } else {
        known.modulated = known.envelopeActive = known.lfoActive = known.lfoOnly = false;
        runBlock(known);
    }

    controls_.speed.store(b.speed, kRelaxed);
    feeds_.publish(b.meter.peak, b.ledState);
    path_ = st;
    finishBlock(deferred);
}

template void AudioPath::process<false>(const float* const*, float* const*, int, BlockClock&);
template void AudioPath::process<true>(const float* const*, float* const*, int, BlockClock&);

// Smoothed values move linearly to their targets over the block. When the
// delay is to be re-seated or the feedback polarity to flip, the delayed and
// fed-back signals ramp to silence, and the change is made at the block's end.
// A change raised later (by the host's tempo read next, or from another
// thread) waits for the next block, which mutes in its turn.
AudioPath::DeferredChanges AudioPath::startSmoothing(int frames) {
    const DeferredChanges deferred{controls_.delayChanged.load(kAcquire),
                                   controls_.feedbackPolarityPending.load(kAcquire)};
    float mixTarget = controls_.mix.load(kRelaxed);
    float feedbackTarget = controls_.feedback.load(kRelaxed);
    if (deferred.reseatDelay) mixTarget = feedbackTarget = 0.0f;
    if (deferred.flipFeedback) feedbackTarget = 0.0f;
    path_.inputGain.startBlock(controls_.inputGain.load(kRelaxed), frames);
    path_.outputGain.startBlock(controls_.outputGain.load(kRelaxed), frames);
    path_.mix.startBlock(mixTarget, frames);
    path_.feedback.startBlock(feedbackTarget, frames);
    path_.depth.startBlock(controls_.depth.load(kRelaxed), frames);
    return deferred;
}

// The block's buffers and the audio-thread state the stages change.
AudioPath::BlockState AudioPath::startBlock(ClockIndicator clock, int frames) {
    return BlockState{
        {transport_.tapes()[0], transport_.tapes()[1]},
        lfoRing_.data(),
        envelopeRing_.data(),
        ledRing_.data(),
        displayLatency_,
        controls_.delayPolarityPending,
        &controls_.loopArmed,
        clock,
        EnvelopeMeter{feeds_.startPeak(frames > 0)},
        {controls_.delayPolarityPending[0].load(kRelaxed), controls_.delayPolarityPending[1].load(kRelaxed)},
        controls_.loopArmed.load(kRelaxed),
        feeds_.startClockLed(),
        1.0e-9f,
        controls_.speed.load(kRelaxed),
        0.0f,
        0.0f};
}

AudioPath::BlockControls AudioPath::readBlockControls() const {
    BlockControls c{};
    c.power = controls_.power.load(kRelaxed);
    c.hiCut = controls_.hiCut.load(kRelaxed);
    c.square = controls_.squareWave.load(kRelaxed);
    c.loopRequested = controls_.loopRequested.load(kRelaxed);
    c.baseSpeed = controls_.baseSpeed.load(kRelaxed);
    c.factor = controls_.tapeFactor.load(kRelaxed);
    c.lfoWeight = controls_.lfoWeight.load(kRelaxed);
    c.envWeight = controls_.envWeight.load(kRelaxed);
    c.phaseStep = controls_.phaseStep.load(kRelaxed);
    c.delayInvert = controls_.delayInverted.load(kRelaxed) ? -1.0f : 1.0f;
    c.modulated = path_.depth.value != 0.0f || path_.depth.step != 0.0f;
    c.envelopeActive = c.modulated && c.envWeight != 0.0f;
    c.lfoActive = c.modulated && c.lfoWeight != 0.0f;
    c.lfoOnly = c.modulated && !c.envelopeActive;
    return c;
}

// The modulation display, then the deferred changes: the delay jumps and the
// feedback polarity flips only at the end of a block that ramped them silent.
void AudioPath::finishBlock(DeferredChanges deferred) {
    feeds_.publishLfoPhase(lfoRing_[static_cast<std::size_t>(path_.lfoDisplay.position)]);
    if (deferred.reseatDelay && controls_.delayChanged.exchange(false, kAcquire)) seatDelay();
    if (deferred.flipFeedback && controls_.feedbackPolarityPending.exchange(false, kAcquire))
        path_.feedbackPath.setInverted(controls_.feedbackInverted.load(kRelaxed));
}

}  // namespace corvane
