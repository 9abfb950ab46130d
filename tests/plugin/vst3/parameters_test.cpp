// The controller's parameters: descriptions as the VST 2 build's texts and
// properties give them, texts both ways for every parameter, the program
// list, and the mapping of the VST 2 build's MIDI controllers.
#include "plugin/engine/parameters.h"

#include <set>
#include <string>

#include "plugin/vst3/parameter_layout.h"
#include "tests/plugin/vst3/vst3_twin.h"

namespace corvane::vst3 {

namespace {

using ::vst3::kResultOk;
using ::vst3::ParameterInfo;
using ::vst3::ParamID;
using vst3host::narrow;

// These helpers sit over the twin fixture's VST 3 controller: text gives the display string for a
// normalized value, and valueOf parses typed text back into a value.
class ControllerParameters : public Vst3Twin {
protected:
    std::string text(ParamID id, double value) {
        ::vst3::String128 shown{};
        // On failure the test is marked, but the buffer is still narrowed and returned.
        EXPECT_EQ(vst3->controller->getParamStringByValue(id, value, shown), kResultOk) << id << " at " << value;
        return narrow(shown);
    }
    std::optional<double> valueOf(ParamID id, const std::string& typed) {
        ::vst3::String128 text{};
        // ASCII is widened character by character into a zero-filled buffer, which keeps it
        // terminated for inputs shorter than 128 characters.
        for (std::size_t i = 0; i < typed.size(); ++i) text[i] = static_cast<char16_t>(typed[i]);
        double value = -1.0;
        // Any refusal gives nullopt, so the -1 start value is never returned.
        if (vst3->controller->getParamValueByString(id, text, &value) != kResultOk) return std::nullopt;
        return value;
    }
};

TEST_F(ControllerParameters, DescriptionsAreTheVst2BuildsTextsAndProperties) {
    // The count covers 18 plug-in parameters, the program change, 17 controllers and 5 displays,
    // 41 in all.
    ASSERT_EQ(vst3->controller->getParameterCount(), 18 + 1 + 17 + 5);
    std::set<ParamID> ids;
    for (int i = 0; i < vst3->controller->getParameterCount(); ++i) {
        ParameterInfo info{};
        ASSERT_EQ(vst3->controller->getParameterInfo(i, &info), kResultOk);
        // insert() reports false for an ID already seen, which catches duplicates.
        EXPECT_TRUE(ids.insert(info.id).second) << info.id;
        EXPECT_EQ(info.unitId, ::vst3::kRootUnitId);
        // Only the first kNumParams entries mirror VST 2 parameters, and their ID equals their
        // index.
        if (i >= param::kNumParams) continue;
        const std::string name = narrow(info.title);
        EXPECT_EQ(info.id, static_cast<ParamID>(i)) << name;
        EXPECT_EQ(name, vst2.text(vst2::effGetParamName, i));
        EXPECT_EQ(narrow(info.shortTitle), name);
        EXPECT_EQ(narrow(info.units), vst2.text(vst2::effGetParamLabel, i)) << name;
        // The default is what a fresh instance holds.
        EXPECT_EQ(info.defaultNormalizedValue, static_cast<double>(vst2.getParameter(i))) << name;
        vst2::VstParameterProperties properties{};
        const bool described = vst2.dispatch(vst2::effGetParameterProperties, i, 0, &properties) != 0;
        const bool stepped = described && (properties.flags & vst2::kVstParameterUsesIntStep);
        // An integer-stepped VST 2 parameter has maxInteger minus minInteger steps, so a range of
        // 1 to 16 gives 15. Continuous parameters have 0.
        EXPECT_EQ(info.stepCount, stepped ? properties.maxInteger - properties.minInteger : 0) << name;
        // Only kNum and kDen are lists.
        const bool list = i == param::kNum || i == param::kDen;
        EXPECT_EQ(info.flags, ParameterInfo::kCanAutomate | (list ? ParameterInfo::kIsList : 0)) << name;
    }
    ParameterInfo program{};
    ASSERT_EQ(vst3->controller->getParameterInfo(param::kNumParams, &program), kResultOk);
    EXPECT_EQ(program.id, kProgramId);
    // kNumPrograms choices take kNumPrograms - 1 steps.
    EXPECT_EQ(program.stepCount, kNumPrograms - 1);
    EXPECT_EQ(program.flags, ParameterInfo::kIsProgramChange | ParameterInfo::kIsList);
    for (int cc = 102; cc <= 118; ++cc) EXPECT_TRUE(ids.count(controllerId(cc))) << cc;
    // The status displays: hidden, and only the processor sets them.
    const char* displays[] = {"Level", "Oscillator", "Clock Pulse", "Delay Readout", "Tempo"};
    for (int d = 0; d < 5; ++d) {
        // The displays follow the program entry and the 17 controllers at indices 36 to 40, with
        // IDs 2000 to 2004.
        const int listed = 18 + 1 + 17 + d;  // last
        ParameterInfo info{};
        ASSERT_EQ(vst3->controller->getParameterInfo(listed, &info), kResultOk);
        EXPECT_EQ(info.id, 2000u + static_cast<ParamID>(d));
        EXPECT_EQ(narrow(info.title), displays[d]);
        EXPECT_EQ(info.flags, ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden) << displays[d];
    }
}

// Every parameter at several values: the text is the VST 2 build's display
// text at that value, and the text typed back gives a value with the same
// text, which gives itself again.
TEST_F(ControllerParameters, TextsRoundTripForEveryParameter) {
    const float values[] = {0.0f, 0.07f, 0.25f, 0.3333f, 0.5f, 0.61803f, 0.75f, 0.9f, 1.0f};
    for (int i = 0; i < param::kNumParams; ++i) {
        const auto id = static_cast<ParamID>(i);
        for (float v : values) {
            // Switches are tried only at 0 and 1.
            if (isSwitch(i) && v != 0.0f && v != 1.0f) continue;  // the VST 2 build ignores these
            // The VST 2 instance is set to the same value so its display text can be compared.
            vst2.setParameter(i, v);
            const std::string shown = text(id, v);
            const std::string context =
                std::string(kParameters[static_cast<std::size_t>(i)].name) + " at " + std::to_string(v) + ": " + shown;
            EXPECT_EQ(shown, vst2.text(vst2::effGetParamDisplay, i)) << context;
            const std::optional<double> typed = valueOf(id, shown);
            ASSERT_TRUE(typed) << context;
            // Text, value, text, value: the parsed value must show the same text, and parsing that
            // text again must give exactly the same value.
            EXPECT_EQ(text(id, *typed), shown) << context;
            EXPECT_EQ(valueOf(id, text(id, *typed)), typed) << context;
        }
    }
}

TEST_F(ControllerParameters, TypedNumbersInTheDisplayedUnits) {
    // A unit suffix is accepted, and "250 ms" reads back as 250.
    EXPECT_EQ(text(param::kDlyTime, *valueOf(param::kDlyTime, "250 ms")), "250");
    // Only the first three characters are compared, so any decimals after "-6." pass.
    EXPECT_EQ(text(param::kOutput, *valueOf(param::kOutput, "-6")).substr(0, 3), "-6.");
    EXPECT_EQ(text(param::kDen, *valueOf(param::kDen, "16")), "16");
    EXPECT_EQ(valueOf(param::kHiCut, "on"), 1.0);
    // Text that is not a number is refused.
    EXPECT_FALSE(valueOf(param::kMix, "loud"));
}

TEST_F(ControllerParameters, ProgramListHoldsTheVst2BuildsProgramNames) {
    ::vst3::UnitInfo unit{};
    // There is one root unit with no parent and one program list.
    ASSERT_EQ(vst3->units->getUnitCount(), 1);
    ASSERT_EQ(vst3->units->getUnitInfo(0, &unit), kResultOk);
    EXPECT_EQ(unit.id, ::vst3::kRootUnitId);
    EXPECT_EQ(unit.parentUnitId, ::vst3::kNoParentUnitId);
    ::vst3::ProgramListInfo list{};
    ASSERT_EQ(vst3->units->getProgramListCount(), 1);
    ASSERT_EQ(vst3->units->getProgramListInfo(0, &list), kResultOk);
    EXPECT_EQ(list.id, unit.programListId);
    EXPECT_EQ(list.programCount, kNumPrograms);
    for (int p = 0; p < kNumPrograms; ++p) {
        ::vst3::String128 name{};
        ASSERT_EQ(vst3->units->getProgramName(list.id, p, name), kResultOk);
        const std::string expected = vst2.text(vst2::effGetProgramNameIndexed, p);
        EXPECT_EQ(narrow(name), expected);
        // The program parameter's text both ways matches the list names and programValue(p).
        EXPECT_EQ(text(kProgramId, programValue(p)), expected);
        EXPECT_EQ(valueOf(kProgramId, expected), programValue(p));
    }
}

TEST_F(ControllerParameters, TheVst2BuildsControllersAreMappedOnEveryChannel) {
    for (int16_t channel : {0, 9, 15}) {
        // Every controller number is tried on the first, tenth and last channel. Only 102 to 118
        // are mapped, and to the same IDs on each channel.
        for (int16_t cc = 0; cc < ::vst3::kCountCtrlNumber; ++cc) {
            ::vst3::ParamID id = ::vst3::kNoParamId;
            const bool mapped = cc >= 102 && cc <= 118;
            EXPECT_EQ(vst3->midiMapping->getMidiControllerAssignment(0, channel, cc, &id),
                      mapped ? ::vst3::kResultTrue : ::vst3::kResultFalse)
                << cc;
            if (mapped) {
                EXPECT_EQ(id, controllerId(cc));
            }
        }
    }
    ::vst3::ParamID id = 0;
    // Only bus 0 is mapped, so bus index 1 is refused.
    EXPECT_EQ(vst3->midiMapping->getMidiControllerAssignment(1, 0, 106, &id), ::vst3::kResultFalse);
    // Controller parameters show a 0 to 127 number, so 64/127 reads "64" and parses back exactly.
    EXPECT_EQ(text(controllerId(106), 64.0 / 127.0), "64");
    EXPECT_EQ(valueOf(controllerId(106), "64"), 64.0 / 127.0);
}

}  // namespace

}  // namespace corvane::vst3
