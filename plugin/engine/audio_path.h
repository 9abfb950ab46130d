// The audio path: the tape and every part around it, run per block and per
// sample from the controls the parameters set. Stages in order: input stage
// and anti-alias filter, level compression, envelope follower, smoothed
// values, LFO and tape speed, tape transport (write head, read head), hi-cut
// and feedback, delay polarity, mixer, clock indicator; the loop freeze takes
// over the tape and the output while it is armed. The stages are the parts
// in plugin/engine/parts/.
//
// Threads: process on the audio thread only; it allocates, locks and calls
// out nothing but the BlockClock it is given. Everything else on the
// user-interface thread while the host is not processing (prepare and
// setDisplayLatency may allocate); the inspection accessors are for tests.
#pragma once

#include <vector>

#include "plugin/engine/display_feeds.h"
#include "plugin/engine/engine_controls.h"
#include "plugin/engine/parts/clock_indicator.h"
#include "plugin/engine/parts/delay_polarity.h"
#include "plugin/engine/parts/display_cursor.h"
#include "plugin/engine/parts/envelope_follower.h"
#include "plugin/engine/parts/feedback_path.h"
#include "plugin/engine/parts/input_filter.h"
#include "plugin/engine/parts/level_compressor.h"
#include "plugin/engine/parts/lfo.h"
#include "plugin/engine/parts/loop_playback.h"
#include "plugin/engine/parts/smoothed_value.h"
#include "plugin/engine/parts/tape_transport.h"
#include "plugin/engine/process_spec.h"

namespace corvane {

// Where a block's clock comes from: asked once at every block start, after
// the block has decided what it mutes for (a change the clock raises waits
// for the next block).
class BlockClock {
public:
    virtual ClockIndicator startBlock(int frames) = 0;

protected:
    ~BlockClock() = default;
};

class AudioPath {
public:
    AudioPath(EngineControls& controls, DisplayFeeds& feeds);
    AudioPath(const AudioPath&) = delete;
    AudioPath& operator=(const AudioPath&) = delete;

    // The parts' coefficients for the current rate and cutoff, the loop
    // geometry the controls ask for, the read head at the delay.
    void initialise();
    // A new sample rate: new tape (a frozen loop keeps its length, limited to
    // the new tape), coefficients and level window; the read head is seated
    // and a pending delay change is dropped.
    void prepare(const ProcessSpec& spec);
    // How far the display feeds lag the audio: a ring of that many samples.
    void setDisplayLatency(int samples);
    // Clears the audio state (the tape, the parts' histories, the feeds).
    void reset();
    // The tape geometry the loop freeze asks for, if it changed.
    void applyPendingLoopSwitch();

    // Two channels; Replacing writes the outputs, otherwise adds to them.
    // Every sample's inputs are read before its outputs are written, so the
    // buffers may be shared.
    template <bool Replacing>
    void process(const float* const* inputs, float* const* outputs, int frames, BlockClock& clock);

    // Inspection.
    int tapeLength() const { return transport_.tapeLength(); }
    int ringLength() const { return path_.heads.ringLength; }
    int levelWindow() const { return path_.compressor.window(); }
    int displayLatency() const { return displayLatency_; }
    bool loopPlaying() const { return path_.loop.playing; }
    int loopLength() const { return path_.loop.length; }

private:
    struct BlockControls;
    struct BlockState;
    // The stages that depend on no signal run this many samples ahead of the
    // others.
    static constexpr int kChunk = 64;
    struct InputChunk;
    struct ModulationChunk;
    struct DeferredChanges {
        bool reseatDelay, flipFeedback;  // decided at block start, made at its end
    };

    // Every part of the audio path but the tape itself, in the order of the stages:
    // the state carried from sample to sample and the coefficients it runs
    // with. process works on a local copy of it (and of the tape heads) for
    // the length of a block, so that the compiler can keep it in registers
    // while the tape is written.
    struct PathState {
        InputFilter inputFilter;
        LevelCompressor compressor;
        EnvelopeFollower envelope;
        SmoothedValue inputGain{1.0f}, outputGain{1.0f}, mix{0.5f}, feedback{0.0f}, depth{0.0f};
        Lfo lfo;
        TapeHeads heads;
        LoopPlayback loop;
        FeedbackPath feedbackPath;
        DelayPolarity delayPolarity;
        DisplayCursor envelopeDisplay, lfoDisplay, ledDisplay;

        // The stages that depend on no signal, a chunk of samples ahead of the others.
        void inputStage(const float* const* inputs, int start, int count, float epsilon, InputChunk& in);
        void modulationStage(const BlockControls& c, BlockState& b, int count, ModulationChunk& m);
        // The per-sample stages, in their order; the LFO step runs here or in
        // the modulation stage.
        void lfoStep(const BlockControls& c, BlockState& b);
        Stereo compressToTape(const BlockControls& c, BlockState& b, Stereo filtered, Stereo dry);
        void modulateSpeed(const BlockControls& c, BlockState& b, const ModulationChunk& m, int i);
        void moveTape(BlockState& b);
        Stereo readDelayed(const BlockControls& c, BlockState& b, Stereo dry);
        void clockStep(const BlockControls& c, BlockState& b);
    };
    static float tapeSpeed(const BlockControls& c, float envelopeModulation, float lfoOutput, float depth);

    DeferredChanges startSmoothing(int frames);
    BlockState startBlock(ClockIndicator clock, int frames);
    BlockControls readBlockControls() const;
    void finishBlock(DeferredChanges deferred);
    // The coefficients of the parts that follow the rate and the cutoff.
    void prepareCoefficients();
    void loopOn();
    void loopOff();
    void seatDelay();

    EngineControls& controls_;
    DisplayFeeds& feeds_;
    ProcessSpec spec_;
    TapeTransport transport_;
    PathState path_;
    int displayLatency_ = 0;
    std::vector<float> lfoRing_, envelopeRing_;
    std::vector<unsigned char> ledRing_;
};

}  // namespace corvane
