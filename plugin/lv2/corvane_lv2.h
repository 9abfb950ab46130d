// One LV2 instance of Corvane: the engine behind the plug-in's ports. Control
// ports are applied (in parameter order) at the first run and then whenever
// their value changed since the last run, so a port that stands still does
// not undo a change made by MIDI or the tempo clock; MIDI and the editor's
// messages come in on one atom port, the host's time position on another;
// the editor's displays go out on output control ports.
//
// Threads, by LV2's classes: the constructor, activate, deactivate and the
// destructor (instantiation class) are never concurrent with connectPort and
// run (audio class); run allocates, locks and logs nothing.
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "plugin/engine/corvane_engine.h"
#include "plugin/lv2/event_reader.h"
#include "plugin/lv2/host_time.h"
#include "plugin/lv2/port_layout.h"

namespace corvane::lv2 {

class CorvaneLv2 : private EngineHost, private EventListener {
public:
    CorvaneLv2(double sampleRate, const LV2_URID_Map* map);

    void connectPort(unsigned port, void* data);
    void activate();
    void deactivate();
    void run(unsigned frames);

    const CorvaneEngine& engine() const { return engine_; }

private:
    // EngineHost: time information from the atom port.
    bool queryTempo(double& bpm) override { return time_.tempo(bpm); }
    bool querySongPosition(double& ppq) override { return time_.songPosition(ppq); }
    // EventListener.
    void midiMessage(const unsigned char* bytes, unsigned size) override;
    void timePosition(const TimePosition& position, int frameOffset) override;
    void editorTempo(float x) override;

    void applyChangedPorts();
    void writeDisplays();

    CorvaneEngine engine_;
    float sampleRate_;
    HostTime time_;
    EventReader events_;

    const float* audioIn_[2] = {nullptr, nullptr};
    float* audioOut_[2] = {nullptr, nullptr};
    const float* parameterPorts_[param::kNumParams] = {};
    float applied_[param::kNumParams] = {};  // the port values last passed on
    bool firstRun_ = true;
    const LV2_Atom_Sequence* eventsIn_ = nullptr;
    const LV2_Atom_Sequence* timeIn_ = nullptr;
    float* displays_[kDisplayCount] = {};
};

}  // namespace corvane::lv2
