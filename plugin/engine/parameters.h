// The effect's 18 automatable parameters, each declared once: index, name,
// label, kind, editor default and display text. Names, labels, display texts,
// the host's parameter properties and the editor's knob defaults all come
// from kParameters. Also the clock ratio tables and the delay time scale.
#pragma once

#include <array>

#include "plugin/engine/text_format.h"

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

struct ParameterSpec {
    const char* name;
    const char* label;  // null: no label (the host's text is left alone)
    ParameterKind kind;
    int positions;       // distinct values, 0 for a smooth continuous one
    float defaultValue;  // what the editor's knob returns to
    // Writes the display text of the value the engine shows for the
    // parameter (its stored value, or the quantity it selects: see
    // CorvaneEngine::displayedValue).
    textformat::Formatter format;
};

inline constexpr std::array<ParameterSpec, param::kNumParams> kParameters = {{
    {"Input", "dB", ParameterKind::Continuous, 0, 0.5f, textformat::gainText},
    {"Output", "dB", ParameterKind::Continuous, 0, 0.5f, textformat::gainText},
    {"Mix", "%", ParameterKind::Continuous, 0, 0.5f, textformat::mixText},
    {"DlyTime", "ms", ParameterKind::Continuous, kDelayPositions, 0.0f, textformat::millisecondText},
    {"Dlyx2", nullptr, ParameterKind::Switch, 2, 0.0f, textformat::onOffText},
    {"DlyInv", nullptr, ParameterKind::Switch, 2, 0.0f, textformat::onOffText},
    {"Fbck", "dB", ParameterKind::Continuous, 0, 0.0f, textformat::dbText},
    {"HiCut", nullptr, ParameterKind::Switch, 2, 0.0f, textformat::onOffText},
    {"FbInv", nullptr, ParameterKind::Switch, 2, 0.0f, textformat::onOffText},
    {"ManVCO", "X", ParameterKind::Continuous, 0, 0.5f, textformat::speedText},
    {"Depth", "%", ParameterKind::Continuous, 0, 0.0f, textformat::percentText},
    {"Waveform", "", ParameterKind::Continuous, 0, 0.5f, textformat::waveformText},
    {"Rate", "Hz", ParameterKind::Continuous, 0, 0.0f, textformat::decimalText},
    {"RptInf", nullptr, ParameterKind::Switch, 2, 0.0f, textformat::onOffText},
    {"Power", nullptr, ParameterKind::Switch, 2, 0.0f, textformat::onOffText},
    {"Dly<>Clk", nullptr, ParameterKind::Switch, 2, 0.0f, textformat::clockModeText},
    {"Num", nullptr, ParameterKind::Index, kNumeratorCount, 0.0f, textformat::wholeNumberText},
    {"Den", nullptr, ParameterKind::Index, kDenominatorCount, 0.0f, textformat::wholeNumberText},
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

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

}  // namespace corvane
