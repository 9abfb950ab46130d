// The effect's 8-bit texts (ASCII) in the interface's text fields: UTF-16
// ones (String128 and the like) and 8-bit ones. Any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace corvane::vst3 {

// Copies as much of `text` as fits before the terminator into a field of
// `capacity` units (at least 1).
void copyText(std::string_view text, char16_t* field, std::size_t capacity);
void copyText(std::string_view text, char* field, std::size_t capacity);

template <std::size_t N>
void copyText(std::string_view text, char16_t (&field)[N]) {
    copyText(text, field, N);
}
template <std::size_t N>
void copyText(std::string_view text, char (&field)[N]) {
    copyText(text, field, N);
}

// A UTF-16 text of at most `capacity` units (it ends at its terminator);
// characters beyond ASCII become '?'. May allocate.
std::string narrowText(const char16_t* text, std::size_t capacity);

}  // namespace corvane::vst3
