#include "plugin/engine/text_format.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace textformat {

void decimalText(float value, char* text) {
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

void dbText(float gain, char* text) {
    if (gain <= 0.0f) {
        std::strcpy(text, "  -oo   ");
        return;
    }
    decimalText(static_cast<float>(20.0 * std::log10(static_cast<double>(gain))), text);
}

void integerText(int n, char* text) {
    if (n >= 100000000) {
        std::strcpy(text, " Huge!  ");
        return;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", n);
    buffer[8] = '\0';
    std::strcpy(text, buffer);
}

}  // namespace textformat
