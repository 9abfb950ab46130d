// What a host's generic controls learn from Corvane.lv2's description, read
// through lilv: stable symbols, toggles, enumerations labelled as the VST 2
// build displays them, ranges, defaults (program 0) and units, the optional
// atom port, the presets' names.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/port-props/port-props.h>
#include <lv2/units/units.h>

#include "plugin/engine/factory_programs.h"
#include "plugin/lv2/port_layout.h"
#include "tests/support/corvane/corvane_fixture.h"
#include "tests/support/lv2/lv2_host.h"

namespace corvane::lv2 {

namespace {

// Loads the plugin's description through a lilv world and the VST 2 build through a host, so each
// test can compare the two.
class BundleDescription : public ::testing::Test {
protected:
    // Both loads are asserted, so a test stops before it uses a missing plugin or module.
    void SetUp() override {
        plugin_ = world_.plugin(kPluginUri);
        ASSERT_NE(plugin_, nullptr);
        ASSERT_TRUE(vst_.load(corvaneModulePath())) << vst_.error();
    }
    void TearDown() override {
        for (LilvNode* n : nodes_) lilv_node_free(n);
    }
    // The node is kept in nodes_, so callers pass it without freeing it; TearDown frees them all.
    const LilvNode* uri(const char* text) { return nodes_.emplace_back(lilv_new_uri(world_.lilv(), text)); }
    const LilvPort* port(int index) {
        return lilv_plugin_get_port_by_index(plugin_, static_cast<std::uint32_t>(index));
    }
    bool hasProperty(int index, const char* property) {
        return lilv_port_has_property(plugin_, port(index), uri(property));
    }
    // The VST 2 build's display text for a normalised value.
    std::string vstDisplay(int parameter, float normalised) {
        vst_.setParameter(parameter, normalised);
        return vst_.text(vst2::effGetParamDisplay, parameter);
    }

