#include "plugin/engine/text_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace corvane {

namespace textformat {

namespace {

void copyText(const char* word, ParameterText& text) { std::snprintf(text, sizeof text, "%s", word); }

// Truncation toward zero, as the displays want it. The engine only shows
// values far inside int's range; anything else a caller hands in (huge, NaN)
// is held to +-1e9 (NaN gives 0) so the conversion and the sums after it stay
// defined.
int truncated(float x) {
    if (!(x == x)) return 0;
    constexpr float kLimit = 1e9f;
    return static_cast<int>(x > kLimit ? kLimit : x < -kLimit ? -kLimit : x);
}

}  // namespace

void decimalText(float value, ParameterText& text) {
    constexpr int kWidth = 8;
    const bool negative = value < 0.0f;
    // Every float converts exactly to double, and the digit loop below stays
    // exact in double, so the fraction is truncated, never rounded.
    double magnitude = std::fabs(static_cast<double>(value));
    if (!(magnitude <= (negative ? 9999999.0 : 99999999.0))) return;
    const double whole = std::floor(magnitude);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    int length = 0;
    if (negative) text[length++] = '-';
    for (const char* d = digits; *d; ++d) text[length++] = *d;
    text[length++] = '.';
    double fraction = magnitude - whole;
    while (length < kWidth) {
        fraction *= 10.0;
        const double digit = std::floor(fraction);
        fraction -= digit;
        text[length++] = static_cast<char>('0' + static_cast<int>(digit));
    }
    text[length] = '\0';
}

void dbText(float gain, ParameterText& text) {
    if (gain <= 0.0f) {
        copyText("  -oo   ", text);
        return;
    }
    decimalText(static_cast<float>(20.0 * std::log10(static_cast<double>(gain))), text);
}

void integerText(int n, ParameterText& text) {
    if (n >= 100000000) {
        copyText(" Huge!  ", text);
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    buffer[8] = '\0';
    copyText(buffer, text);
}

void gainText(float v, ParameterText& text) { dbText(v * v * 4.0f, text); }

void mixText(float v, ParameterText& text) {
    const int dry = truncated((1.0f - v) * 100.0f);
    if (dry == 100)
        copyText("dry", text);
    else if (dry == 0)
        copyText("wet", text);
    else
        std::snprintf(text, sizeof text, "dry:%d - %d:wet", dry, 100 - dry);
}

void onOffText(float v, ParameterText& text) { copyText(v != 0.0f ? "on" : "off", text); }

void clockModeText(float v, ParameterText& text) { copyText(v != 0.0f ? "clk" : "dly", text); }

void speedText(float v, ParameterText& text) { decimalText(v + 0.5f, text); }

void percentText(float v, ParameterText& text) { integerText(truncated(v * 100.0f), text); }

void waveformText(float v, ParameterText& text) {
    if (v == 0.0f)
        copyText("sin", text);
    else if (v > 0.0f && v < 0.5f)
        std::snprintf(text, sizeof text, "sin:%d - %d:env", static_cast<int>(100.0f - 200.0f * v),
                      static_cast<int>(200.0f * v));
    else if (v == 0.5f)
        copyText("env", text);
    else if (v > 0.5f && v < 1.0f)
        std::snprintf(text, sizeof text, "env:%d <> %d:sqr", static_cast<int>(200.0f - 200.0f * v),
                      static_cast<int>(200.0f * v - 100.0f));
    else if (v >= 1.0f)
        copyText("sqr", text);
}

void wholeNumberText(float n, ParameterText& text) { std::snprintf(text, sizeof text, "%.0f", static_cast<double>(n)); }

}  // namespace textformat

}  // namespace corvane
