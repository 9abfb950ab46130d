// The effect's 18 automatable parameters: indices, names, labels, kinds and
// the clock ratio tables.
#pragma once

enum ParameterIndex {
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
enum ExtraParameterIndex {
    kNumeratorValue = 19,
    kDenominatorValue = 20,
    kLastNumStep = 21,
    kLastDenStep = 22,
};

constexpr int kNumPrograms = 16;

constexpr const char* kParameterNames[kNumParams] = {
    "Input", "Output", "Mix",      "DlyTime", "Dlyx2", "DlyInv", "Fbck",     "HiCut", "FbInv",
    "ManVCO", "Depth", "Waveform", "Rate",    "RptInf", "Power", "Dly<>Clk", "Num",   "Den"};

// Null where the parameter has no label (the host's text is left alone).
constexpr const char* kParameterLabels[kNumParams] = {
    "dB", "dB", "%", "ms", nullptr, nullptr, "dB", nullptr, nullptr,
    "X",  "%",  "",  "Hz", nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr bool isSwitch(int index) {
    return index == kDlyx2 || index == kDlyInv || index == kHiCut || index == kFbInv || index == kRptInf ||
           index == kPower || index == kDlyClk;
}

constexpr int kNumeratorCount = 5;
constexpr int kDenominatorCount = 13;
constexpr float kNumerators[kNumeratorCount] = {1, 3, 5, 7, 9};
constexpr float kDenominators[kDenominatorCount] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96};

// Delay time limits as normalised values: the centres of 0 ms and 3200 ms.
constexpr float kDlyTimeMin = 0.5f / 3201.0f;     // 0.000156201189
constexpr float kDlyTimeMax = 3200.5f / 3201.0f;  // 0.999843776
constexpr int kMaxDelayMs = 3200;

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;
