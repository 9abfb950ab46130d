/*
 * Maps between the host's flat parameter list and parameter IDs, and converts normalised values to
 * and from plain and engine values. The list holds the effect's parameters first (ID equals list
 * index), then the program selector, then controllers 102..118, then the displays. idAt and
 * listIndexOf invert each other over that range. Every stepped conversion goes through stepOf, so
 * program, controller and list values round the same way everywhere.
 */
#include "plugin/vst3/parameter_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "plugin/vst3/text16.h"

namespace corvane::vst3 {

using ::vst3::ParameterInfo;
using ::vst3::ParamID;

namespace {

// List positions after the effect's parameters: the program sits at kNumParams, the controllers
// follow it, and the displays come after the controllers.
constexpr int kProgramListIndex = param::kNumParams;
constexpr int kFirstControllerListIndex = kProgramListIndex + 1;
constexpr int kFirstDisplayListIndex = kFirstControllerListIndex + kControllerCount;
// 127 steps give 128 values, the full 7-bit controller range.
constexpr int kControllerSteps = 127;

// Steps of the effect's stepped parameters: switches have two values, Num
// and Den their note lists; the delay time moves in whole milliseconds but
// is continuous for the host, like its VST 2 float step.
int effectSteps(int index) {
    const ParameterSpec& facts = kParameters[static_cast<std::size_t>(index)];
    // A switch with 2 positions has 1 step. Continuous parameters report 0 steps, which the host
    // treats as continuous.
    return facts.kind == ParameterKind::Continuous ? 0 : facts.positions - 1;
}

int stepsOf(ParamID id) {
    if (isEffectParameter(id)) return effectSteps(static_cast<int>(id));
    if (id == kProgramId) return kNumPrograms - 1;
    if (const std::optional<Display> display = displayOf(id)) return displaySteps(*display);
    // Every ID that reaches this line is taken as a controller.
    return kControllerSteps;
}

int stepOf(double normalised, int steps) {
    // `!(x > 0)` catches zero, negatives and NaN in one test.
    if (!(normalised > 0.0)) return 0;  // NaN too
    // Values above 1 count as 1, and the result is clamped to the last step. With 127 steps, 1.0
    // gives 128, clamped to 127, and 0.5 gives 64.
    return std::min(steps, static_cast<int>(std::min(normalised, 1.0) * (steps + 1)));
}

}  // namespace

ParamID idAt(int listIndex) {
    if (listIndex < param::kNumParams) return static_cast<ParamID>(listIndex);
    if (listIndex == kProgramListIndex) return kProgramId;
    if (listIndex >= kFirstDisplayListIndex) return displayId(static_cast<Display>(listIndex - kFirstDisplayListIndex));
    // The indices between the program and the displays are controllers: index
    // kFirstControllerListIndex is controller 102, whose ID is 1000 + 102 = 1102.
    return controllerId(kFirstController + listIndex - kFirstControllerListIndex);
}

std::optional<int> listIndexOf(ParamID id) {
    if (isEffectParameter(id)) return static_cast<int>(id);
    if (id == kProgramId) return kProgramListIndex;
    if (const std::optional<int> controller = controllerOf(id))
        return kFirstControllerListIndex + *controller - kFirstController;
    if (const std::optional<Display> display = displayOf(id))
        return kFirstDisplayListIndex + static_cast<int>(*display);
    return std::nullopt;
}

std::optional<int> controllerOf(ParamID id) {
    // The range test comes first, so the subtraction cannot wrap for IDs below the controller
    // range.
    if (id < controllerId(kFirstController) || id > controllerId(kLastController)) return std::nullopt;
    return static_cast<int>(id - kControllerIdBase);
}

float engineValueOf(double normalised) {
    // Infinities become NaN as well, so every non-finite value reaches the engine in one form.
    // Finite values are limited to -1..2 before the narrowing cast.
    if (!std::isfinite(normalised)) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::clamp(normalised, -1.0, 2.0));
}

int programOf(double normalised) { return stepOf(normalised, kNumPrograms - 1); }
// This inverts programOf: with n programs, k/(n−1)·n floors back to k for every k below n−1, and
// the last program clamps to n−1.
double programValue(int program) { return static_cast<double>(program) / (kNumPrograms - 1); }
int controllerValueOf(double normalised) { return stepOf(normalised, kControllerSteps); }

void describe(int listIndex, double defaultValue, ParameterInfo& info) {
    // Resetting first leaves every field that is not set below zero and every string empty.
    info = ParameterInfo{};
    info.id = idAt(listIndex);
    info.stepCount = stepsOf(info.id);
    info.unitId = ::vst3::kRootUnitId;
    if (isEffectParameter(info.id)) {
        // The ID equals the VST 2 index, so it indexes kParameters directly.
        const ParameterSpec& facts = kParameters[info.id];
        copyText(facts.name, info.title);
        copyText(facts.name, info.shortTitle);
        copyText(facts.label ? facts.label : "", info.units);
        info.defaultNormalizedValue = defaultValue;
        // Index-kind parameters are lists, so the host shows their step names.
        info.flags = ParameterInfo::kCanAutomate | (facts.kind == ParameterKind::Index ? ParameterInfo::kIsList : 0);
    } else if (info.id == kProgramId) {
        copyText("Program", info.title);
        copyText("Program", info.shortTitle);
        info.flags = ParameterInfo::kIsProgramChange | ParameterInfo::kIsList;
    } else if (const std::optional<Display> display = displayOf(info.id)) {
        copyText(displayName(*display), info.title);
        copyText(displayName(*display), info.shortTitle);
        // Hidden and read-only, since only the processor writes them.
        info.flags = ParameterInfo::kIsReadOnly | ParameterInfo::kIsHidden;
    } else {
        // idAt yields a controller ID for every index not handled above, so controllerOf has a
        // value here.
        const std::string number = std::to_string(*controllerOf(info.id));
        copyText("MIDI CC " + number, info.title);
        copyText("CC " + number, info.shortTitle);
        info.flags = ParameterInfo::kNoFlags;
    }
}

double plainOf(ParamID id, double normalised) {
    if (id == param::kDlyTime) {
        // NaN maps to the delay time's minimum. Other values are clamped to 0..1 and then to the
        // delay time's own normalised range before conversion to milliseconds.
        const float v = std::isnan(normalised) ? kDlyTimeMin : static_cast<float>(std::clamp(normalised, 0.0, 1.0));
        return delayTimeMs(std::clamp(v, kDlyTimeMin, kDlyTimeMax));
    }
    const int steps = stepsOf(id);
    // Stepped parameters give their step index as the plain value.
    if (steps > 0) return stepOf(normalised, steps);
    return std::isnan(normalised) ? 0.0 : std::clamp(normalised, 0.0, 1.0);
}

double normalisedOf(ParamID id, double plain) {
    if (std::isnan(plain)) return 0.0;
    // Plain delay times are floored to whole milliseconds before conversion, matching the delay
    // time's millisecond moves.
    if (id == param::kDlyTime) return delayTimeValue(std::floor(std::clamp(plain, 0.0, double{kMaxDelayMs})));
    const int steps = stepsOf(id);
    // Plain step k becomes k/steps. With 1 step, plain 0.7 floors to 0 and gives 0.0, and plain 1
    // gives 1.0.
    if (steps > 0) return std::clamp(std::floor(plain), 0.0, static_cast<double>(steps)) / steps;
    return std::clamp(plain, 0.0, 1.0);
}

}  // namespace corvane::vst3
