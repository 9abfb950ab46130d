// Parameter names, labels, display texts, properties and read-back through
// the VST 2 boundary.
#include "plugin/engine/parameters.h"

#include <cmath>
#include <limits>

#include "tests/support/corvane/corvane_fixture.h"

namespace corvane {

using namespace vst2;

namespace {

using ParameterTest = CorvaneFixture;

// Names are checked for all 18 parameters; labels show whether the dispatcher wrote anything at
// all.
TEST_F(ParameterTest, NamesAndLabels) {
    const char* names[] = {"Input",  "Output", "Mix",      "DlyTime", "Dlyx2",  "DlyInv", "Fbck",     "HiCut", "FbInv",
                           "ManVCO", "Depth",  "Waveform", "Rate",    "RptInf", "Power",  "Dly<>Clk", "Num",   "Den"};
    // "-" marks a parameter without a label: the host's text stays.
    const char* labels[] = {"dB", "dB", "%", "ms", "-", "-", "dB", "-", "-",
                            "X",  "%",  "",  "Hz", "-", "-", "-",  "-", "-"};
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(paramName(i), names[i]) << i;
        // Prefilled with "-": that entry in the table means nothing was written, whereas
        // Waveform's "" means an empty string was.
        char label[64] = "-";
        host_.dispatch(effGetParamLabel, i, 0, label);
        EXPECT_STREQ(label, labels[i]) << i;
    }
    // Out-of-range indices, on both sides, leave the buffer untouched for name, label and display.
    for (int i : {18, 19, 100, -1}) {
        char text[64] = "kept";
        host_.dispatch(effGetParamName, i, 0, text);
        EXPECT_STREQ(text, "kept");
        host_.dispatch(effGetParamLabel, i, 0, text);
        EXPECT_STREQ(text, "kept");
        host_.dispatch(effGetParamDisplay, i, 0, text);
        EXPECT_STREQ(text, "kept");
    }
}

struct DisplayCase {
    int index;
    float value;
    const char* text;
};

const DisplayCase kDisplayCases[] = {
    {0, 0.5f, "0.000000"},
    {0, 1.0f, "12.04119"},
    {0, 0.0f, "  -oo   "},
    {1, 0.25f, "-12.0411"},
    {2, 1.0f, "wet"},
    {2, 0.0f, "dry"},
    {2, 0.324497f, "dry:67 - 33:wet"},
    {2, 0.5f, "dry:50 - 50:wet"},
    {3, 0.0f, "0"},
    {3, 1.0f, "3200"},
    {3, 0.15625f, "500"},
    {4, 1.0f, "on"},
    {4, 0.0f, "off"},
    {5, 1.0f, "on"},
    {6, 0.0f, "  -oo   "},
    {6, 0.5f, "-6.02059"},
    {6, 1.0f, "0.000000"},
    {7, 1.0f, "on"},
    {7, 0.0f, "off"},
    {8, 1.0f, "on"},
    {9, 1.0f, "1.500000"},
    {9, 0.0f, "0.500000"},
    {10, 0.811078f, "81"},
    {10, 1.0f, "100"},
    {11, 0.0f, "sin"},
    {11, 0.25f, "sin:50 - 50:env"},
    {11, 0.5f, "env"},
    {11, 0.75f, "env:50 <> 50:sqr"},
    {11, 1.0f, "sqr"},
    {12, 0.0f, "0.100000"},
    {12, 0.5f, "1.000000"},
    {12, 1.0f, "10.00000"},
    {13, 1.0f, "on"},
    {14, 0.0f, "off"},
    {15, 1.0f, "clk"},
    {15, 0.0f, "dly"},
    {16, 0.9f, "9"},
    {16, 0.0f, "1"},
    {16, 0.4f, "5"},
    {17, 0.04f, "1"},
    {17, 1.0f, "96"},
    {17, 0.75f, "32"},
};

// Each value is set first and its display text then read back through the current parameter state.
TEST_F(ParameterTest, DisplayTexts) {
    for (const DisplayCase& c : kDisplayCases) {
        host_.setParameter(c.index, c.value);
        EXPECT_EQ(paramDisplay(c.index), c.text) << "index " << c.index << " value " << c.value;
    }
}

TEST_F(ParameterTest, PropertiesForDelaySwitchesAndRatios) {
    for (int i = 0; i < 18; ++i) {
        VstParameterProperties p{};
        // A marked label byte shows whether the dispatcher writes fields beyond flags and steps.
        p.label[0] = 'k';
        const IntPtr answer = host_.dispatch(effGetParameterProperties, i, 0, &p);
        // The seven on/off parameters, which carry the switch flag on top of the integer flags.
        const bool isSwitch = i == 4 || i == 5 || i == 7 || i == 8 || i == 13 || i == 14 || i == 15;
        if (i == 3) {
            EXPECT_EQ(answer, 1);
            EXPECT_EQ(p.stepFloat, 0.0003125f);
            EXPECT_EQ(p.flags, kVstParameterUsesFloatStep);
        } else if (isSwitch || i == 16 || i == 17) {
            EXPECT_EQ(answer, 1) << i;
            const Int32 flags = kVstParameterUsesIntegerMinMax | kVstParameterUsesIntStep;
            EXPECT_EQ(p.flags, isSwitch ? flags | kVstParameterIsSwitch : flags) << i;
            EXPECT_EQ(p.minInteger, 0);
            // Switches range 0 to 1, Num 0 to 4 and Den 0 to 12, all in steps of one.
            EXPECT_EQ(p.maxInteger, isSwitch ? 1 : (i == 16 ? 4 : 12)) << i;
            EXPECT_EQ(p.stepInteger, 1);
            EXPECT_EQ(p.largeStepInteger, 1);
        } else {
            EXPECT_EQ(answer, 0) << i;
        }
        EXPECT_EQ(p.label[0], 'k') << "other fields stay as the host passed them";
    }
}

// From 1, in-between and out-of-range values leave Power at 1; only exact 0 and 1 are taken.
TEST_F(ParameterTest, SwitchesAcceptOnlyZeroAndOne) {
    host_.setParameter(param::kPower, 1.0f);
    for (float bad : {0.5f, 0.999f, 2.0f, -1.0f}) {
        host_.setParameter(param::kPower, bad);
        EXPECT_EQ(host_.getParameter(param::kPower), 1.0f) << bad;
    }
    host_.setParameter(param::kPower, 0.0f);
    EXPECT_EQ(host_.getParameter(param::kPower), 0.0f);
}

// DlyTime is kept as a whole-millisecond step: 0.15625 is 500.15625 ms, which falls in step 500
// and reads back as that step's centre.
TEST_F(ParameterTest, DelayTimeReadsBackAsTheCentreOfItsStep) {
    host_.setParameter(param::kDlyTime, 0.0f);
    EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(0));
    host_.setParameter(param::kDlyTime, 1.0f);
    EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(3200));
    host_.setParameter(param::kDlyTime, 0.15625f);  // 500.15625 ms
    EXPECT_EQ(host_.getParameter(param::kDlyTime), delayTimeValue(500));
}

