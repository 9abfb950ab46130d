// Ambrel's preset (.fxp) and bank (.fxb) readers. The first byte picks the
// reader (even: preset, odd: bank), the rest is the file. The host has no
// plug-in loaded (a fuzz build's sanitized plug-in module cannot be loaded
// into it), so its unique ID is 0: files for it carry fxID 0. The readers'
// checks and walks are the same as with a plug-in; applying reaches no effect.
#include <cstdint>
#include <stdio.h>

#include "fuzz/quiet_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ambrel::PluginHost& host = fuzz::quietHost();
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb");
    if (!file) return 0;  // an empty file: nothing to read
    if (data[0] % 2 == 0)
        host.LoadPreset(file);
    else
        host.LoadBank(file);
    std::fclose(file);
    return 0;
}
