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
// negative and subnormal powers, sines beyond |x| = pi) go to the library
// directly; the audio path flushes subnormals, so it never meets them.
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

#if defined(__SSE2__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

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

inline constexpr int kLogTableBits = 10;  // power table: 1024 mantissa intervals
inline constexpr int kFloatExponentBias = 127;
inline constexpr int kSineTableSize = 102;  // sine/cosine table: 0 .. 101/64 (past pi/2)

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
    // The power's series around the centre c of mantissa interval i, c = 1 +
    // (i + 1/2)/1024, in powers of the distance d = m - c: m^p = sum of
    // c^p C(p, k) (d/c)^k; coefficient k of interval i is powerSeries[k][i]
    // (arrays of their own: a load indexed by i needs no multiplication).
    std::array<std::array<double, 1 << kLogTableBits>, 4> powerSeries{};
    std::array<double, 256> exponentPower{};                      // 2^(p E), by the float's biased exponent
    std::array<double, kSineTableSize> sineKnot{}, cosineKnot{};  // sin(j/64), cos(j/64)
};

constexpr double centre(int i) { return 1.0 + (i + 0.5) / (1 << kLogTableBits); }

constexpr Tables makeTables() {
    Tables t;
    for (int i = 0; i < (1 << kLogTableBits); ++i) {
        const double c = centre(i), cp = expSeries(kPowerExponent * logSeries(c));
        double scale = cp;  // c^p / c^k
        for (int k = 0; k < 4; ++k, scale /= c) t.powerSeries[k][i] = scale * binomial(k);
    }
    // p E is exact: p has 24 significant bits and E at most 8.
    for (int e = 0; e < 256; ++e) t.exponentPower[e] = exp2Series(kPowerExponent * (e - kFloatExponentBias));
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

// d = m - c for the mantissa m of x in its table interval, centre c: the
// bits of m below the interval's, as 1 + f, less the first interval's centre
// (exact: both lie in [1, 2)). In the vector registers, where x is: no round
// trip through the integer ones.
inline double distanceToCentre(double x) {
    constexpr std::uint64_t kBelowInterval = (std::uint64_t{1} << (52 - kLogTableBits)) - 1;
    constexpr double kFirstCentre = 1.0 + 0.5 / (1 << kLogTableBits);
#if defined(__SSE2__) || defined(__x86_64__)
    const __m128d low = _mm_and_pd(_mm_set_sd(x), _mm_castsi128_pd(_mm_set1_epi64x(kBelowInterval)));
    return _mm_cvtsd_f64(_mm_or_pd(low, _mm_set_sd(1.0))) - kFirstCentre;
#else
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(x) & kBelowInterval) |
                                 std::bit_cast<std::uint64_t>(1.0)) -
           kFirstCentre;
#endif
}

// x^p (p = kPowerExponent) for a positive finite normal float x.
//
// x = 2^E m with 1 <= m < 2; the exponent and the interval i of m come from
// the float's bits, m from the double's, side by side, so that the table
// loads and d are ready about together. x^p = 2^(p E) c^p (1 + r)^p with
// r = d/c, |r| <= 2^-11, d exact. The binomial series to r^3 leaves out less
// than |C(p, 4)| r^4 / (1 - r) < 0.041 * 2^-44 < 2^-48.6. With e = 2^(p E) and
// a_k = c^p C(p, k) / c^k:
//   A = (e a0 + (e d) a1) + (e d^2) (a2 + a3 d)
// e and a0 = c^p are within 2^-50 relative each, their product rounds by
// 2^-53. The other terms are below 0.3 * 2^-11 of the first; their relative
// errors (< 2^-48: a few ulps of the tables' a_k, their products and sum)
// count at that weight, < 2^-60. The two sums round by 2^-53 each. Relative
// error of A: < 2^-50 + 2^-50 + 2^-53 + 2^-60 + 2^-52 + 2^-48.6 < 2^-47.5,
// inside the 2^-46 the check assumes. After the table loads, the result waits
// for four operations.
inline double powerApproximation(float x) {
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(x);
    const double e = kTables.exponentPower[bits >> 23];
    const std::uint32_t i = (bits >> (23 - kLogTableBits)) & ((1u << kLogTableBits) - 1);
    const auto& c = kTables.powerSeries;
    const double d = distanceToCentre(x);
    const double d2 = d * d;
    const double ed = e * d, ed2 = e * d2;
    return (e * c[0][i] + ed * c[1][i]) + ed2 * (c[2][i] + c[3][i] * d);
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
    if (x == 0.0f) return 0.0f;  // pow(+-0, y) is +0 for every y > 0 that is not an odd integer
    if (x >= 0x1p-126f && x <= 0x1.fffffep127f) [[likely]] {  // positive, normal and finite
        float result;
        if (detail::roundsUnambiguously(detail::powerApproximation(x), result)) [[likely]]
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
