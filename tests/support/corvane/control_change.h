// One MIDI control change as a one-event list, ready for effProcessEvents.
#pragma once

#include "vst2/vst2.h"

// Copying is deleted because list.events[0] points at this object's own `event`, and a copy would
// still point at the original.
struct ControlChange {
    ControlChange(int controller, int value, int status = 0xB0) {
        event.type = vst2::kVstMidiType;
        event.byteSize = sizeof event;
        // The default status 0xB0 is a MIDI control change on the first channel.
        event.midiData[0] = static_cast<char>(status);
        event.midiData[1] = static_cast<char>(controller);
        event.midiData[2] = static_cast<char>(value);
        list.numEvents = 1;
        list.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
    }
    ControlChange(const ControlChange&) = delete;
    ControlChange& operator=(const ControlChange&) = delete;

    vst2::VstMidiEvent event{};
    vst2::VstEvents list{};
};
