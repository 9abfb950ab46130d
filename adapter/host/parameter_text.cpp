/*
 * Fills a fixed field with a parameter text from the plug-in by way of a zeroed 256-byte scratch
 * buffer, cutting the result to the field and always terminating it.
 */
#include "adapter/host/parameter_text.h"

#include <cstring>

#include "adapter/host/plugin_host.h"

namespace ambrel {
namespace {

constexpr int kScratchSize = 256;

}  // namespace

void FetchParameterText(PluginHost& host, ParameterTextGetter get, std::int32_t index, char* field, int fieldSize,
                        const char* initial) {
    char scratch[kScratchSize] = {};
    std::strncpy(scratch, initial, kScratchSize - 1);
    (host.*get)(index, scratch);
    // Forces a terminator in case the plug-in filled the whole buffer.
    scratch[kScratchSize - 1] = '\0';
    // With fieldSize 32, a 40-character text gives the field its first 31 characters.
    const std::size_t length = strnlen(scratch, static_cast<std::size_t>(fieldSize - 1));
    std::memcpy(field, scratch, length);
    field[length] = '\0';
}

}  // namespace ambrel
