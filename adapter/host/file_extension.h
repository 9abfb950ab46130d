// File names chosen in the save dialogs get their extension (".fxp",
// ".fxb") only when they do not already end in it, in any letter case.
#pragma once

#include <cstddef>

namespace ambrel {

// `name` is a zero-terminated buffer of `size` bytes; the extension is left
// off when it does not fit.
void AppendExtension(char* name, std::size_t size, const char* extension);

}  // namespace ambrel
