// What the engine needs from the host around it: time information, and a
// way to tell the host about a parameter change the engine made itself. A
// plug-in format's wrapper implements it. The defaults stand for a host
// without time information.
//
// Threads: time information is asked on the audio thread; automate comes
// from whichever thread changed the parameter, the audio thread included
// (MIDI controllers).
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
};

}  // namespace corvane
