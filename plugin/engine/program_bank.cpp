/*
 * Fills the bank from the factory programs, then keeps it: a switch stores the effect's values in
 * the program being left before moving current_, and every name goes through setProgramName, so it
 * stays cut to fit and zero-terminated. currentName shows a program still named Init with its
 * number.
 */
#include "plugin/engine/program_bank.h"

#include <algorithm>
#include <cstdio>

#include "plugin/engine/factory_programs.h"

namespace corvane {

void setProgramName(ProgramName& name, std::string_view text) {
    // One slot is kept for the terminator. With 24 slots, a 30-character text keeps 23 characters
    // and the last slot is zeroed.
    const std::size_t length = std::min(text.size(), name.size() - 1);
    std::copy_n(text.begin(), length, name.begin());
    std::fill(name.begin() + static_cast<std::ptrdiff_t>(length), name.end(), '\0');
}

ProgramBank::ProgramBank() {
    for (std::size_t p = 0; p < programs_.size(); ++p) {
        programs_[p].values = kFactoryPrograms[p].values;
        setProgramName(programs_[p].name, kFactoryPrograms[p].name);
    }
}

void ProgramBank::switchTo(int index, const std::array<float, param::kNumParams>& values) {
    programs_[static_cast<std::size_t>(current_)].values = values;
    current_ = index;
}

void ProgramBank::setName(std::string_view name) {
    setProgramName(programs_[static_cast<std::size_t>(current_)].name, name);
}

ProgramName ProgramBank::currentName() const {
    const ProgramName& stored = programs_[static_cast<std::size_t>(current_)].name;
    // The stored name is left unchanged; only the copy that is returned carries the number.
    // Program index 2 is shown as "Init 3".
    if (std::string_view(stored.data()) != "Init") return stored;
    ProgramName shown{};
    std::snprintf(shown.data(), shown.size(), "Init %d", current_ + 1);
    return shown;
}

void ProgramBank::copyTo(int destination) {
    programs_[static_cast<std::size_t>(destination)] = programs_[static_cast<std::size_t>(current_)];
}

}  // namespace corvane
