// The plug-in's short name (the editor frame's title): the last component of
// its path, cut before its first dot. Both separators count: Windows accepts
// '/' in paths as well as '\'.
#pragma once

namespace ambrel {

// Writes at most `size` - 1 characters and a terminator into `name`.
void PluginNameFromPath(const char* path, char* name, int size);

}  // namespace ambrel
