/*
 * Takes the part after the last '\' or '/' and copies up to size - 1 characters before its first
 * dot, so "fx/Echo.dll" gives "Echo".
 */
#include "adapter/host/plugin_name.h"

namespace ambrel {

void PluginNameFromPath(const char* path, char* name, int size) {
    const char* start = path ? path : "";
    for (const char* p = start; *p; ++p)
        if (*p == '\\' || *p == '/') start = p + 1;
    int length = 0;
    while (length < size - 1 && start[length] && start[length] != '.') {
        name[length] = start[length];
        ++length;
    }
    name[length] = '\0';
}

}  // namespace ambrel
