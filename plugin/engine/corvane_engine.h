// The tape-echo engine: plain C++ that knows no plug-in format. A format's
// wrapper (the VST 2 shell is one) owns an engine, drives it through the
// operations below and answers its EngineHost. The engine composes:
// - ParameterModel: what each parameter's value does, MIDI controllers;
// - TempoClock and ClockPanel: the clock ratio, tempo, steppers, tempo strip;
// - ProgramBank: the 16 programs;
// - AudioPath: the tape and the parts around it, per block and per sample;
// - DisplayFeeds: level, oscillator and clock pulse for the editor;
// - EngineControls: what the control side hands the audio path.
//
// Threads. Two threads meet here: the host's user-interface thread (the
// dispatcher, the editor) and its audio thread (process, MIDI). No locks are
// taken: every value one thread writes and another reads is an atomic, the
// audio path reads the controls once per block, and work that touches the
// tape is handed to the audio path through flags and done at a block
// boundary. Per operation:
// - initialise, prepare, reset: the user-interface thread while the host is
//   not processing (a host never runs process or MIDI between reset and
//   prepare); they alone change the sample rate, the tape and the display
//   rings, and may allocate.
// - process, processAdding, midiControlChange: the audio thread. They never
//   allocate or lock. MIDI control changes reach setParameterAutomated
//   there, and every block start asks the host's tempo, which in clock mode
//   reaches computeClockDelay and setParameter(kDlyTime) there too.
// - setParameter, setParameterAutomated, computeClockDelay, the getters and
//   the display reads and requests: any thread.
// - Programs and the editor's own operations (setTempoFromEditor, the
//   steppers): the user-interface thread only; the program records are never
//   touched by the audio thread.
// - The inspection accessors of audio-path state: for tests, while nothing
//   is processing.
// EngineHost's callbacks come from the thread of the operation that makes
// them: queryTempo and querySongPosition from the audio thread, the
// parameter and display notifications from either.
#pragma once

#include "plugin/engine/audio_path.h"
#include "plugin/engine/clock_panel.h"
#include "plugin/engine/display_feeds.h"
#include "plugin/engine/engine_controls.h"
#include "plugin/engine/engine_host.h"
#include "plugin/engine/parameter_model.h"
#include "plugin/engine/parameters.h"
#include "plugin/engine/program_bank.h"
#include "plugin/engine/tempo_clock.h"

namespace corvane {

class CorvaneEngine : private BlockClock {
public:
    explicit CorvaneEngine(EngineHost& host);
    CorvaneEngine(const CorvaneEngine&) = delete;
    CorvaneEngine& operator=(const CorvaneEngine&) = delete;

    // Applies program 0; run once, after the host's editor (if any) exists.
    void initialise();

    // Lifecycle, on the user-interface thread while the host is not
    // processing. prepare comes before processing starts: a sample rate (held
    // to 5000..200000, else 44100) new to the engine reallocates the tape;
    // the display feeds lag the audio by `displayLatency` frames (limited to
    // 1..16384, 1024 beyond); `maximumBlockSize` is the host's largest block
    // (0 when unknown). Both clear the audio state; reset also releases a
    // frozen loop, for a host that stops processing.
    void prepare(float sampleRate, long displayLatency, int maximumBlockSize = 0);
    void reset();

    // Parameters, from either thread: normalised values 0..1, indices of
    // kParameters (and the read-only param::ExtraIndex values for
    // getParameter). Names, labels and kinds are in kParameters.
    void setParameter(int index, float value) { model_.setParameter(index, value); }
    // setParameter, then EngineHost::automate.
    void setParameterAutomated(int index, float value) { model_.setParameterAutomated(index, value); }
    float getParameter(int index) const;
    // The display text of a parameter's current value; false when there is
    // none (the host's text stays as it was).
    bool parameterText(int index, textformat::ParameterText& text) const { return model_.parameterText(index, text); }
    // MIDI control change (status, controller, value bytes), on the audio thread.
    void midiControlChange(unsigned char status, unsigned char controller, unsigned char value) {
        model_.midiControlChange(status, controller, value);
    }

    // Programs, on the user-interface thread: kNumPrograms of them, names of
    // at most 23 characters.
    int getProgram() const { return programs_.current(); }
    // Stores the values in the program left, then applies `program`'s
    // (ignored out of range).
    void setProgram(int program);
    void setProgramName(std::string_view name) { programs_.setName(name); }
    ProgramName getProgramName() const { return programs_.currentName(); }
    // False out of range.
    bool getProgramNameIndexed(int index, ProgramName& name) const;
    bool copyProgram(int destination);
    const CorvaneProgram& program(int index) const { return programs_.program(index); }

    // Audio: two channels. process writes the outputs, processAdding adds to
    // them. Both read a sample's inputs before writing its outputs, so the
    // buffers may be shared.
    void process(const float* const* inputs, float* const* outputs, int frames);
    void processAdding(const float* const* inputs, float* const* outputs, int frames);

    // Tempo clock.
    void computeClockDelay() { model_.computeClockDelay(); }
    void setTempoFromEditor(float x) { panel_.setTempoFromEditor(x); }
    void stepNumOrDecrease(float x);
    void stepDenOrIncrease(float x);
    // What the editor's readout shows: the tempo while it is shown; else, when
    // `raw`, the stored delay time · 3200; else the delay scaled by the tape
    // speed.
    int getDisplayDelay(bool raw) const;
    bool getClockLed() { return feeds_.takeClockLed(); }
    float getTempo() const { return clock_.tempo(); }
    bool tempoShown() const { return clock_.tempoShown(); }
    void clearTempoShown() { clock_.clearTempoShown(); }
    bool delayClamped() const { return model_.delayClamped(); }

    // Modulation display feeds.
    float getEnvelopePeak() const { return feeds_.envelopePeak(); }
    void resetEnvelopePeak() { feeds_.resetEnvelopePeak(); }
    float getLfoDisplayPhase() const { return feeds_.lfoPhase(); }

    // Inspection for tests and displays (the audio-path state ones while
    // nothing is processing).
    int sampleRate() const { return spec_.sampleRate; }
    int tapeLength() const { return audio_.tapeLength(); }
    int delayMs() const { return controls_.delayMs.load(std::memory_order_relaxed); }
    float tapeSpeed() const { return controls_.speed.load(std::memory_order_relaxed); }
    int levelWindow() const { return audio_.levelWindow(); }
    int displayLatency() const { return audio_.displayLatency(); }
    bool delayChangePending() const { return controls_.delayChanged.load(std::memory_order_relaxed); }
    bool loopArmed() const { return controls_.loopArmed.load(std::memory_order_relaxed); }
    bool loopPlaying() const { return audio_.loopPlaying(); }
    int ringLength() const { return audio_.ringLength(); }
    int loopLength() const { return audio_.loopLength(); }

private:
    // BlockClock: the host's tempo and song position at a block start.
    ClockIndicator startBlock(int frames) override;
    void resetState();

    EngineHost& host_;
    ProcessSpec spec_;
    EngineControls controls_;
    TempoClock clock_;
    DisplayFeeds feeds_;
    ParameterModel model_{controls_, clock_, host_};
    ClockPanel panel_{model_, clock_, controls_, host_};
    ProgramBank programs_;
    AudioPath audio_{controls_, feeds_};
};

}  // namespace corvane
