// Ambrel's preset (.fxp) and bank (.fxb) readers, applying what they accept
// to Corvane (linked in): files for it carry its fxID. The first byte picks
// the reader (even: preset, odd: bank), the rest is the file. One instance
// serves the run: a file is applied over whatever the last one left.
#include <cstdint>
#include <stdio.h>

#include "fuzz/corvane_host.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    ambrel::PluginHost& host = fuzz::corvaneHost();
    std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb");
    if (!file) return 0;  // an empty file: nothing to read
    if (data[0] % 2 == 0)
        host.LoadPreset(file);
    else
        host.LoadBank(file);
    std::fclose(file);
    return 0;
}
