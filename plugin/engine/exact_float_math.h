// Two double-precision library functions whose results the audio path rounds
// to float at once, computed faster with bit-identical float results:
//
//   power(x) == static_cast<float>(std::pow(static_cast<double>(x), 0.30000001192092896))
//   sine(x)  == static_cast<float>(std::sin(static_cast<double>(x)))
//
// for every float x, on every platform, compared with that platform's library.
//
// How: a table-and-series approximation A of the true value T in double,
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

namespace corvane {

namespace exact_float_math {

// The envelope's exponent: the float 0.3 taken as a double.
inline constexpr double kPowerExponent = 0.30000001192092896;

// The library evaluations the fast versions reproduce (and fall back to).
// Pure: they write no memory, so a loop may keep values in registers across
// the calls. Out of line and cold: the fast versions need them rarely.
[[gnu::pure, gnu::cold]] float libraryPower(float x);
[[gnu::pure, gnu::cold]] float librarySine(float x);

// The fast versions: equal to the library's for every float x (defined
// below, inline, so that the audio path's loop calls nothing in the common case).
inline float power(float x);
inline float sine(float x);

namespace detail {

// Half-width of the accepted interval, relative to the approximation.
inline constexpr double kMargin = 0x1p-40;

inline constexpr double kLn2 = 0.6931471805599453;
inline constexpr double kPiHi = 3.141592653589793;       // pi rounded to double
inline constexpr double kPiLo = 1.2246467991473532e-16;  // pi - kPiHi
inline constexpr double kHalfPi = 1.5707963267948966;
inline constexpr double kPiFloat = 3.1415927410125732;  // the float nearest pi
inline constexpr double kRoundingShift = 0x1.8p52;      // adding it rounds to an integer

inline constexpr int kLogTableBits = 7;       // power table: 128 mantissa intervals
inline constexpr int kLowestExponent = -149;  // of a float, as a double (subnormals included)
inline constexpr int kExponentCount = 277;    // -149 .. 127
inline constexpr int kSineTableSize = 102;    // sine/cosine table: 0 .. 101/64 (past pi/2)

// Series evaluated at compile time; each table entry ends up within a few ulps.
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
// 2^y = 2^n e^(f ln 2) with n = floor(y); scaling by 2^n is exact.
constexpr double exp2Series(double y) {
    int n = 0;
    while (y - n >= 1.0) ++n;
    while (y - n < 0.0) --n;
    double result = expSeries((y - n) * kLn2);
    for (; n > 0; --n) result *= 2.0;
    for (; n < 0; ++n) result *= 0.5;
    return result;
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
// The binomial series of (1 + r)^p: coefficient k is p (p - 1) ... (p - k + 1) / k!.
constexpr double binomial(int k) {
    double c = 1.0;
    for (int i = 0; i < k; ++i) c = c * (kPowerExponent - i) / (i + 1);
    return c;
}

struct Tables {
    // Interval i of the mantissa [1, 2) has centre c_i = 1 + (i + 1/2)/128.
    std::array<double, 1 << kLogTableBits> centre{}, inverseCentre{}, centrePower{};  // c_i, 1/c_i, c_i^p
    std::array<double, kExponentCount> exponentPower{};                               // 2^(p E)
    std::array<double, kSineTableSize> sineKnot{}, cosineKnot{};                      // sin(j/64), cos(j/64)
};

constexpr double centre(int i) { return 1.0 + (i + 0.5) / (1 << kLogTableBits); }

constexpr Tables makeTables() {
    Tables t;
    for (int i = 0; i < (1 << kLogTableBits); ++i) {
        t.centre[i] = centre(i);
        t.inverseCentre[i] = 1.0 / centre(i);
        t.centrePower[i] = expSeries(kPowerExponent * logSeries(centre(i)));
    }
    // p E is exact: p has 24 significant bits and E at most 8.
    for (int e = 0; e < kExponentCount; ++e) t.exponentPower[e] = exp2Series(kPowerExponent * (e + kLowestExponent));
    for (int j = 0; j < kSineTableSize; ++j) {
        t.sineKnot[j] = sinSeries(j / 64.0);
        t.cosineKnot[j] = cosSeries(j / 64.0);
    }
    return t;
}

inline constexpr Tables kTables = makeTables();

// a rounded to float, if every value within the margin around a rounds to the
// same float. The result depends on a alone, so it is ready before the check.
inline bool roundsUnambiguously(double a, float& result) {
    const double margin = (a < 0.0 ? -a : a) * kMargin;
    result = static_cast<float>(a);
    return static_cast<float>(a - margin) == static_cast<float>(a + margin);
}

// x^p (p = kPowerExponent) for a positive finite double x.
//
// x = 2^E m with 1 <= m < 2; m lies in table interval i with centre c, and
// x^p = 2^(p E) c^p (1 + r)^p with r = (m - c)/c, |r| <= 2^-8 (m - c is exact;
// r has a relative rounding error of 2^-52, which moves the result by less
// than p 2^-60). The two table entries are within 2^-50 relative each. The
// binomial series to r^5 leaves out less than |C(p, 6)| r^6 / (1 - r) <
// 0.024 * 2^-48 < 2^-53.3 (later coefficients shrink); its evaluation rounds by
// less than 2^-52, the two products by 2^-53 each. Relative error of the
// result: < 2^-50 + 2^-50 + 2^-52 + 2^-53.3 + 2^-52 < 2^-48.3, inside the 2^-46
// the check assumes.
inline double powerApproximation(double x) {
    constexpr double b1 = binomial(1), b2 = binomial(2), b3 = binomial(3), b4 = binomial(4), b5 = binomial(5);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int exponent = static_cast<int>(bits >> 52) - 1023;
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    const int i = static_cast<int>(fraction >> (52 - kLogTableBits));
    const double m = std::bit_cast<double>(fraction | std::bit_cast<std::uint64_t>(1.0));
    const double r =
        (m - kTables.centre[i]) * kTables.inverseCentre[i];  // the centre from the table: a load is quicker
    const double r2 = r * r;
    const double series = (1.0 + b1 * r) + r2 * ((b2 + b3 * r) + r2 * (b4 + b5 * r));
    return kTables.exponentPower[exponent - kLowestExponent] * kTables.centrePower[i] * series;
}

// sin x for |x| <= kPiFloat.
//
// a = |x|, and beyond pi/2, a = (pi_hi - a) + pi_lo (pi_hi - a is exact; the
// sum rounds by 2^-53 relative, and sin a' = sin a). Then a <= pi/2 (and a >=
// pi - kPiFloat > -2^-23, whose sine is that of the negative a: still right).
// a = j/64 + r with |r| <= 1/128, r exact; sin a = S C(r) + C S(r) with S, C =
// sin, cos(j/64) from the table (< 2^-50 relative / absolute). S(r) = r - r^3/6
// + r^5/120 errs by < r^7/5040, relative < 2^-54; C(r) to r^6 by < 2^-60;
// their rounding < 2^-52. j = 0: only S(r) counts, relative error < 2^-51.
// j >= 1: the terms add up to at most 3 sin a (worst at j = 1), each with
// relative error < 2^-49.5, so the sum errs by < 3 * 2^-49.5 < 2^-47.9
// relative, plus 2^-53 for the final sum and 2^-53 from the reduction:
// < 2^-47.8, inside the assumed 2^-46.
inline double sineApproximation(double x) {
    double a = x < 0.0 ? -x : x;
    if (a > kHalfPi) a = (kPiHi - a) + kPiLo;
    const double shifted = a * 64.0 + kRoundingShift;
    const int j = static_cast<int>(std::bit_cast<std::int64_t>(shifted) - std::bit_cast<std::int64_t>(kRoundingShift));
    const double r = a - (shifted - kRoundingShift) * (1.0 / 64);
    const double r2 = r * r, r4 = r2 * r2;
    const double sinR = r + (r * r2) * (-1.0 / 6 + r2 * (1.0 / 120));
    const double cosR = (1.0 - 0.5 * r2) + r4 * (1.0 / 24 - r2 * (1.0 / 720));
    const double s = kTables.sineKnot[j] * cosR + kTables.cosineKnot[j] * sinR;
    return std::bit_cast<std::int64_t>(x) < 0 ? -s : s;  // odd, also at -0
}

}  // namespace detail

inline float power(float x) {
    const double d = x;
    if (d == 0.0) return 0.0f;                // pow(+-0, y) is +0 for every y > 0 that is not an odd integer
    if (d > 0.0 && d < 0x1p128) [[likely]] {  // positive and finite
        float result;
        if (detail::roundsUnambiguously(detail::powerApproximation(d), result)) [[likely]]
            return result;
    }
    return libraryPower(x);
}

inline float sine(float x) {
    const double d = x;
    if (d >= -detail::kPiFloat && d <= detail::kPiFloat) [[likely]] {
        float result;
        if (detail::roundsUnambiguously(detail::sineApproximation(d), result)) [[likely]]
            return result;
    }
    return librarySine(x);
}

}  // namespace exact_float_math

}  // namespace corvane
