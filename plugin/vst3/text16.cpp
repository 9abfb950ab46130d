/*
 * Copies 8-bit texts into fixed text fields, cut to capacity minus one units and always
 * terminated, and narrows UTF-16 fields back, stopping at a terminator or at capacity.
 */
#include "plugin/vst3/text16.h"

#include <algorithm>

namespace corvane::vst3 {

void copyText(std::string_view text, char16_t* field, std::size_t capacity) {
    const std::size_t count = std::min(text.size(), capacity - 1);
    // Each byte is widened as unsigned, so a byte above 127 keeps its value instead of turning
    // negative.
    for (std::size_t i = 0; i < count; ++i) field[i] = static_cast<char16_t>(static_cast<unsigned char>(text[i]));
    field[count] = u'\0';
}

void copyText(std::string_view text, char* field, std::size_t capacity) {
    const std::size_t count = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), count, field);
    field[count] = '\0';
}

std::string narrowText(const char16_t* text, std::size_t capacity) {
    std::string narrow;
    // A unit 0x41 gives 'A', while 0xE9 gives '?'.
    for (std::size_t i = 0; i < capacity && text[i] != u'\0'; ++i)
        narrow += text[i] < 0x80 ? static_cast<char>(text[i]) : '?';
    return narrow;
}

}  // namespace corvane::vst3
