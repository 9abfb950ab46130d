// Magnitude response of the input anti-alias filter (two identical
// Butterworth sections from the bilinear transform) at the cutoffs and rates
// the engine designs it for, measured by running sines through it.
#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "plugin/engine/parts/input_filter.h"

namespace corvane {

namespace {

// Gain in dB of a sine of `frequency` through the filter, after it settled.
double measuredGainDb(float cutoff, float rate, double frequency) {
    InputFilter filter;
    filter.prepare(ProcessSpec{static_cast<int>(rate)});
    filter.setCutoff(cutoff);
    const double w = 2.0 * std::numbers::pi * frequency / rate;
    constexpr int kSettle = 4000, kMeasure = 40000;
    double inputPower = 0.0, outputPower = 0.0;
    for (int n = 0; n < kSettle + kMeasure; ++n) {
        const float x = static_cast<float>(std::sin(w * n));
        const Stereo in = stereo(x, x);
        Stereo out;
        filter.run(&in, &out, 1, 0.0f);
        const float y = out[0];
        if (n >= kSettle) {
            inputPower += static_cast<double>(x) * x;
            outputPower += static_cast<double>(y) * y;
        }
    }
    return 10.0 * std::log10(outputPower / inputPower);
}

// The analogue prototype through the bilinear transform, both sections.
double designedGainDb(float cutoff, float rate, double frequency) {
    const double ratio = std::tan(std::numbers::pi * frequency / rate) / std::tan(std::numbers::pi * cutoff / rate);
    return -20.0 * std::log10(1.0 + std::pow(ratio, 4.0));
}

TEST(AntiAliasFilterTest, PassbandCutoffAndStopband) {
    struct Case {
        float rate, cutoff;
    } cases[] = {
        {44100.0f, 14000.0f},
        {44100.0f, 6000.0f},  // Dlyx2 off and on
        {96000.0f, 14000.0f},
        {96000.0f, 6000.0f},  //
        {22050.0f, 22050.0f * 14.0f / 44.1f},
        {22050.0f, 22050.0f * 6.0f / 44.1f},  // scaled at low rates
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz, cutoff " << c.cutoff);
        EXPECT_NEAR(measuredGainDb(c.cutoff, c.rate, 0.05 * c.cutoff), 0.0, 0.01) << "passband";
        EXPECT_NEAR(measuredGainDb(c.cutoff, c.rate, c.cutoff), -6.02, 0.02) << "cutoff: -3 dB per section";
        const double stop = std::min(2.0 * c.cutoff, 0.45 * c.rate);
        const double stopGain = measuredGainDb(c.cutoff, c.rate, stop);
        EXPECT_NEAR(stopGain, designedGainDb(c.cutoff, c.rate, stop), 0.1) << "stopband at " << stop << " Hz";
        EXPECT_LT(stopGain, -20.0) << "stopband at " << stop << " Hz";
    }
}

}  // namespace

}  // namespace corvane
