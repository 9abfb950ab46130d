// The tape-echo engine: plain C++ that knows no plug-in format. A format's
// wrapper (the VST 2 shell is one) owns an engine, drives it through the
// operations below and answers its EngineHost. The engine is its control
// side (ControlModel: the parameters, programs, tempo clock, readout timing
// and change counts) over an AudioPath (the tape and the parts around it, per
// block and per sample) and its DisplayFeeds (level, oscillator and clock
// pulse for an editor). It calls nothing but its EngineHost: whoever shows
// its state reads it (the display feeds, the change counts) on its own
// thread.
//
// Threads. Two threads meet here: the host's user-interface thread (the
// dispatcher, the editor) and its audio thread (process, MIDI). No locks are
// taken: every value one thread writes and another reads is an atomic, the
// audio path reads the controls once per block, and work that touches the
// tape is handed to the audio path through flags and done at a block
// boundary. Per operation, besides ControlModel's:
// - initialise, prepare, reset: the user-interface thread while the host is
//   not processing (a host never runs process or MIDI between reset and
//   prepare); they alone change the sample rate, the tape and the display
//   rings, and may allocate.
// - process, processAdding: the audio thread. They never allocate or lock.
//   Every block start asks the host's tempo, which in clock mode reaches
//   computeClockDelay and setParameter(kDlyTime) there.
// - The display feeds: any thread.
// - The inspection accessors of audio-path state: for tests, while nothing
//   is processing.
#pragma once

#include "plugin/engine/audio_path.h"
#include "plugin/engine/control_model.h"
#include "plugin/engine/display_feeds.h"

namespace corvane {

class CorvaneEngine final : public ControlModel, private BlockClock {
public:
    explicit CorvaneEngine(EngineHost& host, MillisecondClock clock = steadyMilliseconds);

    // Applies program 0 and readies the audio path; run once, after the
    // host's editor (if any) exists.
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

    // Audio: two channels. process writes the outputs, processAdding adds to
    // them. Both read a sample's inputs before writing its outputs, so the
    // buffers may be shared.
    void process(const float* const* inputs, float* const* outputs, int frames);
    void processAdding(const float* const* inputs, float* const* outputs, int frames);

    // Display feeds: the clock pulse (acknowledged by reading it), the
    // envelope's peak until a reset request, the oscillator's phase.
    bool getClockLed() { return feeds_.takeClockLed(); }
    float getEnvelopePeak() const { return feeds_.envelopePeak(); }
    void resetEnvelopePeak() { feeds_.resetEnvelopePeak(); }
    float getLfoDisplayPhase() const { return feeds_.lfoPhase(); }

    // Inspection for tests (while nothing is processing).
    int sampleRate() const { return spec_.sampleRate; }
    int tapeLength() const { return audio_.tapeLength(); }
    int levelWindow() const { return audio_.levelWindow(); }
    int displayLatency() const { return audio_.displayLatency(); }
    bool loopPlaying() const { return audio_.loopPlaying(); }
    int ringLength() const { return audio_.ringLength(); }
    int loopLength() const { return audio_.loopLength(); }

private:
    // BlockClock: the host's tempo and song position at a block start.
    ClockIndicator startBlock(int frames) override;
    void resetState();

    EngineHost& host_;
    ProcessSpec spec_;
    DisplayFeeds feeds_;
    AudioPath audio_{controls_, feeds_};
};

}  // namespace corvane
