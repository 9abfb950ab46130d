// The buffer conversions between the stream's samples and the plug-in's two
// float channels: exact scaling, truncation toward zero, saturation at the
// ends of the 16-bit range, float copied bit for bit, mono as the mean.
#include "adapter/filter/sample_conversion.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ambrel::SaturatedSample;

// SaturatedSample truncates toward zero (1.9 → 1, -1.9 → -1) and clamps to 32767 and -32768,
// infinities included. NaN gives 0.
TEST(SampleConversion, SixteenBitSamplesTruncateTowardZeroAndSaturate) {
    struct Case {
        float scaled;
        std::int16_t sample;
    } const cases[] = {
        {0.0f, 0},
        {1.9f, 1},
        {-1.9f, -1},
        {32766.99f, 32766},
        {32767.0f, 32767},
        {32768.0f, 32767},
        {1e9f, 32767},
        {-32768.0f, -32768},
        {-32769.0f, -32768},
        {-1e9f, -32768},
        {std::numeric_limits<float>::infinity(), 32767},
        {-std::numeric_limits<float>::infinity(), -32768},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.sample, SaturatedSample(c.scaled)) << c.scaled;
}

TEST(SampleConversion, PcmStereoScalesByExactPowersOfTwoAndFullScaleDoesNotWrap) {
    const std::int16_t in[] = {-32768, 32767, 1, -1};
    float left[2], right[2];
    // Splitting divides by 32768, a power of two, so -32768 becomes exactly -1.0 and 32767 becomes
    // 32767/32768, with no rounding.
    ambrel::SplitPcmStereo(in, left, right, 2);
    EXPECT_EQ(-1.0f, left[0]);
    EXPECT_EQ(32767.0f / 32768.0f, right[0]);
    EXPECT_EQ(1.0f / 32768.0f, left[1]);
    EXPECT_EQ(-1.0f / 32768.0f, right[1]);

    const float outLeft[] = {1.0f, -1.0f, 2.5f};
    const float outRight[] = {-1.5f, 0.99999f, -0.00002f};
    std::int16_t out[6];
    // Joining multiplies by 32768 and saturates. Traced per frame: left 1.0 → 32768 → 32767, right
    // -1.5 → -32768; left -1.0 → -32768, right 0.99999 → 32767.67 → 32767; left 2.5 saturates to
    // 32767, right -0.00002 → -0.66 → 0.
    ambrel::JoinPcmStereo(outLeft, outRight, out, 3);
    const std::int16_t expected[] = {32767, -32768, -32768, 32767, 32767, 0};
    EXPECT_EQ(0, std::memcmp(expected, out, sizeof out));
}

TEST(SampleConversion, PcmMonoStoresEachHalfOfTheMixOnItsOwn) {
    // Unprocessed, 3 becomes 1 (first half) and then 1 + 1.5 truncated = 2.
    const std::int16_t in[] = {3, -3, 32767, -32768};
    float left[4], right[4];
    ambrel::SpreadPcmMono(in, left, right, 4);
    std::int16_t out[4];
    ambrel::MixPcmMono(left, right, out, 4);
    EXPECT_EQ(2, out[0]);
    EXPECT_EQ(-2, out[1]);
    // 32767 spreads as 16383.5 per channel. The first half truncates to 16383, then 16383 +
    // 16383.5 = 32766.5 truncates to 32766, one below the input.
    EXPECT_EQ(32766, out[2]);
    // -32768 halves exactly to -16384 per channel, so it comes back unchanged.
    EXPECT_EQ(-32768, out[3]);

    // Full scale on both channels saturates instead of wrapping to -32768.
    const float loud[] = {1.0f, -1.0f, 1.0f};
    const float louder[] = {1.0f, -1.0f, -0.5f};
    ambrel::MixPcmMono(loud, louder, out, 3);
    EXPECT_EQ(32767, out[0]);
    EXPECT_EQ(-32768, out[1]);
    // The third frame mixes half of 1.0 and half of -0.5: 0.5 - 0.25 = 0.25, and 0.25 × 32768 =
    // 8192.
    EXPECT_EQ(8192, out[2]);
}

TEST(SampleConversion, FloatStereoIsCopiedBitForBitAndMonoIsTheMean) {
    const std::uint32_t bits[] = {0x7fc12345u, 0x00000001u, 0x80000000u, 0x3f800000u};
    float in[4];
    std::memcpy(in, bits, sizeof in);
    float left[2], right[2], out[4];
    ambrel::SplitFloatStereo(in, left, right, 2);
    ambrel::JoinFloatStereo(left, right, out, 2);
    // The comparison uses memcmp, not float equality, so every bit pattern in the table must
    // survive the split and join unchanged.
    EXPECT_EQ(0, std::memcmp(bits, out, sizeof out));

    const float mono[] = {0.25f, -1.0f};
    ambrel::SpreadFloatMono(mono, left, right, 2);
    EXPECT_EQ(0.25f, left[0]);
    EXPECT_EQ(-1.0f, right[1]);
    const float l[] = {1.0f, 0.5f}, r[] = {0.0f, -0.25f};
    // Mono is the mean of the two channels: (1.0 + 0.0) / 2 = 0.5 and (0.5 - 0.25) / 2 = 0.125.
    ambrel::MixFloatMono(l, r, out, 2);
    EXPECT_EQ(0.5f, out[0]);
    EXPECT_EQ(0.125f, out[1]);
}

}  // namespace
