// What the factory reports about the module and its classes. CMake reads the
// texts below (one `inline constexpr char` per line) to write the bundle's
// moduleinfo.json, so both always agree.
#pragma once

#include "vst3/base.h"

namespace corvane::vst3 {

inline constexpr char kModuleName[] = "Corvane";  // the bundle is Corvane.vst3
inline constexpr char kVendor[] = "Pellion";
inline constexpr char kVendorUrl[] = "http://www.pellion.example";
inline constexpr char kVendorEmail[] = "info@pellion.example";
inline constexpr char kVersion[] = "1.0.0";
inline constexpr char kSdkVersion[] = "VST 3.7.14";

inline constexpr char kProcessorName[] = "Corvane";
inline constexpr char kProcessorCid[] = "BC7FA1AFBE9E4FE38657B06A22DA48DE";
inline constexpr char kSubCategories[] = "Fx|Delay";
inline constexpr char kControllerName[] = "Corvane Controller";
inline constexpr char kControllerCid[] = "96DD290D11124A1A8614AED70EC07EAC";

// The VST 2 build that this one succeeds: its unique ID, and the names a
// host may know it by (its effect name and its module's file name), from
// which hosts derive the class IDs that moduleinfo.json lists as replaced.
inline constexpr char kVst2UniqueId[] = "RX58";
inline constexpr char kVst2EffectName[] = "Corvane";
inline constexpr char kVst2ModuleName[] = "Pellion Corvane";

inline constexpr ::vst3::Tuid kProcessorClassId = ::vst3::Tuid::fromText(kProcessorCid);
inline constexpr ::vst3::Tuid kControllerClassId = ::vst3::Tuid::fromText(kControllerCid);

}  // namespace corvane::vst3
