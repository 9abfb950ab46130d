// The fixed-width number texts of the parameter displays.
#pragma once

namespace textformat {

// Exactly 8 characters counting a leading '-' and the point: the integer
// digits, the point, then fractional digits truncated. Magnitudes above
// 99999999 (9999999 when negative) leave the text untouched.
void decimalText(float value, char* text);
// "  -oo   " for a gain of 0 or below, else the decimal text of its dB value.
void dbText(float gain, char* text);
// n in decimal cut to 8 characters, " Huge!  " from 100000000 up.
void integerText(int n, char* text);

}  // namespace textformat
