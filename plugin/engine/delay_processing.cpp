// The audio path, per block and per sample, as the list of its stages: input
// stage and anti-alias filter, level compression, envelope follower, smoothed
// values, LFO and tape speed, tape transport (write head, read head), hi-cut
// and feedback, delay polarity, mixer, clock indicator; the loop freeze takes
// over the tape and the output while it is armed. The stages are the parts
// in plugin/engine/parts/.
#include <algorithm>
#include <cmath>

#include "plugin/engine/corvane_engine.h"
#include "plugin/engine/denormal_guard.h"
#include "plugin/engine/parts/envelope_meter.h"
#include "plugin/engine/parts/mixer.h"
#include "plugin/engine/stereo.h"

namespace {

constexpr auto kRelaxed = std::memory_order_relaxed;
constexpr auto kAcquire = std::memory_order_acquire;

}  // namespace

// Control values read once per block.
struct CorvaneEngine::BlockControls {
    bool power, hiCut, square, loopRequested;
    float baseSpeed, factor, lfoWeight, envWeight, phaseStep;
    float delayInvert;  // the delay polarity a pending change goes to
    // Terms multiplied by an exact zero are not computed.
    bool modulated, envelopeActive, lfoActive;
};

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
    if (cutoff != path_.inputFilter.cutoff()) path_.inputFilter.prepare(cutoff, fs_);

    PathState st = path_;
    const DeferredChanges deferred = startSmoothing(st, n);
    ClockIndicator clock = followHostTime(n);
    const BlockControls c = readBlockControls(st);

    // Audio-thread state changed in the block.
    bool polarityPending[2] = {delayPolarityPending_[0].load(kRelaxed), delayPolarityPending_[1].load(kRelaxed)};
    bool armed = loopArmed_.load(kRelaxed);
    EnvelopeMeter meter{envelopePeak_.load(kRelaxed), n > 0 && peakResetRequest_.exchange(false, kRelaxed)};
    bool ledState = ledState_.load(kRelaxed);
    if (ledAcknowledged_.exchange(false, kRelaxed)) ledState = false;
    float epsilon = 1.0e-9f;
    // Without modulation the speed is s0 times the factor all block long.
    float speed = speed_.load(kRelaxed);
    float step = 0.0f;
    if (!c.modulated) {
        speed = std::max(c.baseSpeed * c.factor, 1.0e-6f);
        step = 1.0f / speed;
    }

    float* const tapes[2] = {tape_[0].data(), tape_[1].data()};
    float* const lfoRing = lfoRing_.data();
    float* const envelopeRing = envelopeRing_.data();
    unsigned char* const ledRing = ledRing_.data();
    const int ringLatency = displayLatency_;

    for (int s = 0; s < n; ++s) {
        // Input stage; while the loop plays, the dry signal is the loop.
        const Stereo x = stereo(inputs[0][s], inputs[1][s]) * st.inputGain.value;
        const Stereo dry = st.loop.playing ? st.transport.atReadPosition(tapes) : x;
        epsilon = -epsilon;

        // Anti-alias filter, feedback sum and level compression.
        Stereo f = st.inputFilter.step(x, epsilon);
        if (c.power) f += st.feedbackPath.value;
        const Stereo magnitude = stereoAbs(f);
        const Stereo gain = st.compressor.gain(magnitude);
        f = f * gain;

        // Envelope follower, its meter and its speed modulation.
        const Stereo compressed = magnitude * gain;
        const Stereo loop = stereoAbs(dry);
        const float e = st.loop.playing ? (loop[0] + loop[1]) * 0.5f : (compressed[0] + compressed[1]) * 0.5f;
        meter.follow(st.envelopeDisplay.push(envelopeRing, ringLatency, st.envelope.step(e)));
        if (c.envelopeActive)
            st.envelope.modulation =
                (static_cast<float>(std::pow(static_cast<double>(st.envelope.value()), 0.30000001192092896)) - 0.5f) *
                c.envWeight;
        else if (c.envWeight == 0.0f)
            st.envelope.modulation = 0.0f;

        st.transport.pushWrite(f);

        // Smoothed values and the output gains.
        const float inputGain = st.inputGain.advance();
        const float outputGain = st.outputGain.advance();
        const Mixer mixer(outputGain, st.mix.advance(), st.delayPolarity.polarity);
        const float feedback = st.feedback.advance();
        const float depth = st.depth.advance();

        // LFO and tape speed.
        float shape;
        if (c.square)
            shape = st.lfo.squareShape();
        else
            shape = c.lfoActive ? -static_cast<float>(std::sin(static_cast<double>(st.lfo.phase))) : 0.0f;
        st.lfo.advance(shape, c.phaseStep, c.lfoWeight);
        st.lfoDisplay.push(lfoRing, ringLatency, st.lfo.phase);
        if (c.modulated) {
            speed = ((st.envelope.modulation + st.lfo.output) * depth + c.baseSpeed) * c.factor;
            // A depth lowered during a block can stop the tape for a moment.
            if (!(speed >= 1.0e-6f)) speed = 1.0e-6f;
            step = 1.0f / speed;
        }
        st.transport.changeStep(step);

        // Tape transport: one tape sample per whole read step. Once the loop
        // plays, nothing is written; its start is blended instead.
        while (st.transport.tapeSampleDue()) {
            const bool loopStarts = armed && !st.loop.playing && st.loop.countCapture(st.loop.length);
            const Stereo writeValue = st.transport.nextWriteValue(speed);
            if (st.loop.playing) {
                if (loopStarts) st.transport.restartReadAtWrite(writeValue);
                st.loop.blendSeam(tapes, st.transport.readPos, writeValue);
            } else {
                st.transport.write(tapes, writeValue);
            }
            st.transport.readAndMoveOn(tapes);
        }
        st.transport.endSample();

        // Read head, hi-cut in the feedback path, delay polarity.
        Stereo y = st.transport.readHead();
        if (st.transport.delaySamples < 3.0f && !st.loop.playing) y = dry;
        st.feedbackPath.take(y, epsilon, c.hiCut);
        const int flipped = st.delayPolarity.follow(y, polarityPending, c.delayInvert);
        for (int channel = 0; channel < 2; ++channel)
            if (flipped & (1 << channel)) delayPolarityPending_[channel].store(false, kRelaxed);

        // Mixer: nothing is fed back while the loop freeze is armed.
        Stereo out;
        if (!armed) {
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

        // Clock indicator; a waiting loop capture starts at a delay boundary.
        bool boundary;
        const unsigned char lit = clock.step(boundary) ? 1 : 0;
        if (boundary && c.loopRequested && !armed) {
            armed = true;
            loopArmed_.store(true, kRelaxed);
        }
        if (st.ledDisplay.push(ledRing, ringLatency, lit)) ledState = true;
    }

    speed_.store(speed, kRelaxed);
    envelopePeak_.store(meter.peak, kRelaxed);
    ledState_.store(ledState, kRelaxed);
    path_ = st;
    finishBlock(deferred);
}

