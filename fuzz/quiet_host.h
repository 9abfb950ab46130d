// Ambrel's PluginHost with no plug-in loaded and its messages going nowhere,
// shared by every input of a fuzzer (its unique ID is 0).
#pragma once

#include "adapter/host/plugin_host.h"

namespace fuzz {
ambrel::PluginHost& quietHost();
}  // namespace fuzz
