/*
 * Checks the formatters that write a parameter's text into a ParameterText buffer: decimals
 * truncated to a fixed width, decibels with a text for minus infinity at or below zero gain, and
 * integers with an overflow text past eight digits.
 */
#include "plugin/engine/text_format.h"

#include <string>

#include <gtest/gtest.h>

namespace corvane {

namespace {

// The buffer is seeded with "untouched", so a case can show that decimalText wrote nothing, as for
// 1e9 and -1e8.
std::string decimal(float v) {
    textformat::ParameterText text = "untouched";
    textformat::decimalText(v, text);
    return text;
}

// Digits are cut rather than rounded: -6.0206f is stored just below -6.0206 and reads -6.02059.
TEST(TextFormatTest, DecimalTextIsEightCharactersTruncated) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {{1.5f, "1.500000"},         {10.0f, "10.00000"}, {-6.0206f, "-6.02059"},
                 {0.0f, "0.000000"},         {0.1f, "0.100000"},  {0.68949997f, "0.689499"},
                 {1234567.0f, "1234567."},   {-1.0f, "-1.00000"}, {12345678.0f, "12345678."},
                 {-9999999.0f, "-9999999."}, {1e9f, "untouched"}, {-1e8f, "untouched"}};
    for (const auto& c : cases) EXPECT_EQ(decimal(c.value), c.text) << c.value;
}

TEST(TextFormatTest, DbAndIntegerTexts) {
    textformat::ParameterText text;
    textformat::dbText(0.0f, text);
    EXPECT_STREQ(text, "  -oo   ");
    textformat::dbText(-1.0f, text);
    EXPECT_STREQ(text, "  -oo   ");
    textformat::dbText(1.0f, text);
    EXPECT_STREQ(text, "0.000000");
    textformat::integerText(3200, text);
    EXPECT_STREQ(text, "3200");
    textformat::integerText(99999999, text);
    EXPECT_STREQ(text, "99999999");
    // One past eight digits gives the overflow text instead of the number.
    textformat::integerText(100000000, text);
    EXPECT_STREQ(text, " Huge!  ");
}

}  // namespace

}  // namespace corvane
