// Reads the events of the atom input port: MIDI messages and the host's time
// position. Without the host's URID map (an optional feature) nothing can be
// recognised and every event is passed over.
//
// Construction on the host's instantiating thread; read on the audio thread
// (no allocation, no calls out of the plug-in).
#pragma once

#include <lv2/atom/atom.h>
#include <lv2/urid/urid.h>

#include "plugin/lv2/host_time.h"

namespace corvane::lv2 {

class EventListener {
public:
    virtual ~EventListener() = default;
    virtual void midiMessage(const unsigned char* bytes, unsigned size) = 0;
    virtual void timePosition(const TimePosition& position, int frameOffset) = 0;
    // The editor's tempo control moved to `x` (tempo / 400).
    virtual void editorTempo(float x) = 0;
};

class EventReader {
public:
    // `map` may be null.
    explicit EventReader(const LV2_URID_Map* map);

    // Hands every event of the sequence to `listener`, in order. A sequence
    // whose sizes run past its own end is read only as far as it is whole.
    void read(const LV2_Atom_Sequence* sequence, EventListener& listener) const;
    // The value of a Float, Double, Int or Long atom; false for any other.
    bool number(const LV2_Atom* atom, double& value) const;

private:
    TimePosition readPosition(const LV2_Atom_Object* object) const;
    // The first numeric property under `key`, if any.
    bool property(const LV2_Atom_Object* object, LV2_URID key, double& value) const;

    bool mapped_ = false;
    struct {
        LV2_URID atomBlank, atomObject, atomSequence, atomFloat, atomDouble, atomInt, atomLong;
        LV2_URID midiEvent;
        LV2_URID timePosition, bar, barBeat, beat, beatUnit, beatsPerBar, beatsPerMinute, speed;
        LV2_URID editorTempo, editorTempoValue;
    } urid_{};
};

}  // namespace corvane::lv2
