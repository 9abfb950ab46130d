// Two double-precision library functions whose results the audio path rounds
// to float at once, computed faster with bit-identical float results:
//
//   power(x) == static_cast<float>(std::pow(static_cast<double>(x), 0.30000001192092896))
//   sine(x)  == static_cast<float>(std::sin(static_cast<double>(x)))
//
// for every float x, on every platform, compared with that platform's library.
//
// How: a table-and-polynomial approximation A of the true value T in double,
// with a derived bound |A - T| <= 2^-46 |T| (derivations below). Assume the
// library's double result L is within 2^-41 |T| of T (thousands of double
// ulps; C libraries are accurate to about one). Then |L - A| < 2^-40 |A|, so L
// lies in [A - 2^-40 |A|, A + 2^-40 |A|]. When both ends of that interval round
// to the same float, L rounds to it too (rounding to float is monotone, also
// with flush-to-zero), and that float is returned. Otherwise — about once in
// 2^15 arguments — the library is called. Computing the ends rounds them
// inward by at most 2^-53 |A|, which the slack between 2^-41 + 2^-46 and 2^-40
// covers. Arguments outside the approximations' domains (NaN, infinities,
// negative powers, sines beyond |x| = pi) go to the library directly.
//
// Assumptions: the double rounding mode is round-to-nearest (never changed
// here); double arithmetic is IEEE binary64 without extended precision (SSE2
// on 32-bit x86, see the top-level build flags). bench/exact_float_math_check
// proves the identity on every float of both domains.
//
// Pure functions of constant tables computed at compile time: any thread, no
// allocation, no state.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace exact_float_math {

// The envelope's exponent: the float 0.3 taken as a double.
inline constexpr double kPowerExponent = 0.30000001192092896;

// The library evaluations the fast paths reproduce (and fall back to).
float libraryPower(float x);
float librarySine(float x);

namespace detail {

// Half-width of the accepted interval, relative to the approximation.
inline constexpr double kMargin = 0x1p-40;

inline constexpr double kLn2 = 0.6931471805599453;
inline constexpr double kPiHi = 3.141592653589793;         // pi rounded to double
inline constexpr double kPiLo = 1.2246467991473532e-16;    // pi - kPiHi
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPiFloat = 3.1415927410125732;     // the float nearest pi
inline constexpr double kRoundingShift = 0x1.8p52;         // adding it rounds to an integer

inline constexpr int kLogTableBits = 7;     // log table: 128 mantissa intervals
inline constexpr int kExpTableSize = 64;    // exp2 table: steps of 1/64
inline constexpr int kSineTableSize = 102;  // sine/cosine table: 0 .. 101/64 (past pi/2)

// Series evaluated at compile time; every term is summed until it no longer
// changes the result, so each table entry is within a few ulps of its value.
constexpr double expSeries(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 40; ++k) sum += term *= x / k;
    return sum;
}
// ln(c) = 2 atanh((c - 1)/(c + 1)), all terms positive for c >= 1.
constexpr double logSeries(double c) {
    const double u = (c - 1.0) / (c + 1.0), u2 = u * u;
    double sum = 0.0, power = u;
    for (int k = 1; k < 80; k += 2, power *= u2) sum += power / k;
    return 2.0 * sum;
}
constexpr double sinSeries(double x) {
    double sum = x, term = x;
    for (int k = 2; k < 40; k += 2) sum += term *= -x * x / (k * (k + 1));
    return sum;
}
constexpr double cosSeries(double x) {
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 40; k += 2) sum += term *= -x * x / (k * (k + 1));
    return sum;
}

struct Tables {
    // Log: interval i of the mantissa [1, 2) has centre c_i = 1 + (i + 1/2)/128.
    std::array<double, 1 << kLogTableBits> inverseCentre{}, logCentre{};
    std::array<double, kExpTableSize> exp2Step{};                 // 2^(j/64)
    std::array<double, kSineTableSize> sineKnot{}, cosineKnot{};  // sin(j/64), cos(j/64)
};

constexpr Tables makeTables() {
    Tables t;
    for (int i = 0; i < (1 << kLogTableBits); ++i) {
        const double centre = 1.0 + (i + 0.5) / (1 << kLogTableBits);
        t.inverseCentre[i] = 1.0 / centre;
        t.logCentre[i] = logSeries(centre);
    }
    for (int j = 0; j < kExpTableSize; ++j) t.exp2Step[j] = expSeries(j * kLn2 / kExpTableSize);
    for (int j = 0; j < kSineTableSize; ++j) {
        t.sineKnot[j] = sinSeries(j / 64.0);
        t.cosineKnot[j] = cosSeries(j / 64.0);
    }
    return t;
}

inline constexpr Tables kTables = makeTables();

// The float all of [a - margin, a + margin] rounds to, if there is one.
inline bool roundsUnambiguously(double a, float& result) {
    const double margin = (a < 0.0 ? -a : a) * kMargin;
    const float low = static_cast<float>(a - margin);
    result = static_cast<float>(a + margin);
    return low == result;
}

