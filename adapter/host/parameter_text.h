// Parameter texts from the plug-in (name, display text, label): fetched into
// a generous scratch buffer, since some plug-ins write more than the few
// bytes the convention allows, and cut to the caller's field.
#pragma once

#include <cstdint>

namespace ambrel {

class PluginHost;

using ParameterTextGetter = void (PluginHost::*)(std::int32_t index, char* text);

// `field` gets at most fieldSize - 1 characters of the text and is always
// terminated. The scratch buffer starts as `initial`, which is what the field
// gets when the plug-in writes nothing.
void FetchParameterText(PluginHost& host, ParameterTextGetter get, std::int32_t index, char* field, int fieldSize,
                        const char* initial = "");

}  // namespace ambrel
