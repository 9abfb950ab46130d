// The effect's 18 automatable parameters, each declared once in kParameters:
// its symbol, name, label, kind and positions, the editor's default, the
// plain quantity of its value, how its value is shown and typed, and its MIDI
// controller. The setters, the display texts, the host's parameter
// properties, the LV2 ports, the MIDI map and the editor's knob defaults all
// come from that table. Also the clock ratio tables and the delay time scale.
//
// Any thread: constants and pure functions.
#pragma once

#include <array>
#include <cmath>

namespace corvane {

namespace param {

// A parameter's index: the host's parameter number and the row of kParameters.
enum Index : int {
    kInput,
    kOutput,
    kMix,
    kDlyTime,
    kDlyx2,
    kDlyInv,
    kFbck,
    kHiCut,
    kFbInv,
    kManVCO,
    kDepth,
    kWaveform,
    kRate,
    kRptInf,
    kPower,
    kDlyClk,
    kNum,
    kDen,
    kNumParams
};

// Read-only indices answered by getParameter for the editor.
enum ExtraIndex : int {
    kNumeratorValue = 19,
    kDenominatorValue = 20,
    kLastNumStep = 21,
    kLastDenStep = 22,
};

}  // namespace param

constexpr int kNumPrograms = 16;

constexpr int kNumeratorCount = 5;
constexpr int kDenominatorCount = 13;
constexpr float kNumerators[kNumeratorCount] = {1, 3, 5, 7, 9};
constexpr float kDenominators[kDenominatorCount] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96};

// The delay time moves in whole milliseconds, 0..kMaxDelayMs; each
// millisecond owns an equal share of 0..1 and reads back as its centre.
constexpr int kMaxDelayMs = 3200;
constexpr int kDelayPositions = kMaxDelayMs + 1;

// The normalised value at the centre of `ms`. The quotient is taken in double
// and rounded once to float: for whole milliseconds that is the float
// quotient (ms + 0.5f) / 3201.0f exactly.
constexpr float delayTimeValue(double ms) { return static_cast<float>((ms + 0.5) / kDelayPositions); }

// The whole milliseconds a normalised delay time selects, floor(v · 3201),
// for the clamped range of v (the floor of a positive product is its
// truncation).
constexpr int delayTimeMs(float v) { return static_cast<int>(static_cast<double>(v) * kDelayPositions); }

// Delay time limits as normalised values: the centres of 0 ms and 3200 ms.
constexpr float kDlyTimeMin = delayTimeValue(0);            // 0.000156201189
constexpr float kDlyTimeMax = delayTimeValue(kMaxDelayMs);  // 0.999843776

enum class ParameterKind {
    Continuous,  // any value 0..1; `positions` > 0 makes it stepped
    Switch,      // exactly 0.0 or 1.0
    Index,       // one of `positions` choices
};

// The plain quantity a value stands for, where it is not the value itself
// (LV2 ports carry the plain quantity).
enum class PlainUnit {
    Normalised,    // the value 0..1 as a VST 2 host sends it
    Milliseconds,  // the delay time in whole milliseconds
    NoteValue,     // the numerator or denominator of the clock ratio
};

// How a value is shown (and typed).
enum class TextKind {
    Gain,          // dB of the gain 4·v²
    Decibels,      // dB of v
    Mix,           // "dry", "wet" or both shares
    Milliseconds,  // whole milliseconds of the delay time
    OnOff,         // "on" or "off"
    ClockMode,     // "clk" or "dly"
    Speed,         // the tape speed factor v + 0.5
    Percent,       // whole percent of v
    Waveform,      // the sine/envelope/square blend
    Rate,          // the oscillator's frequency in Hz
    NoteValue,     // the note value of the ratio table
};

struct ParameterSpec {
    const char* symbol;  // stable: LV2 sessions refer to ports by it
    const char* name;
    const char* label;  // null: no label (the host's text is left alone)
    ParameterKind kind;
    int positions;       // distinct values, 0 for a smooth continuous one
    float defaultValue;  // what the editor's knob returns to
    PlainUnit plain;
    TextKind text;
    int midiController;      // the MIDI control change that sets it, 0 for none
    int fineMidiController;  // one that fine-adjusts it, 0 for none
};

