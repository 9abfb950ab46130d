// Ambrel's PluginHost with Corvane linked in (no library load: a fuzz
// build's sanitized plug-in module cannot be loaded into it) and its
// messages going nowhere, shared by every input of a fuzzer.
#pragma once

#include "adapter/host/plugin_host.h"

namespace fuzz {
ambrel::PluginHost& corvaneHost();
}  // namespace fuzz
