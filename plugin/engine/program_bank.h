// The effect's 16 programs: the values and name each holds, and which is
// current. Filled from the factory programs; a program switch stores the
// values the effect had in the program it leaves.
//
// User-interface thread only: the audio thread never reads the programs.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "plugin/engine/parameters.h"

namespace corvane {

// A program name: at most 23 characters and the terminating zero.
constexpr std::size_t kProgramNameSize = 24;
using ProgramName = std::array<char, kProgramNameSize>;

struct CorvaneProgram {
    std::array<float, param::kNumParams> values{};
    ProgramName name{};
};

class ProgramBank {
public:
    ProgramBank();

    int current() const { return current_; }
    const CorvaneProgram& program(int index) const { return programs_[static_cast<std::size_t>(index)]; }

    // Makes `index` current after storing `values` in the program left.
    void switchTo(int index, const std::array<float, param::kNumParams>& values);
    // The current program's name becomes the first 23 characters of `name`.
    void setName(std::string_view name);
    // The current program's name as the effect shows it: a program still
    // called "Init" is shown with its number.
    ProgramName currentName() const;
    // Copies the current program over program `destination`.
    void copyTo(int destination);

private:
    std::array<CorvaneProgram, kNumPrograms> programs_{};
    int current_ = 0;
};

// Copies `text` into `name`, cut to what fits, always terminated.
void setProgramName(ProgramName& name, std::string_view text);

}  // namespace corvane
