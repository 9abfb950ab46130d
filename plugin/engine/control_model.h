// The effect's control side: the parameters and what they set, the programs,
// the tempo clock with the editor's controls of it, the readout's timing and
// the change counts; everything of the engine but its audio. The engine is
// one, over its audio path. A user interface that runs apart from its
// instance (LV2) keeps one of its own, to show and edit the parameters
// exactly as the instance takes them, with no audio at all.
//
// Threads:
// - setParameter, setParameterAutomated, computeClockDelay, the getters, the
//   change counts and the readout reads: any thread.
// - midiControlChange and followHostTempo: the audio thread (any thread in a
//   model without audio).
// - initialise, prepare: the user-interface thread while nothing processes.
// - Programs and the editor's own operations (setTempoFromEditor, the
//   steppers, setClockSearch, advanceReadout): the user-interface thread
//   only (advanceReadout: one caller, where the readout is shown); the
//   program records are never touched by the audio thread.
// EngineHost::automate is called from the thread of the operation that
// makes the change.
#pragma once

#include <string_view>

#include "plugin/engine/clock_panel.h"
#include "plugin/engine/engine_changes.h"
#include "plugin/engine/engine_controls.h"
#include "plugin/engine/engine_host.h"
#include "plugin/engine/millisecond_clock.h"
#include "plugin/engine/parameter_model.h"
#include "plugin/engine/parameters.h"
#include "plugin/engine/process_spec.h"
#include "plugin/engine/program_bank.h"
#include "plugin/engine/readout_timing.h"
#include "plugin/engine/tempo_clock.h"

namespace corvane {

class ControlModel {
public:
    // `clock` times the readout's blink and tempo display.
    explicit ControlModel(EngineHost& host, MillisecondClock clock = steadyMilliseconds);
    ControlModel(const ControlModel&) = delete;
    ControlModel& operator=(const ControlModel&) = delete;

    // Applies program 0; run once.
    void initialise();
    // The coefficients that follow a new sample rate.
    void prepare(const ProcessSpec& spec) { model_.prepare(spec); }

    // Parameters: normalised values 0..1, indices of kParameters (and the
    // read-only param::ExtraIndex values for getParameter). Names, labels and
    // kinds are in kParameters.
    void setParameter(int index, float value) { model_.setParameter(index, value); }
    // setParameter, then EngineHost::automate.
    void setParameterAutomated(int index, float value) { model_.setParameterAutomated(index, value); }
    float getParameter(int index) const;
    // The display text of a parameter's current value; false when there is
    // none (the host's text stays as it was).
    bool parameterText(int index, textformat::ParameterText& text) const { return model_.parameterText(index, text); }
    // MIDI control change (status, controller, value bytes).
    void midiControlChange(unsigned char status, unsigned char controller, unsigned char value) {
        model_.midiControlChange(status, controller, value);
    }

    // Programs: kNumPrograms of them, names of at most 23 characters.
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

    // Tempo clock, and the editor's controls of it.
    void computeClockDelay() { model_.computeClockDelay(); }
    // A tempo from the host (limited to 40..400 BPM): in clock mode a new one
    // sets the delay.
    void followHostTempo(double bpm);
    void setTempoFromEditor(float x) { panel_.setTempoFromEditor(x); }
    // The steppers, with the step the editor's button chose (1, 10 or 100).
    void stepNumOrDecrease(float x, int step) { panel_.step(ClockPanel::kNumOrDecrease, x, step); }
    void stepDenOrIncrease(float x, int step) { panel_.step(ClockPanel::kDenOrIncrease, x, step); }
    // The ratio search of the next switch to the clock (1 both, 2 the
    // numerator, else none): the delay/clock switch's modifiers at its click.
    void setClockSearch(int selector) { model_.setClockSearch(selector); }
    float getTempo() const { return clock_.tempo(); }
    bool tempoShown() const { return clock_.tempoShown(); }
    void clearTempoShown() { clock_.clearTempoShown(); }
    bool delayClamped() const { return model_.delayClamped(); }
    bool clockMode() const { return model_.clockMode(); }
    // What the editor's readout shows: the tempo while it is shown; else, when
    // `raw`, the stored delay time · 3200; else the delay scaled by the tape
    // speed.
    int getDisplayDelay(bool raw) const;
    // The readout's timing, where it is shown: the clamp blink's next phase
    // and the end of the tempo display when they are due (ReadoutTiming's
    // Change bits).
    int advanceReadout();
    // The clamp blink's dark phase (the ratio digits are dark while the delay
    // is clamped).
    bool readoutDark() const { return readout_.dark(); }

    // What changed since a reader last looked.
    EngineChanges::Counts changeCounts() const { return changes_.counts(); }

    // Inspection.
    int delayMs() const { return controls_.delayMs.load(std::memory_order_relaxed); }
    float tapeSpeed() const { return controls_.speed.load(std::memory_order_relaxed); }
    bool delayChangePending() const { return controls_.delayChanged.load(std::memory_order_relaxed); }
    bool loopArmed() const { return controls_.loopArmed.load(std::memory_order_relaxed); }

protected:
    EngineControls controls_;
    EngineChanges changes_;
    TempoClock clock_;
    ReadoutTiming readout_;
    ParameterModel model_;
    ClockPanel panel_{model_, clock_, controls_, readout_};
    ProgramBank programs_;
};

}  // namespace corvane
