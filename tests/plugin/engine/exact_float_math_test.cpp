// The fast power and sine give the C library's float results bit for bit, and
// their approximations stay within the error bound the rounding check relies
// on (bench/exact_float_math_check covers every float; this is a sample).
#include "plugin/engine/exact_float_math.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "plugin/engine/denormal_guard.h"

namespace corvane {

namespace {

namespace efm = exact_float_math;

std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }
float floatOf(std::uint32_t b) { return std::bit_cast<float>(b); }

constexpr float kPi = 3.1415927f;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMinSubnormal = std::numeric_limits<float>::denorm_min();
constexpr float kMinNormal = std::numeric_limits<float>::min();
constexpr float kMax = std::numeric_limits<float>::max();

// Edge values: special values, the ends of both domains and of the
// subnormal range, and the knots of the approximations' tables.
std::vector<float> powerEdges() {
    std::vector<float> v = {0.0f,
                            -0.0f,
                            kMinSubnormal,
                            std::nextafter(kMinNormal, 0.0f),
                            kMinNormal,
                            1.0f,
                            std::nextafter(1.0f, 0.0f),
                            std::nextafter(1.0f, 2.0f),
                            0.5f,
                            2.0f,
                            1.0e-30f,
                            1.0e30f,
                            kMax,
                            kInf,
                            kNaN,
                            -kNaN,
                            -1.0f,
                            -kMinSubnormal,
                            -kInf};
    for (int i = 0; i <= 2048; ++i) {
        const float knot = 1.0f + static_cast<float>(i) / 2048.0f;
        for (float x : {knot, std::nextafter(knot, 0.0f), std::nextafter(knot, 2.0f)}) v.push_back(x);
    }
    return v;
}

std::vector<float> sineEdges() {
    std::vector<float> v = {0.0f,
                            kMinSubnormal,
                            kMinNormal,
                            1.0e-20f,
                            3.0e-4f,
                            kPi,
                            std::nextafter(kPi, 0.0f),
                            1.5707963f,
                            std::nextafter(1.5707963f, 0.0f),
                            std::nextafter(1.5707963f, 2.0f),
                            std::nextafter(kPi, 4.0f),
                            4.0f,
                            1.0e30f,
                            kInf,
                            kNaN};
    for (int j = 0; j <= 102; ++j) {
        const float knot = (static_cast<float>(j) + 0.5f) / 64.0f;
        for (float x : {knot, std::nextafter(knot, 0.0f), std::nextafter(knot, 2.0f)}) v.push_back(x);
    }
    for (std::size_t i = 0, n = v.size(); i < n; ++i) v.push_back(-v[i]);
    return v;
}

// A fixed-seed sample of bit patterns, spread over every exponent.
std::vector<float> sample(std::uint32_t lowestBits, std::uint32_t highestBits, bool bothSigns) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<std::uint32_t> pattern(lowestBits, highestBits);
    std::vector<float> v(1 << 21);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = floatOf(pattern(random) | (bothSigns && (i & 1) ? 0x80000000u : 0u));
    return v;
}

struct Case {
    const char* name;
    float (*fast)(float);
    float (*library)(float);
    std::vector<float> arguments;
};

void expectLibraryResults(const Case& c) {
    int differences = 0;
    for (float x : c.arguments) {
        const float got = c.fast(x), expected = c.library(x);
        if (bitsOf(got) != bitsOf(expected) && ++differences <= 5)
            ADD_FAILURE() << c.name << "(" << std::hexfloat << x << ") = " << got << ", library " << expected;
    }
    EXPECT_EQ(differences, 0) << c.name;
}

std::vector<Case> cases() {
    const std::uint32_t piBits = bitsOf(kPi);
    return {{"power edges", efm::power, efm::libraryPower, powerEdges()},
            {"power sample", efm::power, efm::libraryPower, sample(0, 0x7F7FFFFFu, false)},
            {"sine edges", efm::sine, efm::librarySine, sineEdges()},
            {"sine sample", efm::sine, efm::librarySine, sample(0, piBits, true)}};
}

TEST(ExactFloatMath, GivesTheLibrarysFloatBitForBit) {
    for (const Case& c : cases()) expectLibraryResults(c);
}

// The audio path runs with subnormals flushed; results must not differ there.
TEST(ExactFloatMath, GivesTheLibrarysFloatWithSubnormalsFlushed) {
    const DenormalGuard guard;
    for (const Case& c : cases()) expectLibraryResults(c);
}

// Without this, a broken approximation would go unnoticed: every argument
// would merely fall back to the library.
TEST(ExactFloatMath, ApproximationsStayWithinTheirBound) {
    struct Bound {
        const char* name;
        double (*approximation)(double);
        double (*library)(double);
        std::vector<float> arguments;
    };
    const Bound bounds[] = {
        {"power", [](double x) { return efm::detail::powerApproximation(static_cast<float>(x)); },
         [](double x) { return std::pow(x, efm::kPowerExponent); }, sample(bitsOf(kMinNormal), 0x7F7FFFFFu, false)},
        {"sine", efm::detail::sineApproximation, [](double x) { return std::sin(x); }, sample(0, bitsOf(kPi), true)},
    };
    for (const Bound& b : bounds) {
        double worst = 0.0;
        for (float x : b.arguments) {
            const double reference = b.library(x);
            if (reference != 0.0)
                worst = std::max(worst, std::fabs(b.approximation(x) - reference) / std::fabs(reference));
        }
        // The rounding check needs less than 2^-40. The approximations err by
        // less than 2^-46; C libraries differ in their own error (glibc's
        // functions come within 2^-49 of the approximations, the Windows
        // runtime's sine within 2^-44), hence the allowance.
        EXPECT_LT(worst, 0x1p-42) << b.name;
    }
}

}  // namespace

}  // namespace corvane
