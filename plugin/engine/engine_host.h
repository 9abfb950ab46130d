// What the engine needs from around it: time information and automation
// from the host, and the editor's notifications and controls. A plug-in
// format's wrapper implements it. The defaults stand for a host without time
// information and an effect without an editor.
//
// Threads: time information is asked on the audio thread. automate and the
// editor notifications come from whichever thread changed the parameter,
// the audio thread included (MIDI, the host's tempo in clock mode), and so
// does takeModeSwitchModifier (the delay/clock switch set by MIDI);
// tempoSetFromEditor, delayStripsChanged, meterLevelReset and stepperStep
// come from the user-interface thread only.
#pragma once

namespace corvane {

class EngineHost {
public:
    virtual ~EngineHost() = default;

    // Time information, asked twice at the start of every processed block.
    virtual bool queryTempo(double& /*bpm*/) { return false; }
    virtual bool querySongPosition(double& /*ppq*/) { return false; }
    // Tells the host about a parameter change made by the effect itself.
    virtual void automate(int /*index*/, float /*value*/) {}

    // Editor notifications.
    virtual void parameterChanged(int /*index*/, float /*value*/) {}
    virtual void delayTimeTouched() {}   // restarts the readout's blink timing
    virtual void delayClampedAtTop() {}  // shows the readout at once
    virtual void tempoSetFromEditor() {}
    virtual void delayDisplayChanged() {}
    virtual void ratioDisplayChanged() {}
    virtual void delayStripsChanged() {}
    virtual void meterLevelReset() {}
    // The delay/clock switch's search selector from its last click, reset by
    // reading: 1 = numerator and denominator, 2 = numerator only, else none.
    virtual int takeModeSwitchModifier() { return 0; }
    // The step of stepper 0 (numerator / decrease) or 1 (denominator /
    // increase): 1, 10 or 100.
    virtual int stepperStep(int /*stepper*/) { return 1; }
};

}  // namespace corvane
