// The tape-echo engine: parameter model, programs, the per-sample tape path
// with its modulation, the tempo clock and the loop freeze. Plain C++ that
// knows no plug-in format: a format's wrapper (the VST 2 shell is one) owns
// an engine, drives it through the operations below and answers its
// EngineHost.
//
// Threads. Two threads meet here: the host's user-interface thread (the
// dispatcher, the editor) and its audio thread (process, processEvents). No
// locks are taken. Every value that one thread writes and another reads is an
// atomic (parameter values, engine targets, flags, display feeds); the audio
// path reads the targets once per block. Work that touches the tape (loop
// switching, filter redesign, delay seating) is handed to the audio path
// through flags and done at a block boundary. Per operation:
// - initialise, prepare, reset: the user-interface thread while the host is
//   not processing (a host never runs process or MIDI between reset and
//   prepare); they alone change the sample rate, the tape and the display
//   rings, which the audio thread then reads.
// - process, processAdding, midiControlChange: the audio thread. MIDI
//   control changes reach setParameterAutomated there, and every block start
//   asks the host's tempo, which in clock mode reaches computeClockDelay and
//   setParameter(kDlyTime) there too.
// - setParameter, setParameterAutomated, computeClockDelay: either thread
//   (the editor, programs and host automation on the user-interface thread;
//   MIDI, the host's tempo and automation by some hosts on the audio thread).
// - getParameter, parameterText, the clock and display getters
//   (getDisplayDelay, getClockLed, getTempo, tempoShown, delayClamped,
//   getEnvelopePeak, getLfoDisplayPhase) and the display requests
//   (clearTempoShown, resetEnvelopePeak): either thread.
// - Programs (setProgram, the names, copyProgram) and the editor's own
//   operations (setTempoFromEditor, the steppers): the user-interface thread
//   only; the program records are never touched by the audio thread.
// - The inspection accessors of audio-path state (sampleRate, tapeLength,
//   levelWindow, displayLatency, loopPlaying, ringLength, loopLength): for
//   tests, while nothing is processing.
// EngineHost's callbacks are made from the thread of the operation that
// makes them: queryTempo and querySongPosition from the audio thread, the
// parameter and display notifications from either.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "plugin/engine/engine_host.h"
#include "plugin/engine/factory_programs.h"
#include "plugin/engine/parameters.h"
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

namespace corvane {

class CorvaneEngine {
public:
    explicit CorvaneEngine(EngineHost& host);
    CorvaneEngine(const CorvaneEngine&) = delete;
    CorvaneEngine& operator=(const CorvaneEngine&) = delete;

    // Fills the programs from the factory table and applies program 0; run
    // once, after the host's editor (if any) exists.
    void initialise();

    // Lifecycle, on the user-interface thread while the host is not
    // processing. prepare comes before processing starts: a new sample rate
    // reallocates the tape; the display feeds lag the audio by
    // `displayLatency` frames (limited to 1..16384, 1024 beyond). Both clear
    // the audio state; reset also releases a frozen loop, for a host that
    // stops processing.
    void prepare(float sampleRate, long displayLatency);
    void reset();

    // Parameters, from either thread: normalised values 0..1, indices of
    // kParameters (and the read-only param::ExtraIndex values for
    // getParameter). Names, labels and kinds are in kParameters.
    void setParameter(int index, float value);
    // setParameter, then EngineHost::automate.
    void setParameterAutomated(int index, float value);
    float getParameter(int index) const;
    // The display text of a parameter's current value; false when there is
    // none (the host's text stays as it was).
    bool parameterText(int index, textformat::ParameterText& text) const;
    // MIDI control change (status, controller, value bytes), on the audio thread.
    void midiControlChange(unsigned char status, unsigned char controller, unsigned char value);

    // Programs, on the user-interface thread: kNumPrograms of them, names of
    // at most 23 characters (a `name` buffer has room for 24 bytes).
    int getProgram() const { return currentProgram_; }
    void setProgram(int program);
    void setProgramName(const char* name);
    void getProgramName(char* name) const;
    bool getProgramNameIndexed(int index, char* name) const;
    bool copyProgram(int destination);
    const CorvaneProgram& program(int index) const { return programs_[index]; }

