// The parameter display texts. Every formatter writes a zero-terminated text
// into a ParameterText and never past it; a formatter that leaves the text
// empty has nothing to show, and the host's text is left alone.
#pragma once

#include <cstddef>

namespace corvane {

namespace textformat {

// Room for the longest text, a filled "dry:%d - %d:wet", with a margin.
constexpr std::size_t kParameterTextSize = 24;
using ParameterText = char[kParameterTextSize];

// Exactly 8 characters counting a leading '-' and the point: the integer
// digits, the point, then fractional digits truncated. Magnitudes above
// 99999999 (9999999 when negative) leave the text untouched.
void decimalText(float value, ParameterText& text);
// "  -oo   " for a gain of 0 or below, else the decimal text of its dB value.
void dbText(float gain, ParameterText& text);
// n in decimal cut to 8 characters, " Huge!  " from 100000000 up.
void integerText(int n, ParameterText& text);

// The texts of the parameters' values (see TextKind), each for the value it is given.
void gainText(float v, ParameterText& text);         // dB of the gain 4·v²
void mixText(float v, ParameterText& text);          // "dry", "wet" or both shares
void onOffText(float v, ParameterText& text);        // "on" unless 0
void clockModeText(float v, ParameterText& text);    // "clk" unless 0, else "dly"
void speedText(float v, ParameterText& text);        // the tape speed factor v + 0.5
void percentText(float v, ParameterText& text);      // whole percent of v
void waveformText(float v, ParameterText& text);     // the sine/envelope/square blend
void wholeNumberText(float n, ParameterText& text);  // n without decimals

}  // namespace textformat

}  // namespace corvane
