// The 16 factory programs: a name and the 18 normalised values of each.
//
// Any thread: constants.
#pragma once

#include <array>

#include "plugin/engine/parameters.h"

namespace corvane {

struct FactoryProgram {
    const char* name;
    std::array<float, param::kNumParams> values;
};

extern const std::array<FactoryProgram, kNumPrograms> kFactoryPrograms;

}  // namespace corvane