// The extra read-only indices give plain numbers, 9 for Num at 0.9 and 96 for Den at 1.0; unknown
// indices read 0, and writing one does not stick.
TEST_F(ParameterTest, ReadOnlyAndUnknownIndices) {
    host_.setParameter(param::kNum, 0.9f);
    host_.setParameter(param::kDen, 1.0f);
    EXPECT_EQ(host_.getParameter(param::kNumeratorValue), 9.0f);
    EXPECT_EQ(host_.getParameter(param::kDenominatorValue), 96.0f);
    EXPECT_EQ(host_.getParameter(18), 0.0f);
    EXPECT_EQ(host_.getParameter(23), 0.0f);
    EXPECT_EQ(host_.getParameter(-1), 0.0f);
    host_.setParameter(18, 0.7f);  // changes nothing
    EXPECT_EQ(host_.getParameter(18), 0.0f);
}

// NaN and both infinities written to all 18 parameters leave the checked values unchanged, and a
// later block of 0.25 input still yields only finite samples.
TEST_F(ParameterTest, NonFiniteValuesAreIgnored) {
    const float before[2] = {host_.getParameter(param::kInput), host_.getParameter(param::kDlyTime)};
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        for (int i = 0; i < 18; ++i) host_.setParameter(i, bad);
        EXPECT_EQ(host_.getParameter(param::kInput), before[0]);
        EXPECT_EQ(host_.getParameter(param::kDlyTime), before[1]);
    }
    resume();
    StereoBuffer buffer(512, 0.25f);
    StereoBuffer out = run(buffer);
    for (float v : out.left) ASSERT_TRUE(std::isfinite(v));
}

}  // namespace

}  // namespace corvane