// x^kPowerExponent for a positive finite double x.
//
// x = 2^E m with 1 <= m < 2; m lies in table interval i with centre c, and
// ln m = ln c + ln(1 + r) with r = (m - c)/c, |r| <= 2^-8. m - c is exact.
// Error of ln m, absolute: table entry <= 2^-51; series truncated after r^5,
// <= |r|^6/6 /(1 - |r|) < 2^-50.5; rounding of r and of the series < 2^-57;
// sum < 2^-54. Total < 2^-49.6.
// z = p E + (p/ln 2) ln m: p E is exact (p has 24 significant bits, E at most
// 9), the second term (< 0.3) adds < 0.44 * 2^-49.6 + 2^-53 < 2^-50.5, the sum
// (|z| < 45) rounds by <= 2^-48. So |z - p log2 x| < 2^-47.6.
// 2^z = 2^n 2^(j/64) e^g with z = n + j/64 + f, |f| <= 1/128 (f exact), g = f ln 2,
// |g| < 2^-7.5: the series truncated after g^5 errs by < g^6/700 < 2^-54;
// its rounding < 2^-52; the table entry < 2^-50; the product rounds by 2^-53.
// Relative error of the result: ln 2 * 2^-47.6 + 2^-50 + 2^-52 + 2^-53 + 2^-54
// < 2^-47.3, well inside the 2^-46 the check assumes.
inline double powerApproximation(double x) {
    constexpr double p = kPowerExponent;
    constexpr double pOverLn2 = kPowerExponent / kLn2;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int exponent = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int i = static_cast<int>(fraction >> (52 - kLogTableBits));
    const double m = std::bit_cast<double>(fraction | std::bit_cast<std::uint64_t>(1.0));
    const double centre = 1.0 + (i + 0.5) / (1 << kLogTableBits);
    const double r = (m - centre) * kTables.inverseCentre[i];
    const double log1pR = r * (1.0 + r * (-1.0 / 2 + r * (1.0 / 3 + r * (-1.0 / 4 + r * (1.0 / 5)))));
    const double lnM = kTables.logCentre[i] + log1pR;
    const double z = p * exponent + pOverLn2 * lnM;

    const double shifted = z * kExpTableSize + kRoundingShift;
    const std::int64_t k = std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(kRoundingShift);
    const double f = z - (shifted - kRoundingShift) / kExpTableSize;
    const double g = f * kLn2;
    const double expG = 1.0 + g * (1.0 + g * (1.0 / 2 + g * (1.0 / 6 + g * (1.0 / 24 + g * (1.0 / 120)))));
    const std::int64_t n = k >> 6;  // floor(k / 64)
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(n + 1023) << 52);
    return kTables.exp2Step[static_cast<int>(k & (kExpTableSize - 1))] * expG * scale;
}

// sin x for |x| <= kPiFloat.
//
// a = |x|, and beyond pi/2, a = (pi_hi - a) + pi_lo (pi_hi - a is exact; the
// sum rounds by 2^-53 relative, and sin a' = sin a). Then a <= pi/2 (and a >=
// pi - kPiFloat > -2^-23, whose sine is that of the negative a: still right).
// a = j/64 + r with |r| <= 1/128 (plus an ulp), r exact; sin a = S C(r) + C S(r)
// with S, C = sin, cos(j/64) from the table (< 2^-50 relative / absolute).
// S(r) = r - r^3/6 + r^5/120 errs by < r^7/5040, relative < 2^-54; C(r) to r^6
// by < 2^-60; their rounding < 2^-52. j = 0: only S(r) counts, relative error
// < 2^-51. j >= 1: the terms add up to at most 3 sin a (worst at j = 1), each
// with relative error < 2^-49.5, so the sum errs by < 3 * 2^-49.5 < 2^-47.9
// relative, plus 2^-53 for the final sum and 2^-53 from the reduction:
// < 2^-47.8, inside the assumed 2^-46.
inline double sineApproximation(double x) {
    double a = x < 0.0 ? -x : x;
    if (a > kHalfPi) a = (kPiHi - a) + kPiLo;
    const int j = static_cast<int>(a * 64.0 + 0.5);
    const double r = a - j / 64.0;
    const double r2 = r * r;
    const double sinR = r + r * r2 * (-1.0 / 6 + r2 * (1.0 / 120));
    const double cosR = 1.0 + r2 * (-1.0 / 2 + r2 * (1.0 / 24 + r2 * (-1.0 / 720)));
    const double s = kTables.sineKnot[j] * cosR + kTables.cosineKnot[j] * sinR;
    return std::bit_cast<std::int64_t>(x) < 0 ? -s : s;  // odd, also at -0
}

}  // namespace detail

inline float power(float x) {
    const double d = x;
    if (d == 0.0) return 0.0f;  // pow(+-0, y) is +0 for every y > 0 that is not an odd integer
    if (d > 0.0 && d < 0x1p128) {  // positive and finite
        float result;
        if (detail::roundsUnambiguously(detail::powerApproximation(d), result)) return result;
    }
    return libraryPower(x);
}

inline float sine(float x) {
    const double d = x;
    if (d >= -detail::kPiFloat && d <= detail::kPiFloat) {
        float result;
        if (detail::roundsUnambiguously(detail::sineApproximation(d), result)) return result;
    }
    return librarySine(x);
}

}  // namespace exact_float_math
