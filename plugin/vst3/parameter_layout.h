// The controller's parameters, as the host lists them:
// - the effect's 18 parameters, each under its VST 2 index as ID, so that
//   automation and the VST 2 build's successor mapping line up;
// - the program selector (the root unit's program list);
// - one parameter per MIDI controller that the VST 2 build answers (102 to
//   118). The host turns a mapped controller's moves into changes of its
//   parameter, and the processor turns those back into the engine's own
//   control changes, so that each acts as in the VST 2 build (the fine delay
//   adjustment of controller 106 included);
// - the editor's status displays (display_parameters.h), read-only and
//   hidden, which only the processor sets.
#pragma once

#include <optional>

#include "plugin/engine/parameters.h"
#include "plugin/vst3/display_parameters.h"
#include "vst3/edit_controller.h"

namespace corvane::vst3 {

inline constexpr ::vst3::ParamID kProgramId = 1000;
// The controllers come in on the event input, on any of its MIDI channels.
inline constexpr int kMidiChannels = 16;
inline constexpr int kFirstController = 102, kLastController = 118;
inline constexpr int kControllerCount = kLastController - kFirstController + 1;
inline constexpr ::vst3::ParamID kControllerIdBase = 1000;  // plus the controller number
inline constexpr int kParameterCount = param::kNumParams + 1 + kControllerCount + kDisplayCount;

// Where an ID sits in the host's list (0..kParameterCount-1), and back.
::vst3::ParamID idAt(int listIndex);
std::optional<int> listIndexOf(::vst3::ParamID id);

constexpr bool isEffectParameter(::vst3::ParamID id) { return id < param::kNumParams; }
constexpr ::vst3::ParamID controllerId(int controller) {
    return kControllerIdBase + static_cast<::vst3::ParamID>(controller);
}
// The controller number of a controller's parameter.
std::optional<int> controllerOf(::vst3::ParamID id);

// A host's normalised value as the engine takes it: values beyond 0..1 are
// limited by the engine, values that are not finite ignored.
float engineValueOf(double normalised);

// Stepped values follow the interface's rule: step k of n is k/n, and a
// value v selects min(n, floor(v·(n + 1))).
int programOf(double normalised);
double programValue(int program);
int controllerValueOf(double normalised);  // the 7-bit controller value

// A parameter's description; `defaultValue` for the effect's parameters.
void describe(int listIndex, double defaultValue, ::vst3::ParameterInfo& info);

// Plain values: the step of a stepped parameter, whole milliseconds of the
// delay time, and the normalised value of the other continuous parameters.
double plainOf(::vst3::ParamID id, double normalised);
double normalisedOf(::vst3::ParamID id, double plain);

}  // namespace corvane::vst3