inline constexpr std::array<ParameterSpec, param::kNumParams> kParameters = {{
    {"input", "Input", "dB", ParameterKind::Continuous, 0, 0.5f, PlainUnit::Normalised, TextKind::Gain, 102, 0},
    {"output", "Output", "dB", ParameterKind::Continuous, 0, 0.5f, PlainUnit::Normalised, TextKind::Gain, 103, 0},
    {"mix", "Mix", "%", ParameterKind::Continuous, 0, 0.5f, PlainUnit::Normalised, TextKind::Mix, 104, 0},
    {"delay_time", "DlyTime", "ms", ParameterKind::Continuous, kDelayPositions, 0.0f, PlainUnit::Milliseconds,
     TextKind::Milliseconds, 105, 106},
    {"double_speed", "Dlyx2", nullptr, ParameterKind::Switch, 2, 0.0f, PlainUnit::Normalised, TextKind::OnOff, 107, 0},
    {"delay_invert", "DlyInv", nullptr, ParameterKind::Switch, 2, 0.0f, PlainUnit::Normalised, TextKind::OnOff, 108, 0},
    {"feedback", "Fbck", "dB", ParameterKind::Continuous, 0, 0.0f, PlainUnit::Normalised, TextKind::Decibels, 109, 0},
    {"hi_cut", "HiCut", nullptr, ParameterKind::Switch, 2, 0.0f, PlainUnit::Normalised, TextKind::OnOff, 110, 0},
    {"feedback_invert", "FbInv", nullptr, ParameterKind::Switch, 2, 0.0f, PlainUnit::Normalised, TextKind::OnOff, 111,
     0},
    {"manual_speed", "ManVCO", "X", ParameterKind::Continuous, 0, 0.5f, PlainUnit::Normalised, TextKind::Speed, 112, 0},
    {"depth", "Depth", "%", ParameterKind::Continuous, 0, 0.0f, PlainUnit::Normalised, TextKind::Percent, 113, 0},
    {"waveform", "Waveform", "", ParameterKind::Continuous, 0, 0.5f, PlainUnit::Normalised, TextKind::Waveform, 114, 0},
    {"rate", "Rate", "Hz", ParameterKind::Continuous, 0, 0.0f, PlainUnit::Normalised, TextKind::Rate, 115, 0},
    {"repeat_infinite", "RptInf", nullptr, ParameterKind::Switch, 2, 0.0f, PlainUnit::Normalised, TextKind::OnOff, 116,
     0},
    {"power", "Power", nullptr, ParameterKind::Switch, 2, 0.0f, PlainUnit::Normalised, TextKind::OnOff, 117, 0},
    {"clock_mode", "Dly<>Clk", nullptr, ParameterKind::Switch, 2, 0.0f, PlainUnit::Normalised, TextKind::ClockMode, 118,
     0},
    {"numerator", "Num", nullptr, ParameterKind::Index, kNumeratorCount, 0.0f, PlainUnit::NoteValue,
     TextKind::NoteValue, 0, 0},
    {"denominator", "Den", nullptr, ParameterKind::Index, kDenominatorCount, 0.0f, PlainUnit::NoteValue,
     TextKind::NoteValue, 0, 0},
}};

constexpr bool isParameter(int index) { return index >= 0 && index < param::kNumParams; }

constexpr bool isSwitch(int index) { return isParameter(index) && kParameters[index].kind == ParameterKind::Switch; }

// An index parameter's choice for a normalised value, limited to its range,
// and the value at the centre of a choice.
constexpr int choiceOf(int index, float v) {
    const int last = kParameters[index].positions - 1;
    const int choice = static_cast<int>(v * static_cast<float>(last) + 0.5f);
    return choice < 0 ? 0 : (choice > last ? last : choice);
}
constexpr float choiceValue(int index, int choice) {
    return (static_cast<float>(choice) + 0.5f) / static_cast<float>(kParameters[index].positions);
}

// The oscillator's frequency in Hz for a Rate value: 0.1 to 10 Hz, evenly on
// a logarithmic scale.
inline float lfoFrequency(float rate) { return static_cast<float>(std::pow(100.0, static_cast<double>(rate))) * 0.1f; }

// The note values of the numerator's or the denominator's choices.
constexpr const float* noteValues(int index) { return index == param::kNum ? kNumerators : kDenominators; }

// The parameter each MIDI controller sets, and whether it fine-adjusts it.
struct ControllerTarget {
    int index = -1;  // -1: the controller sets nothing
    bool fine = false;
};
constexpr std::array<ControllerTarget, 128> controllerTargets() {
    std::array<ControllerTarget, 128> targets{};
    for (int i = 0; i < param::kNumParams; ++i) {
        if (kParameters[i].midiController > 0) targets[kParameters[i].midiController] = {i, false};
        if (kParameters[i].fineMidiController > 0) targets[kParameters[i].fineMidiController] = {i, true};
    }
    return targets;
}
inline constexpr std::array<ControllerTarget, 128> kControllerTargets = controllerTargets();

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

}  // namespace corvane