    // Audio: two channels. process writes the outputs, processAdding adds to
    // them. Both read a sample's inputs before writing its outputs, so the
    // buffers may be shared.
    void process(const float* const* inputs, float* const* outputs, int frames);
    void processAdding(const float* const* inputs, float* const* outputs, int frames);

    // Tempo clock.
    void computeClockDelay();
    void setTempoFromEditor(float x);
    void stepNumOrDecrease(float x);
    void stepDenOrIncrease(float x);
    int getDisplayDelay(bool raw) const;
    bool getClockLed();
    float getTempo() const { return tempo_.load(std::memory_order_relaxed); }
    bool tempoShown() const { return tempoShown_.load(std::memory_order_relaxed); }
    void clearTempoShown() { tempoShown_.store(false, std::memory_order_relaxed); }
    bool delayClamped() const { return delayClamped_.load(std::memory_order_relaxed); }

    // Modulation display feeds.
    float getEnvelopePeak() const { return envelopePeak_.load(std::memory_order_relaxed); }
    void resetEnvelopePeak() { peakResetRequest_.store(true, std::memory_order_relaxed); }
    float getLfoDisplayPhase() const { return lfoDisplayPhase_.load(std::memory_order_relaxed); }

    // Inspection for tests and displays (the audio-path state ones while
    // nothing is processing).
    int sampleRate() const { return rate_; }
    int tapeLength() const { return tapeLength_; }
    int delayMs() const { return delayMs_.load(std::memory_order_relaxed); }
    float tapeSpeed() const { return speed_.load(std::memory_order_relaxed); }
    int levelWindow() const { return path_.compressor.window(); }
    int displayLatency() const { return displayLatency_; }
    bool delayChangePending() const { return delayChanged_.load(std::memory_order_relaxed); }
    bool loopArmed() const { return loopArmed_.load(std::memory_order_relaxed); }
    bool loopPlaying() const { return path_.loop.playing; }
    int ringLength() const { return path_.transport.ringLength; }
    int loopLength() const { return path_.loop.length; }

private:
    struct BlockControls;
    struct BlockState;
    struct PathState;
    // The audio path runs the stages that depend on no signal this many
    // samples ahead of the others.
    static constexpr int kChunk = 64;
    struct InputChunk;
    struct ModulationChunk;
    static float tapeSpeed(const BlockControls& c, float envelopeModulation, float lfoOutput, float depth);

    template <bool Replacing>
    void processBlock(const float* const* inputs, float* const* outputs, int frames);
    // The stages of a block around the per-sample path.
    struct DeferredChanges {
        bool reseatDelay, flipFeedback;  // decided at block start, made at its end
    };
    DeferredChanges startSmoothing(PathState& st, int frames);
    ClockIndicator followHostTime(int frames);
    BlockState startBlock(ClockIndicator clock, int frames);
    BlockControls readBlockControls(const PathState& st) const;
    void finishBlock(DeferredChanges deferred);

    // Parameter steps.
    void setDelayTime(float v);
    void setDoubleSpeed(float v);
    void setManualSpeed(float v);
    void setWaveform(float v);
    void setRate(float v);
    void setClockMode(float v);
    void setNumerator(float v);
    void setDenominator(float v);
    void recomputePhaseStep();
    float displayedValue(int index) const;
    void resetState();
    float antiAliasCutoff(bool doubled, int rateThreshold) const;

    // Tempo clock.
    float clockDelay(int numIndex, int denIndex) const;
    void searchClockRatio(int selector);
    void stepClockIndex(std::atomic<int>& index, int size, int step, float x);
    void stepDelay(int delta, float x);

    // Audio-thread work at block boundaries.
    void applyPendingLoopSwitch();
    void loopOn();
    void loopOff();
    void seatDelay();
    void allocateDisplayRings(int length);
    void allocateTape();
    void applyRateDependentCoefficients();

    EngineHost& host_;

