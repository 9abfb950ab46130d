/*
 * Checks that the parameter formatter and parser agree. The text of each evenly spaced value must
 * parse back to a value whose text matches. In each program, the engine's display text must equal
 * the formatter's text of its current value. Typed entries with units, aliases and out-of-range
 * numbers must land on the expected shown text, and texts naming no value must be refused without
 * touching the output.
 */
#include "plugin/engine/parameter_text.h"

#include <string>

#include <gtest/gtest.h>

#include "plugin/engine/corvane_engine.h"
#include "plugin/engine/parameters.h"

namespace corvane {

namespace {

// ParameterText is turned into a std::string so that EXPECT_EQ compares the characters, not buffer
// addresses.
std::string textOf(int index, float v) {
    textformat::ParameterText text;
    formatParameterValue(index, v, text);
    return text;
}

// What hosts check: s = text(x), y = parse(s); text(y) == s and
// parse(text(y)) == y, at evenly spaced values of every parameter.
TEST(ParameterTextTest, TextsRoundTripAtEvenlySpacedValues) {
    for (int index = 0; index < param::kNumParams; ++index) {
        // k from 0 to 100 gives 101 values, 0.00 to 1.00 in steps of 0.01.
        for (int k = 0; k <= 100; ++k) {
            const float x = static_cast<float>(k) / 100.0f;
            const std::string s = textOf(index, x);
            ASSERT_FALSE(s.empty()) << kParameters[index].name << " at " << x;
            float y = -1.0f;
            ASSERT_TRUE(parseParameterValue(index, s, y)) << kParameters[index].name << " \"" << s << "\"";
            // The parsed value need not equal x, since the text rounds; the checks ask only that
            // text and value settle after one round: text(y) repeats s, and parsing it again gives
            // y exactly.
            EXPECT_EQ(textOf(index, y), s) << kParameters[index].name << " at " << x;
            float again = -1.0f;
            ASSERT_TRUE(parseParameterValue(index, textOf(index, y), again));
            EXPECT_EQ(again, y) << kParameters[index].name << " \"" << s << "\"";
        }
    }
}

// The engine's display text of its current value is the text of that value.
TEST(ParameterTextTest, EngineShowsTheTextOfItsValue) {
    EngineHost host;
    CorvaneEngine engine(host);
    // The engine is initialised once, then each program is loaded in turn and every parameter's
    // shown text compared.
    engine.initialise();
    for (int program = 0; program < kNumPrograms; ++program) {
        engine.setProgram(program);
        for (int index = 0; index < param::kNumParams; ++index) {
            textformat::ParameterText shown;
            engine.parameterText(index, shown);
            EXPECT_EQ(textOf(index, engine.getParameter(index)), shown)
                << "program " << program << ", " << kParameters[index].name;
        }
    }
}

TEST(ParameterTextTest, TypedEntries) {
    struct Case {
        int index;
        const char* typed;
        const char* shown;  // the text of the parsed value
    } cases[] = {
        {param::kInput, "0", "0.000000"},
        {param::kInput, "0 dB", "0.000000"},
        {param::kInput, "+3", "3.000000"},
        {param::kInput, "-oo", "  -oo   "},
        {param::kInput, "-inf", "  -oo   "},
        {param::kInput, "40", "12.04119"},  // beyond the range: its end
        {param::kFbck, "-6", "-6.00000"},
        {param::kMix, "dry", "dry"},
        {param::kMix, "wet", "wet"},
        {param::kMix, "dry:70 - 30:wet", "dry:70 - 30:wet"},
        {param::kMix, "25%", "dry:75 - 25:wet"},
        {param::kDlyTime, "500", "500"},
        {param::kDlyTime, "500 ms", "500"},
        {param::kDlyTime, "499.2", "500"},
        {param::kDlyTime, "9000", "3200"},
        {param::kDlyTime, "-5", "0"},
        {param::kManVCO, "1.25x", "1.250000"},
        {param::kDepth, "40", "40"},
        {param::kWaveform, "sin", "sin"},
        {param::kWaveform, "env", "env"},
        {param::kWaveform, "sqr", "sqr"},
        {param::kWaveform, "sin:60 - 40:env", "sin:60 - 40:env"},
        {param::kWaveform, "env:39 <> 60:sqr", "env:39 <> 60:sqr"},
        {param::kRate, "1 Hz", "1.000000"},
        {param::kHiCut, "on", "on"},
        {param::kHiCut, "0", "off"},
        {param::kDlyClk, "clk", "clk"},
        {param::kNum, "5", "5"},
        {param::kDen, "16", "16"},
        {param::kDen, "10", "8"},  // the nearest note value, the first of two
    };
    // Each typed text must parse; the value it yields is then formatted, so units, aliases and
    // out-of-range entries are judged by what the display would show: "40" for Input shows the
    // range's end, and "9000" for DlyTime shows 3200.
    for (const Case& c : cases) {
        float v = -1.0f;
        ASSERT_TRUE(parseParameterValue(c.index, c.typed, v)) << kParameters[c.index].name << " \"" << c.typed << "\"";
        EXPECT_EQ(textOf(c.index, v), c.shown) << kParameters[c.index].name << " \"" << c.typed << "\"";
    }
}

TEST(ParameterTextTest, RefusesTextsThatNameNoValue) {
    struct Case {
        int index;
        const char* typed;
    } cases[] = {{param::kInput, ""},
                 {param::kInput, "loud"},
                 {param::kInput, "3 dBx"},
                 {param::kMix, "dry:x - 3:wet"},
                 {param::kHiCut, "yes"},
                 {param::kDlyClk, "on"},
                 {param::kWaveform, "saw"},
                 {param::kRate, "nan"},
                 {param::kDen, "inf"},
                 {param::kNumParams, "1"},
                 {-1, "1"}};
    for (const Case& c : cases) {
        // The output starts at 0.25 and must still hold it afterwards, because a refused text
        // leaves the value alone; the cases include indices kNumParams and -1, outside the table.
        float v = 0.25f;
        EXPECT_FALSE(parseParameterValue(c.index, c.typed, v)) << c.index << " \"" << c.typed << "\"";
        EXPECT_EQ(v, 0.25f);
    }
}

}  // namespace

}  // namespace corvane