template void CorvaneEngine::processBlock<false>(const float* const*, float* const*, int);
template void CorvaneEngine::processBlock<true>(const float* const*, float* const*, int);

// Smoothed values move linearly to their targets over the block. When the
// delay is to be re-seated or the feedback polarity to flip, the delayed and
// fed-back signals ramp to silence, and the change is made at the block's end.
// A change raised later (by the host's tempo read next, or from another
// thread) waits for the next block, which mutes in its turn.
CorvaneEngine::DeferredChanges CorvaneEngine::startSmoothing(PathState& st, int frames) {
    const DeferredChanges deferred{delayChanged_.load(kAcquire), feedbackPolarityPending_.load(kAcquire)};
    float mixTarget = mixTarget_.load(kRelaxed);
    float feedbackTarget = feedbackTarget_.load(kRelaxed);
    if (deferred.reseatDelay) mixTarget = feedbackTarget = 0.0f;
    if (deferred.flipFeedback) feedbackTarget = 0.0f;
    st.inputGain.startBlock(inputGainTarget_.load(kRelaxed), frames);
    st.outputGain.startBlock(outputGainTarget_.load(kRelaxed), frames);
    st.mix.startBlock(mixTarget, frames);
    st.feedback.startBlock(feedbackTarget, frames);
    st.depth.startBlock(depthTarget_.load(kRelaxed), frames);
    return deferred;
}

// Tempo and song position from the host, and the clock phase on its grid.
ClockIndicator CorvaneEngine::followHostTime(int frames) {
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
        songPosition_ = songPosition_ + static_cast<float>(frames) * tempo / (fs_ * 60.0f);
    return ClockIndicator(songPosition_, tempo, delayMs_.load(kRelaxed), fs_, rate_);
}

CorvaneEngine::BlockControls CorvaneEngine::readBlockControls(const PathState& st) const {
    BlockControls c{};
    c.power = power_.load(kRelaxed);
    c.hiCut = hiCut_.load(kRelaxed);
    c.square = squareWave_.load(kRelaxed);
    c.loopRequested = loopRequested_.load(kRelaxed);
    c.baseSpeed = baseSpeed_.load(kRelaxed);
    c.factor = tapeFactor_.load(kRelaxed);
    c.lfoWeight = lfoWeight_.load(kRelaxed);
    c.envWeight = envWeight_.load(kRelaxed);
    c.phaseStep = phaseStep_.load(kRelaxed);
    c.delayInvert = stored_[kDlyInv].load(kRelaxed) != 0.0f ? -1.0f : 1.0f;
    c.modulated = st.depth.value != 0.0f || st.depth.step != 0.0f;
    c.envelopeActive = c.modulated && c.envWeight != 0.0f;
    c.lfoActive = c.modulated && c.lfoWeight != 0.0f;
    return c;
}

// The modulation display, then the deferred changes: the delay jumps and the
// feedback polarity flips only at the end of a block that ramped them silent.
void CorvaneEngine::finishBlock(DeferredChanges deferred) {
    lfoDisplayPhase_.store(lfoRing_[path_.lfoDisplay.position], kRelaxed);
    if (deferred.reseatDelay && delayChanged_.exchange(false, kAcquire)) seatDelay();
    if (deferred.flipFeedback && feedbackPolarityPending_.exchange(false, kAcquire))
        path_.feedbackPath.polarity = stored_[kFbInv].load(kRelaxed) != 0.0f ? -1.0f : 1.0f;
}
