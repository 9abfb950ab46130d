// The LV2 plug-in's ports: their indices, symbols and how a control port's
// value becomes the engine's normalised parameter value. Shared by the
// plug-in, the generator of its Turtle description and the tests.
//
// Port values are the normalised values the VST 2 build's host sends, so that
// both builds sound alike for the same values and their programs match bit for
// bit, with three exceptions where a plain unit maps exactly: the delay time
// in whole milliseconds (the centre of its millisecond step, as getParameter
// answers), and the numerator and denominator as their note values.
#pragma once

#include "plugin/engine/parameters.h"

namespace corvane::lv2 {

constexpr const char* kPluginUri = "http://www.pellion.example/plugins/corvane";
constexpr const char* kUiUri = "http://www.pellion.example/plugins/corvane#ui";
// The editor's tempo control, sent by the user interface on the atom port: an
// object of this type with the strip's value (x, the tempo / 400) under the
// key kEditorTempoValueUri, as an atom:Float.
constexpr const char* kEditorTempoUri = "http://www.pellion.example/plugins/corvane#EditorTempo";
constexpr const char* kEditorTempoValueUri = "http://www.pellion.example/plugins/corvane#value";

enum PortIndex {
    kAudioInLeft,
    kAudioInRight,
    kAudioOutLeft,
    kAudioOutRight,
    kFirstParameterPort,                                  // parameter i is port kFirstParameterPort + i
    kEventsIn = kFirstParameterPort + param::kNumParams,  // MIDI, and the editor's messages
    // Displays for a user interface kept apart from the instance.
    kLevelOut,
    kOscillatorOut,
    kClockPulseOut,
    kDelayReadoutOut,
    kTempoOut,
    kDisplayEnd,
    // The host's time position, on an input of its own: a host hands time
    // only to an atom input that takes nothing else.
    kTimeIn = kDisplayEnd,
    kPortCount
};

constexpr int parameterPort(int parameter) { return kFirstParameterPort + parameter; }

// Stable port symbols: saved sessions refer to the ports by them (a
// parameter's is its symbol in kParameters).
constexpr const char* kAudioSymbols[4] = {"in_l", "in_r", "out_l", "out_r"};
constexpr const char* kEventsSymbol = "events";
constexpr const char* kTimeSymbol = "time";
constexpr int kDisplayCount = kDisplayEnd - kLevelOut;
constexpr const char* kDisplaySymbols[kDisplayCount] = {"level", "oscillator", "clock_pulse", "delay_readout", "tempo"};

// How a parameter's port value reads.
enum class PortUnit {
    Normalised,    // the value 0..1 as the VST 2 host sends it
    Toggle,        // a switch: 0 or 1
    Milliseconds,  // the delay time, whole milliseconds 0..3200
    Numerator,     // the value 1, 3, 5, 7 or 9
    Denominator,   // the value 1, 2, 3, ... 96
};

constexpr PortUnit portUnit(int parameter) {
    if (isSwitch(parameter)) return PortUnit::Toggle;
    switch (kParameters[parameter].plain) {
    case PlainUnit::Milliseconds:
        return PortUnit::Milliseconds;
    case PlainUnit::NoteValue:
        return parameter == param::kNum ? PortUnit::Numerator : PortUnit::Denominator;
    default:
        return PortUnit::Normalised;
    }
}

// The normalised value of a parameter port's value. Values outside a port's
// range pass on as the VST 2 host would send them (the engine clamps or, for
// a switch, ignores them); a numerator or denominator takes the nearest note
// value of its table.
float normalisedFromPort(int parameter, float portValue);

// The port value that stands for a normalised value (presets, defaults).
float portFromNormalised(int parameter, float normalised);

}  // namespace corvane::lv2
