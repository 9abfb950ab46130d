// The stored programs: 18 normalised values and a name each, filled from the
// factory table when the effect is created.
#pragma once

#include <array>

#include "plugin/engine/parameters.h"

namespace corvane {

struct CorvaneProgram {
    float values[param::kNumParams];
    char name[24];
};

using ProgramBank = std::array<CorvaneProgram, kNumPrograms>;

// The 16 factory programs.
ProgramBank factoryPrograms();

}  // namespace corvane
