/*
 * Appends an extension to a zero-terminated name in place, unless the name already ends in it in
 * any letter case, and leaves the name unchanged when the extension would not fit.
 */
#include "adapter/host/file_extension.h"

#include <cctype>
#include <cstring>

namespace ambrel {

void AppendExtension(char* name, std::size_t size, const char* extension) {
    const std::size_t length = std::strlen(name);
    const std::size_t extensionLength = std::strlen(extension);
    // Compares the name's last characters with the extension: with ".fxp", "Song.FXP" returns
    // untouched, while "song" goes on to be extended.
    if (length >= extensionLength) {
        const char* tail = name + length - extensionLength;
        std::size_t i = 0;
        while (i < extensionLength && std::tolower(static_cast<unsigned char>(tail[i])) ==
                                          std::tolower(static_cast<unsigned char>(extension[i])))
            ++i;
        if (i == extensionLength) return;
    }
    // The terminator needs room too: "song" plus ".fxp" fits only when size is at least 9.
    if (length + extensionLength < size) std::memcpy(name + length, extension, extensionLength + 1);
}

}  // namespace ambrel
