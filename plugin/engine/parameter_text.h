// A parameter's display text for any normalised value, and the value for a
// text: what a host shows in its own parameter lists and what the user types
// there. The texts are the effect's display texts exactly (getParameterDisplay
// of the VST 2 build answers formatParameterValue of the current value).
//
// Any thread: pure functions of their arguments.
#pragma once

#include <string_view>

#include "plugin/engine/text_format.h"

namespace corvane {

// The display text the effect shows when parameter `index` holds `normalised`
// (as a host sends it, limited to 0..1; a switch reads as on from 0.5 up).
// False, with the text empty, for an unknown index or a value without a text.
bool formatParameterValue(int index, float normalised, textformat::ParameterText& text);

// The normalised value for a text: a display text, or what a user types in
// its place (a number in the displayed unit, with or without the unit, "-oo"
// or "-inf" for silence, "on"/"off", "dly"/"clk", a note value of Num or Den).
// The value is the first of the values showing the same text, so that
// formatParameterValue(parse(text)) gives the text back and parsing that
// again gives the same value. Typed numbers between two texts take the text
// at or above them; numbers beyond the range take its end. False, with
// `normalised` untouched, for text that names no value of the parameter.
bool parseParameterValue(int index, std::string_view text, float& normalised);

}  // namespace corvane
