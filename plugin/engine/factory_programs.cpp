/*
 * Builds the factory program bank from one constant table, where each row pairs a name with one
 * normalised value per parameter, in the column order listed above the table. factoryPrograms
 * copies every row into a ProgramBank. The bank is value-initialised first, so each name buffer
 * starts zeroed. Because at most the buffer's size minus one characters are copied, the last byte
 * stays zero: a name always ends in a terminator, and a longer name is cut short.
 */
#include "plugin/engine/factory_programs.h"

#include <cstring>

namespace corvane {

namespace {

// One program as the table writes it. A row that lists fewer than param::kNumParams values leaves
// the rest zero through aggregate initialisation.
struct FactoryRow {
    const char* name;
    float values[param::kNumParams];
};

// Decimal constants are written as float literals (the float nearest the
// decimal); 5/12 and 2/3 are the floats of these doubles.
constexpr float kFiveTwelfths = static_cast<float>(0.4166666666666667);
constexpr float kTwoThirds = static_cast<float>(0.6666666666666666);

// Input Output Mix DlyTime Dlyx2 DlyInv Fbck HiCut FbInv ManVCO Depth Waveform Rate RptInf Power Dly<>Clk Num Den
constexpr FactoryRow kFactoryTable[kNumPrograms] = {
    {"wiper", {0.786f, 0.3885f, 0.5f, 0.000344f, 0, 1, 0.9975f, 1, 0, 0.5f, 0.5965f, 0, 0, 0, 1, 0, 0, 0}},
    {"8th fast tape",
     {0.5f, 0.5f, 0.324497f, 0.000094f, 0, 0, 0.404367f, 0, 0, 0.5f, 0, 0.5f, 0, 0, 1, 1, 0, kFiveTwelfths}},
    {"didgee", {0.5f, 0.5f, 0.5f, 0.002531f, 0, 1, 0.9515f, 1, 1, 0.1895f, 0, 0.5f, 0.514f, 0, 1, 0, 0, 0}},
    {"dotted 8th slow tape",
     {0.604228f, 0.423066f, 0.407912f, 0.00007f, 1, 0, 0.565557f, 1, 0, 0.5f, 0, 0.5f, 0, 0, 1, 1, 0.25f, 0.75f}},
    {"light flanger",
     {0.5f, 0.5f, 0.490091f, 0.000344f, 0, 1, 0, 0, 0, 0.761633f, 0.811078f, 0, 0.138538f, 0, 1, 0, 0, 0}},
    {"wow tape",
     {0.622706f, 0.479528f, 0.459736f, 0.053856f, 0, 0, 0.53191f, 1, 0, 0.5f, 0.1f, 0.31f, 0.5f, 0, 1, 0, 0, 0}},
    {"16th downsampled", {0.5f, 0.5f, 0.4f, 0.000094f, 0, 0, 0.48f, 0, 0, 1, 0, 0.5f, 0, 0, 1, 1, 0, kTwoThirds}},
    {"doubler",
     {0.5f, 0.584263f, 0.404367f, 0.002481f, 1, 0, 0, 0, 0, 0.5f, 0.486754f, 0.436657f, 0.098389f, 0, 1, 0, 0, 0}},
    {"running up",
     {0.5f, 0.5f, 0.324497f, 0.000094f, 0, 0, 0.5f, 0, 0, 0.5f, 0.75f, 0.5f, 0, 0, 1, 1, 0, kFiveTwelfths}},
    {"deep flanger",
     {0.5f, 0.5f, 0.490091f, 0.000344f, 0, 1, 0.921294f, 0, 1, 0.761633f, 0.811078f, 0, 0.138538f, 0, 1, 0, 0, 0}},
    {"lezlie",
     {0.5f, 0.523482f, 0.5f, 0.000344f, 0, 0, 0.431722f, 1, 0, 0.840741f, 0.633435f, 0.133435f, 0.964954f, 0, 1, 0, 0,
      0}},
    {"fourforty fast",
     {0.622706f, 0.479528f, 0.379736f, 0.053856f, 0, 0, 0.53191f, 1, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0}},
    {"vocoder",
     {0.5f, 0.474248f, 0.5f, 0.002143f, 0, 1, 0.869564f, 0, 1, 0.5f, 0.150375f, 0.5f, 0.932633f, 0, 1, 0, 0, 0}},
    {"fourforty slow",
     {0.624045f, 0.436143f, 0.379736f, 0.053856f, 1, 0, 0.398243f, 1, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0}},
    {"driven crazy", {0.891268f, 0.343935f, 0.973056f, 0.000344f, 0, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0, 0, 1, 0, 0, 0}},
    {"16th slapback", {0.604228f, 0.5f, 0.407912f, 0.019531f, 1, 0, 0, 1, 0, 0.5f, 0, 0.5f, 0, 0, 1, 1, 0, 0.75f}},
};

}  // namespace

ProgramBank factoryPrograms() {
    ProgramBank bank{};
    for (int p = 0; p < kNumPrograms; ++p) {
        std::strncpy(bank[p].name, kFactoryTable[p].name, sizeof bank[p].name - 1);
        // Values are copied exactly as written; nothing here limits them to 0..1 or checks that
        // switch columns hold 0 or 1.
        for (int i = 0; i < param::kNumParams; ++i) bank[p].values[i] = kFactoryTable[p].values[i];
    }
    return bank;
}

}  // namespace corvane