    // --- Control state, written by the control operations.
    std::atomic<float> stored_[param::kNumParams]{};
    std::atomic<float> inputGainTarget_{0.0f}, outputGainTarget_{0.0f}, mixTarget_{0.0f}, feedbackTarget_{0.0f},
        depthTarget_{0.0f};
    std::atomic<int> delayMs_{2000};
    std::atomic<bool> delayChanged_{false};
    std::atomic<float> tapeFactor_{1.0f};
    std::atomic<float> cutoff_{14000.0f};
    std::atomic<float> baseSpeed_{1.0f};  // s0
    std::atomic<float> speed_{1.0f};      // S, the current tape speed
    std::atomic<float> lfoWeight_{0.0f}, envWeight_{1.0f};
    std::atomic<bool> squareWave_{false};
    std::atomic<float> lfoFrequency_{0.1f};  // shown by the Rate text
    std::atomic<float> phaseStep_{0.0f};
    std::atomic<bool> hiCut_{false}, power_{false};
    std::atomic<bool> delayPolarityPending_[2]{};
    std::atomic<bool> feedbackPolarityPending_{false};
    std::atomic<int> numIndex_{0}, denIndex_{0};
    std::atomic<float> tempo_{120.0f};
    std::atomic<bool> tempoShown_{false}, delayClamped_{false};
    std::atomic<float> lastNumStep_{0.0f}, lastDenStep_{0.0f};
    // MIDI arrives on the audio thread, the delay time also from the editor.
    std::atomic<bool> midiFineMode_{false};
    std::atomic<float> fineBase_{0.0f};

    // Loop freeze: requested and armed change at once; the tape geometry
    // follows at the next block boundary.
    enum LoopSwitch { kLoopNoSwitch, kLoopSwitchOn, kLoopSwitchOff };
    std::atomic<bool> loopRequested_{false}, loopArmed_{false};
    std::atomic<int> loopSwitch_{kLoopNoSwitch};

    // Programs.
    ProgramBank programs_{};
    int currentProgram_ = 0;

    // --- Audio state.
    int rate_ = 44100;
    float fs_ = 44100.0f;
    int tapeLength_ = 0;
    std::vector<float> tape_[2];
    float songPosition_ = 0.0f;

    // Every part of the audio path, in the order of the stages: the state
    // carried from sample to sample and the coefficients it runs with. The
    // audio path works on a local copy for the length of a block, so that
    // the compiler can keep it in registers while the tape buffers are
    // written.
    struct PathState {
        InputFilter inputFilter;
        LevelCompressor compressor;
        EnvelopeFollower envelope;
        SmoothedValue inputGain{1.0f}, outputGain{1.0f}, mix{0.5f}, feedback{0.0f}, depth{0.0f};
        Lfo lfo;
        TapeTransport transport;
        LoopPlayback loop;
        FeedbackPath feedbackPath;
        DelayPolarity delayPolarity;
        DisplayCursor envelopeDisplay, lfoDisplay, ledDisplay;

        // The stages that depend on no signal, a chunk of samples ahead of the others.
        void inputStage(const float* const* inputs, int start, int count, float epsilon, InputChunk& in);
        void modulationStage(const BlockControls& c, BlockState& b, int count, ModulationChunk& m);
        // The per-sample stages, in their order (delay_processing.cpp); the
        // LFO step runs here or in the modulation stage.
        void lfoStep(const BlockControls& c, BlockState& b);
        Stereo compressToTape(const BlockControls& c, BlockState& b, Stereo filtered, Stereo dry);
        void modulateSpeed(const BlockControls& c, BlockState& b, const ModulationChunk& m, int i);
        void moveTape(BlockState& b);
        Stereo readDelayed(const BlockControls& c, BlockState& b, Stereo dry);
        void clockStep(const BlockControls& c, BlockState& b);
    };
    PathState path_;

    int displayLatency_ = 1024;
    std::vector<float> lfoRing_, envelopeRing_;
    std::vector<unsigned char> ledRing_;
    std::atomic<float> envelopePeak_{0.0f};
    std::atomic<bool> peakResetRequest_{false};
    std::atomic<float> lfoDisplayPhase_{0.0f};
    std::atomic<bool> ledState_{false}, ledAcknowledged_{false};
};

}  // namespace corvane
