// What the editor needs of the plug-in it shows, in any format: the
// parameters and the edits that reach the host, the editor's own commands,
// and the status displays it reads at its idle. A format's wrapper
// implements it: over the engine of the instance the editor belongs to (VST
// 2, VST 3, CLAP), or over the ports of an instance that runs apart (LV2).
//
// User-interface thread only: every operation, and every call to the
// listener. The plug-in never calls the editor from another thread: changes
// made there wait for the next poll.
#pragma once

namespace corvane {

// What the four-digit readout shows besides the parameters.
struct Readout {
    // The number shown in delay mode or while the tempo is shown: the tempo,
    // or the delay in milliseconds scaled by the tape speed.
    int number = 0;
    bool tempoShown = false;
    float numerator = 1.0f, denominator = 1.0f;  // the clock ratio's note values
    bool dark = false;                           // the clamped ratio's dark blink phase
    float tempo = 120.0f;
};

class EditorController {
public:
    class Listener {
    public:
        // Parameter `index` (0..17) was set, from anywhere: by the host, MIDI,
        // a program, the clock or the editor itself.
        virtual void parameterChanged(int index) = 0;
        // The delay time was computed from the clock ratio and the tempo.
        virtual void clockDelayChanged() = 0;
        // Processing stopped: the level meter shows silence.
        virtual void processingStopped() = 0;

    protected:
        ~Listener() = default;
    };

    // The steppers of the clock panel.
    enum Stepper { kNumOrDecrease, kDenOrIncrease };

    virtual ~EditorController() = default;

    // The editor that hears about changes (null: none). Changes made on this
    // thread may reach it at once; the others at the next poll.
    virtual void setListener(Listener* listener) = 0;
    virtual void poll() = 0;

    // Parameters, as normalised values 0..1.
    virtual float parameter(int index) const = 0;
    // A gesture on a parameter's control, and the values it sets on the way:
    // each sets the parameter and reaches the host as automation.
    virtual void beginEdit(int index) = 0;
    virtual void performEdit(int index, float value) = 0;
    virtual void endEdit(int index) = 0;

    // The editor's own commands. The delay/clock switch's modifiers at its
    // click choose the ratio search of the next switch to the clock (1 both,
    // 2 the numerator, else none); a stepper sends x (1 pressed, 0 released)
    // with its step (1, 10 or 100); the tempo strip sets x = tempo / 400; a
    // stepper click ends the tempo display.
    virtual void setClockSearch(int selector) = 0;
    virtual void step(Stepper stepper, float x, int step) = 0;
    virtual void setTempo(float x) = 0;
    virtual void endTempoDisplay() = 0;

    // Status displays, read at idle. advanceReadout moves the readout's
    // timing on (ReadoutTiming's Change bits: the clamp blink's phase, the end
    // of the tempo display); the clock pulse is acknowledged by reading it;
    // the level is the envelope's peak since the last reading.
    virtual Readout readout() const = 0;
    virtual int advanceReadout() = 0;
    virtual bool takeClockPulse() = 0;
    virtual float takeLevel() = 0;
    virtual float oscillatorPhase() const = 0;

    // Inside the editor's modal loops: the host's own idle, where it has one.
    virtual void hostIdle() {}
};

}  // namespace corvane
