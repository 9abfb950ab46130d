// The editor panel: its bitmaps and the views placed on it, in creation
// order. The artwork generator draws the bitmaps from the same tables.
#pragma once

#include <array>

#include "plugin/engine/parameters.h"

namespace corvane {

// Bitmap resources of the plug-in file. Strips stack their frames vertically.
struct BitmapSpec {
    int id;
    int width;
    int height;
    int frames;
    bool trueColour;  // 24-bit; the others are 8-bit palette images
};

enum BitmapId {
    kBmpInput = 110,
    kBmpOutput = 111,
    kBmpFbck = 112,
    kBmpMix = 114,
    kBmpManVCO = 116,
    kBmpDepth = 117,
    kBmpHiCut = 118,
    kBmpWaveform = 119,
    kBmpRate = 120,
    kBmpFbInv = 121,
    kBmpDlyInv = 122,
    kBmpRptInf = 123,
    kBmpPower = 124,
    kBmpDlyx2 = 125,
    kBmpModeSwitch = 127,
    kBmpStepDown = 128,
    kBmpStepUp = 129,
    kBmpMeter = 130,
    kBmpDigit1 = 131,
    kBmpDigit2 = 132,
    kBmpDigit3 = 133,
    kBmpDigit4 = 134,
    kBmpLamps = 135,
    kBmpBypassLamp = 136,
    kBmpOscLamp = 137,
    kBmpRearPanel = 216,
    kBmpFrontPanel = 217,
};

inline constexpr std::array<BitmapSpec, 27> kBitmapSpecs = {{
    {kBmpFrontPanel, 870, 85, 1, true},   {kBmpRearPanel, 870, 85, 1, false}, {kBmpInput, 35, 3535, 101, false},
    {kBmpOutput, 35, 3535, 101, false},   {kBmpFbck, 35, 3535, 101, false},   {kBmpMix, 35, 3535, 101, false},
    {kBmpManVCO, 35, 3535, 101, false},   {kBmpDepth, 36, 3636, 101, false},  {kBmpHiCut, 23, 52, 2, false},
    {kBmpWaveform, 36, 3636, 101, false}, {kBmpRate, 36, 3636, 101, false},   {kBmpFbInv, 21, 52, 2, false},
    {kBmpDlyInv, 21, 52, 2, false},       {kBmpRptInf, 22, 52, 2, false},     {kBmpPower, 22, 40, 2, false},
    {kBmpDlyx2, 21, 40, 2, false},        {kBmpModeSwitch, 15, 20, 2, true},  {kBmpStepDown, 26, 52, 2, false},
    {kBmpStepUp, 26, 52, 2, false},       {kBmpMeter, 7, 903, 21, false},     {kBmpDigit1, 14, 240, 12, false},
    {kBmpDigit2, 14, 240, 12, false},     {kBmpDigit3, 15, 240, 12, false},   {kBmpDigit4, 14, 240, 12, false},
    {kBmpLamps, 16, 256, 8, false},       {kBmpBypassLamp, 11, 22, 2, true},  {kBmpOscLamp, 10, 1010, 101, false},
}};

// The bitmaps in the order the editor loads them when it opens.
inline constexpr std::array<int, 27> kOpenBitmapOrder = {217, 216, 110, 111, 112, 114, 116, 117, 118,
                                                         119, 120, 121, 122, 123, 124, 125, 127, 128,
                                                         129, 130, 131, 132, 133, 134, 135, 136, 137};

enum class ViewKind { MovieBitmap, AccelKnob, OnOffButton, ModeSwitch, StepButton, DragStrip, SplashScreen };

// Tags of the views that are not parameters; a parameter's view has the
// parameter's index as its tag.
enum ViewTag {
    kTagNumStepper = 21,
    kTagDenStepper = 22,
    kTagDigit1 = 23,
    kTagDigit2 = 24,
    kTagDigit3 = 25,
    kTagDigit4 = 26,
    kTagLamps = 28,
    kTagBypassLamp = 29,
    kTagOscLamp = 30,
    kTagMeter = 31,
    kTagDelayStrip = 32,
    kTagTempoStrip = 33,
    kTagAbout = 34,
};

// One view. Views with a bitmap take their width from it and their height
// from its height divided by `frames`; the others use right and bottom. A
// knob's default is its parameter's (kParameters).
struct LayoutRow {
    ViewKind kind;
    int left;
    int top;
    int right;
    int bottom;
    int tag;
    int bitmap;  // 0: none
    int frames;
    int frameHeight;
};

inline constexpr int kNoBitmap = 0;

inline constexpr std::array<LayoutRow, 28> kLayout = {{
    {ViewKind::MovieBitmap, 511, 32, 0, 0, kTagDigit1, kBmpDigit1, 12, 20},
    {ViewKind::MovieBitmap, 528, 32, 0, 0, kTagDigit2, kBmpDigit2, 12, 20},
    {ViewKind::MovieBitmap, 545, 32, 0, 0, kTagDigit3, kBmpDigit3, 12, 20},
    {ViewKind::MovieBitmap, 563, 32, 0, 0, kTagDigit4, kBmpDigit4, 12, 20},
    {ViewKind::MovieBitmap, 577, 26, 0, 0, kTagLamps, kBmpLamps, 8, 32},
    {ViewKind::MovieBitmap, 341, 59, 0, 0, kTagBypassLamp, kBmpBypassLamp, 2, 11},
    {ViewKind::MovieBitmap, 786, 61, 0, 0, kTagOscLamp, kBmpOscLamp, 101, 10},
    {ViewKind::AccelKnob, 109, 25, 0, 0, param::kInput, kBmpInput, 101, 35},
    {ViewKind::AccelKnob, 154, 25, 0, 0, param::kOutput, kBmpOutput, 101, 35},
    {ViewKind::AccelKnob, 200, 25, 0, 0, param::kFbck, kBmpFbck, 101, 35},
    {ViewKind::AccelKnob, 352, 25, 0, 0, param::kMix, kBmpMix, 101, 35},
    {ViewKind::AccelKnob, 616, 25, 0, 0, param::kManVCO, kBmpManVCO, 101, 35},
    {ViewKind::AccelKnob, 661, 25, 0, 0, param::kDepth, kBmpDepth, 101, 36},
    {ViewKind::OnOffButton, 247, 44, 0, 0, param::kHiCut, kBmpHiCut, 2, 26},
    {ViewKind::AccelKnob, 706, 25, 0, 0, param::kWaveform, kBmpWaveform, 101, 36},
    {ViewKind::AccelKnob, 752, 25, 0, 0, param::kRate, kBmpRate, 101, 36},
    {ViewKind::OnOffButton, 276, 44, 0, 0, param::kFbInv, kBmpFbInv, 2, 26},
    {ViewKind::OnOffButton, 306, 44, 0, 0, param::kDlyInv, kBmpDlyInv, 2, 26},
    {ViewKind::OnOffButton, 399, 44, 0, 0, param::kRptInf, kBmpRptInf, 2, 26},
    {ViewKind::OnOffButton, 74, 45, 0, 0, param::kDlyx2, kBmpDlyx2, 2, 20},
    {ViewKind::OnOffButton, 818, 45, 0, 0, param::kPower, kBmpPower, 2, 20},
    {ViewKind::ModeSwitch, 457, 23, 0, 0, param::kDlyClk, kBmpModeSwitch, 2, 10},
    {ViewKind::StepButton, 431, 33, 0, 0, kTagNumStepper, kBmpStepDown, 2, 26},
    {ViewKind::StepButton, 470, 33, 0, 0, kTagDenStepper, kBmpStepUp, 2, 26},
    {ViewKind::MovieBitmap, 41, 21, 0, 0, kTagMeter, kBmpMeter, 21, 43},
    {ViewKind::DragStrip, 458, 34, 470, 59, kTagDelayStrip, kNoBitmap, 0, 0},
    {ViewKind::DragStrip, 505, 27, 591, 57, kTagTempoStrip, kNoBitmap, 0, 0},
    {ViewKind::SplashScreen, 806, 15, 867, 39, kTagAbout, kBmpRearPanel, 1, 85},
}};

// Where the about screen shows the rear-panel picture.
inline constexpr int kAboutDisplay[4] = {0, 0, 870, 85};
// The mode switch's positions.
inline constexpr int kModeSwitchPositions = 2;

inline constexpr const BitmapSpec* findBitmapSpec(int id) {
    for (const BitmapSpec& shape : kBitmapSpecs)
        if (shape.id == id) return &shape;
    return nullptr;
}

}  // namespace corvane