    lv2host::World world_;
    const LilvPlugin* plugin_ = nullptr;
    hostkit::Host vst_;
    std::vector<LilvNode*> nodes_;
};

// The port count must equal the list exactly, and each parameter port's name must equal the VST 2
// build's parameter name.
TEST_F(BundleDescription, PortSymbolsAreTheOnesSavedSessionsReferTo) {
    // Changing any of these breaks every saved session and preset; new ports
    // go at the end.
    const std::vector<std::string> expected = {
        "in_l",        "in_r",          "out_l",           "out_r",        "input",
        "output",      "mix",           "delay_time",      "double_speed", "delay_invert",
        "feedback",    "hi_cut",        "feedback_invert", "manual_speed", "depth",
        "waveform",    "rate",          "repeat_infinite", "power",        "clock_mode",
        "numerator",   "denominator",   "events",          "level",        "oscillator",
        "clock_pulse", "delay_readout", "tempo",           "time"};
    ASSERT_EQ(lilv_plugin_get_num_ports(plugin_), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lilv_node_as_string(lilv_port_get_symbol(plugin_, port(static_cast<int>(i)))), expected[i]);
    // The parameter ports come after the four audio ports, so a parameter's port index comes from
    // parameterPort rather than from p.
    for (int p = 0; p < param::kNumParams; ++p) {
        LilvNode* name = lilv_port_get_name(plugin_, port(parameterPort(p)));
        EXPECT_EQ(lilv_node_as_string(name), vst_.text(vst2::effGetParamName, p));
        lilv_node_free(name);
    }
}

// Program 0's value converted to port units is each port's default, toggled marks exactly the
// switches, enumeration marks only the two ratio controls, a unit is given only for the delay
// time, and normalised and toggle ports span 0..1.
TEST_F(BundleDescription, ControlsCarryKindRangeDefaultAndUnit) {
    const FactoryProgram& program0 = kFactoryPrograms[0];
    for (int p = 0; p < param::kNumParams; ++p) {
        SCOPED_TRACE(kParameters[p].symbol);
        LilvNode *def = nullptr, *min = nullptr, *max = nullptr;
        lilv_port_get_range(plugin_, port(parameterPort(p)), &def, &min, &max);
        ASSERT_TRUE(def && min && max);
        // An exact comparison: the description must hold the very float that portFromNormalised
        // computes.
        EXPECT_EQ(lilv_node_as_float(def), portFromNormalised(p, program0.values[p]));
        EXPECT_EQ(hasProperty(parameterPort(p), LV2_CORE__toggled), isSwitch(p));
        EXPECT_EQ(hasProperty(parameterPort(p), LV2_CORE__enumeration), p == param::kNum || p == param::kDen);
        LilvNodes* units = lilv_port_get_value(plugin_, port(parameterPort(p)), uri(LV2_UNITS__unit));
        EXPECT_EQ(units != nullptr && lilv_nodes_size(units) == 1, p == param::kDlyTime);
        lilv_nodes_free(units);
        if (portUnit(p) == PortUnit::Normalised || portUnit(p) == PortUnit::Toggle) {
            EXPECT_EQ(lilv_node_as_float(min), 0.0f);
            EXPECT_EQ(lilv_node_as_float(max), 1.0f);
        }
        // lilv_port_get_range hands back new nodes, which the caller frees.
        for (LilvNode* n : {def, min, max}) lilv_node_free(n);
    }
}

TEST_F(BundleDescription, DelayTimeRangeCoversTheTapeAndEveryStepMapsBack) {
    LilvNode *min = nullptr, *max = nullptr;
    lilv_port_get_range(plugin_, port(parameterPort(param::kDlyTime)), nullptr, &min, &max);
    EXPECT_EQ(lilv_node_as_float(min), 0.0f);
    EXPECT_EQ(lilv_node_as_float(max), 3200.0f);
    lilv_node_free(min);
    lilv_node_free(max);
    // Every whole millisecond from 0 to 3200 must survive the trip to a normalised value and back,
    // and show as that integer in the VST 2 build; the ASSERTs stop at the first failing
    // millisecond instead of reporting up to 3201 of them.
    for (int ms = 0; ms <= 3200; ++ms) {
        const float v = normalisedFromPort(param::kDlyTime, static_cast<float>(ms));
        ASSERT_EQ(portFromNormalised(param::kDlyTime, v), static_cast<float>(ms));
        vst_.setParameter(param::kDlyTime, v);
        ASSERT_EQ(vst_.text(vst2::effGetParamDisplay, param::kDlyTime), std::to_string(ms)) << "the VST 2 display";
    }
}

// Presets and the panel's state map to whole milliseconds as the engine reads
// them: values beyond the tape's ends read as its ends.
TEST(DelayTimePort, NormalisedValuesMapToTheMillisecondTheEngineSelects) {
    const struct {
        float normalised, ms;
    } cases[] = {{-1.0f, 0.0f},   {0.0f, 0.0f},    {kDlyTimeMin / 2, 0.0f}, {delayTimeValue(1234), 1234.0f},
                 {1.0f, 3200.0f}, {2.0f, 3200.0f}, {1e30f, 3200.0f}};
    for (const auto& c : cases) EXPECT_EQ(portFromNormalised(param::kDlyTime, c.normalised), c.ms) << c.normalised;
    EXPECT_TRUE(std::isnan(portFromNormalised(param::kDlyTime, std::nanf(""))));
}

TEST_F(BundleDescription, RatioEnumerationsAreLabelledAsTheVst2BuildShowsThem) {
    for (int p : {param::kNum, param::kDen}) {
        // Clock mode is switched off in the VST 2 build first, so the labels are compared with its
        // display in delay mode.
        vst_.setParameter(param::kDlyClk, 0.0f);
        LilvScalePoints* points = lilv_port_get_scale_points(plugin_, port(parameterPort(p)));
        ASSERT_NE(points, nullptr);
        // Five numerator points and thirteen denominator points, each labelled with the VST 2
        // display for its value.
        EXPECT_EQ(lilv_scale_points_size(points), p == param::kNum ? 5u : 13u);
        LILV_FOREACH(scale_points, i, points) {
            const LilvScalePoint* point = lilv_scale_points_get(points, i);
            const float value = lilv_node_as_float(lilv_scale_point_get_value(point));
            EXPECT_EQ(lilv_node_as_string(lilv_scale_point_get_label(point)),
                      vstDisplay(p, normalisedFromPort(p, value)));
        }
        lilv_scale_points_free(points);
    }
}

TEST_F(BundleDescription, ContinuousControlsDescribeTheVst2DisplayTexts) {
    for (int p : {param::kInput, param::kMix, param::kWaveform, param::kRate}) {
        // The rdfs:comment of each of these ports must contain "0.25: " followed by the VST 2
        // display at 0.25.
        LilvNodes* comments = lilv_port_get_value(plugin_, port(parameterPort(p)), uri(LILV_NS_RDFS "comment"));
        ASSERT_NE(comments, nullptr);
        const std::string comment = lilv_node_as_string(lilv_nodes_get_first(comments));
        lilv_nodes_free(comments);
        std::string shown = vstDisplay(p, 0.25f);
        // The display may be padded with spaces; an all-space text is emptied by the first erase,
        // and the second then erases nothing.
        shown.erase(0, shown.find_first_not_of(' '));
        shown.erase(shown.find_last_not_of(' ') + 1);
        EXPECT_NE(comment.find("0.25: " + shown), std::string::npos) << comment;
    }
}

// A host gives its time position only to an atom input that takes nothing
// else: one that also takes MIDI is a MIDI input to it, which an audio track
// feeds nothing.
TEST_F(BundleDescription, MidiAndTimeComeOnOptionalInputsOfTheirOwn) {
    const LilvNode* midi = uri("http://lv2plug.in/ns/ext/midi#MidiEvent");
    const LilvNode* time = uri("http://lv2plug.in/ns/ext/time#Position");
    // Both atom ports are optional inputs, and each supports exactly one of MIDI events and time
    // positions.
    for (int index : {int(kEventsIn), int(kTimeIn)}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(lilv_port_is_a(plugin_, port(index), uri(LV2_ATOM__AtomPort)));
        EXPECT_TRUE(lilv_port_is_a(plugin_, port(index), uri(LV2_CORE__InputPort)));
        EXPECT_TRUE(hasProperty(index, LV2_CORE__connectionOptional));
        EXPECT_EQ(lilv_port_supports_event(plugin_, port(index), midi), index == kEventsIn);
        EXPECT_EQ(lilv_port_supports_event(plugin_, port(index), time), index == kTimeIn);
    }
    // A plugin that required features could not be loaded by hosts that offer none.
    LilvNodes* required = lilv_plugin_get_required_features(plugin_);
    EXPECT_EQ(lilv_nodes_size(required), 0u) << "hosts without features (lv2apply) must load it";
    lilv_nodes_free(required);
}

// Hosts hide a development version (an odd minor or micro version, or minor
// version 0) from users by default.
TEST_F(BundleDescription, VersionIsARelease) {
    for (const char* property : {LV2_CORE__minorVersion, LV2_CORE__microVersion}) {
        LilvNode* value = lilv_world_get(world_.lilv(), lilv_plugin_get_uri(plugin_), uri(property), nullptr);
        ASSERT_NE(value, nullptr) << property;
        const int version = lilv_node_as_int(value);
        lilv_node_free(value);
        // Both the minor and the micro version must be even, and the minor version must also be
        // above 0.
        EXPECT_EQ(version % 2, 0) << property;
        if (std::string(property) == LV2_CORE__minorVersion) {
            EXPECT_GT(version, 0);
        }
    }
}

TEST_F(BundleDescription, PresetsAreTheFactoryProgramsWithTheirNames) {
    const auto& programs = kFactoryPrograms;
    LilvNodes* presets = lilv_plugin_get_related(plugin_, uri("http://lv2plug.in/ns/ext/presets#Preset"));
    ASSERT_NE(presets, nullptr);
    EXPECT_EQ(lilv_nodes_size(presets), static_cast<unsigned>(kNumPrograms));
    for (int p = 0; p < kNumPrograms; ++p) {
        // Preset URIs number programs with two digits: program 7 is "#program07" and program 12 is
        // "#program12".
        const std::string presetUri = std::string(kPluginUri) + "#program" + (p < 10 ? "0" : "") + std::to_string(p);
        LilvNode* preset = lilv_new_uri(world_.lilv(), presetUri.c_str());
        EXPECT_TRUE(lilv_nodes_contains(presets, preset)) << presetUri;
        // The preset's own data is loaded first, so its label can be found.
        lilv_world_load_resource(world_.lilv(), preset);
        LilvNodes* labels = lilv_world_find_nodes(world_.lilv(), preset, uri(LILV_NS_RDFS "label"), nullptr);
        ASSERT_NE(labels, nullptr);
        EXPECT_STREQ(lilv_node_as_string(lilv_nodes_get_first(labels)), programs[p].name);
        lilv_nodes_free(labels);
        lilv_node_free(preset);
    }
    lilv_nodes_free(presets);
}

}  // namespace

}  // namespace corvane::lv2
